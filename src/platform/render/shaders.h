#pragma once
// The renderer's shaders, written once for OpenGL 3.3 core and WebGL2 (GLSL ES 3.00):
// the bodies use only what both have, and WithVersion puts the right first line on.
#include <string>

namespace platform::shaders {

inline std::string WithVersion(const char* body) {
#ifdef __EMSCRIPTEN__
  return std::string("#version 300 es\nprecision highp float;\n") + body;
#else
  return std::string("#version 330 core\n") + body;
#endif
}

// Lit, flat-shaded surfaces in the material colour times the vertex colour: a warm sun
// with soft wrap-around light, sky and ground ambient by the normal's direction, emission
// for glowing parts, and distance fog into the horizon colour.
inline constexpr const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* LIT_FRAGMENT = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec4 uColor;
uniform float uEmission;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  vec3 n = normalize(vNormal);
  float wrap = clamp((dot(n, -uSunDir) + 0.35) / 1.35, 0.0, 1.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 lit = base.rgb * (ambient + uSunColor * wrap * 0.65);
  vec3 colour = mix(lit, base.rgb, clamp(uEmission, 0.0, 1.0));
  float fog = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(colour, uFogColor, fog * fog), base.a);
}
)";

// A full-screen triangle with the sky gradient by the view ray's height.
inline constexpr const char* SKY_VERTEX = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.999, 1.0);
}
)";

inline constexpr const char* SKY_FRAGMENT = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBelow;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w);
  float h = dir.y;
  vec3 colour = h >= 0.0 ? mix(uHorizon, uTop, pow(clamp(h * 1.6, 0.0, 1.0), 0.7))
                         : mix(uHorizon, uBelow, clamp(-h * 4.0, 0.0, 1.0));
  fragColor = vec4(colour, 1.0);
}
)";

// Particles: round, soft-edged billboards in their own colour.
inline constexpr const char* SPRITE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* SPRITE_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vUv - vec2(0.5)) * 2.0;
  if (d > 1.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * smoothstep(1.0, 0.7, d));
}
)";

// The interface: window pixels (top-left origin) to clip space; coverage from the atlas.
inline constexpr const char* UI_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* UI_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
// 0: the font atlas (coverage in red); 1: a sprite's own colours.
uniform float uSprite;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uAtlas, vUv);
  fragColor = uSprite > 0.5 ? vColor * texel : vec4(vColor.rgb, vColor.a * texel.r);
}
)";

}  // namespace platform::shaders
