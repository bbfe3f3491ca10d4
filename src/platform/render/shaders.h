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

// Lit, flat-shaded surfaces in the instance colour times the vertex colour: a warm sun
// with soft wrap-around light, sky and ground ambient by the normal's direction, emission
// for glowing parts, and distance fog into the horizon colour. Every vertex of a triangle
// carries the triangle's normal and colour, so the lighting is worked out per vertex and
// passed on flat; only the fog, which changes across a face, is per pixel.
//
// Per instance (InstanceBatches' LitInstance): the model matrix in locations 3-6, the
// normal matrix's columns in 7-9 (emission in the first one's w), the colour in 10.
inline constexpr const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iNormal0;
layout(location = 8) in vec4 iNormal1;
layout(location = 9) in vec4 iNormal2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
flat out vec4 vLit;
out vec3 vFromEye;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal);
  vec4 base = iColor * aColor;
  float wrap = clamp((dot(n, -uSunDir) + 0.35) / 1.35, 0.0, 1.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 lit = base.rgb * (ambient + uSunColor * wrap * 0.65);
  vLit = vec4(mix(lit, base.rgb, clamp(iNormal0.w, 0.0, 1.0)), base.a);
  vFromEye = world.xyz - uEye;
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* LIT_FRAGMENT = R"(
flat in vec4 vLit;
in vec3 vFromEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
  float fog = clamp((length(vFromEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(vLit.rgb, uFogColor, fog * fog), vLit.a);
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

// Particles and the interface, one program: positions through uTransform (the
// view-projection for particles, window pixels with a top-left origin to clip space for
// the canvas; the canvas's 2D positions read z = 0).
inline constexpr const char* FLAT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// uMode 0: the font atlas (coverage in red); 1: a sprite's own colours; 2: a round,
// soft-edged particle in its own colour.
inline constexpr const char* FLAT_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform int uMode;
out vec4 fragColor;
void main() {
  if (uMode == 2) {
    float d = length(vUv - vec2(0.5)) * 2.0;
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(1.0, 0.7, d));
    return;
  }
  vec4 texel = texture(uAtlas, vUv);
  fragColor = uMode == 1 ? vColor * texel : vec4(vColor.rgb, vColor.a * texel.r);
}
)";

}  // namespace platform::shaders
