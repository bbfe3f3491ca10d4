#pragma once
// MeshRenderer: draws a mesh at its object's transform with a material. The mesh is a
// unit primitive (sized by the object's scale), a mesh file from content/meshes/, or a
// mesh set from code (SetMesh: course surfaces and other generated shapes).
//
// Material: a base colour plus named properties that animations and effects set:
// floats, colours and texture offsets. The renderer reads "_Emission" (0..1: how much the
// surface glows in its own colour, unlit — lasers, fire) and the colour's alpha (below 1
// draws the surface see-through). Headless nothing is drawn but the state is kept.
//
// BlobShadow: a soft dark disc on the ground under its object (racers). With `follow` set
// (a racer's hips) the disc stays at the object's height but goes where the followed
// part is, so a tumbling body keeps its shadow; it fades as that part rises.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animated_float_target.h"
#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/render/mesh.h"

namespace platform {

struct Material {
  struct FloatProperty {
    std::string name;
    float value = 0.0f;
    static void DescribeFields(FieldTable<FloatProperty>& t) {
      t.Add("name", &FloatProperty::name).Add("value", &FloatProperty::value);
    }
  };
  struct ColorProperty {
    std::string name;
    Color value = Color::White();
    static void DescribeFields(FieldTable<ColorProperty>& t) {
      t.Add("name", &ColorProperty::name).Add("value", &ColorProperty::value);
    }
  };
  struct OffsetProperty {
    std::string name;
    Vector2 value;
    static void DescribeFields(FieldTable<OffsetProperty>& t) {
      t.Add("name", &OffsetProperty::name).Add("value", &OffsetProperty::value);
    }
  };

  static void DescribeFields(FieldTable<Material>& t) {
    t.Add("color", &Material::color)
        .Add("floats", &Material::floats)
        .Add("colors", &Material::colors)
        .Add("textureOffsets", &Material::textureOffsets);
  }

  Color color = Color::White();
  std::vector<FloatProperty> floats;
  std::vector<ColorProperty> colors;
  std::vector<OffsetProperty> textureOffsets;

  // A missing property reads as `fallback`; setting one that is missing adds it.
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  void SetFloat(std::string_view name, float value);
  Color GetColor(std::string_view name, Color fallback = Color::White()) const;
  void SetColor(std::string_view name, Color value);
  Vector2 GetTextureOffset(std::string_view name, Vector2 fallback = {}) const;
  void SetTextureOffset(std::string_view name, Vector2 value);
};

class MeshRenderer : public Component, public IAnimatedFloatTarget {
 public:
  enum class Primitive {
    None = 0,  // the mesh file or the mesh set from code
    Box,       // 1 x 1 x 1
    Sphere,    // diameter 1
    Capsule,   // diameter 1, height 2, along Y
    Cylinder,  // diameter 1, height 1, along Y
    Plane,     // 1 x 1 in XZ, facing +Y
    Disc,      // diameter 1 in XZ, facing +Y
  };

  static void DescribeFields(FieldTable<MeshRenderer>& t);

  Primitive primitive = Primitive::Box;
  // With primitive None: a file under content/meshes/ ("rock.mesh").
  std::string meshFile;
  Material material;

  // A mesh made in code; drawn in place of the primitive or file while set.
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  const std::shared_ptr<const Mesh>& CustomMesh() const { return customMesh; }
  // Goes up each time SetMesh is called, so the renderer knows to upload again.
  unsigned MeshVersion() const { return meshVersion; }

  // The unit mesh of a primitive (built once, shared).
  static const Mesh& PrimitiveMesh(Primitive primitive);

  void SetAnimatedFloat(std::string_view name, float value) override {
    material.SetFloat(name, value);
  }
  float GetAnimatedFloat(std::string_view name) const override { return material.GetFloat(name); }

  // Every enabled renderer on an active object, for the renderer.
  static const std::vector<MeshRenderer*>& All();

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

 private:
  std::shared_ptr<const Mesh> customMesh;
  unsigned meshVersion = 0;
};

class BlobShadow : public Component {
 public:
  static void DescribeFields(FieldTable<BlobShadow>& t) {
    t.Add("radius", &BlobShadow::radius)
        .Add("opacity", &BlobShadow::opacity)
        .Add("height", &BlobShadow::height)
        .Add("follow", &BlobShadow::follow)
        .Add("fadeStart", &BlobShadow::fadeStart)
        .Add("fadeEnd", &BlobShadow::fadeEnd);
  }
  float radius = 0.4f;
  float opacity = 0.3f;
  // Height above the object's origin (its feet) the disc is drawn at.
  float height = 0.02f;
  // The part the disc goes under; empty: the object itself.
  Ref<Transform> follow;
  // Heights of the followed part above the object's origin: full shadow up to
  // `fadeStart`, none from `fadeEnd`.
  float fadeStart = 1.0f;
  float fadeEnd = 4.0f;

  struct Placement {
    Vector3 centre;
    float opacity = 0.0f;
  };
  // Where the disc is drawn now and how dark.
  Placement Place() const;

  static const std::vector<BlobShadow*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
};

}  // namespace platform

SK_ENUM_NAMES(platform::MeshRenderer::Primitive,
              SK_ENUM_VALUE(platform::MeshRenderer::Primitive, None),
              SK_ENUM_VALUE(platform::MeshRenderer::Primitive, Box),
              SK_ENUM_VALUE(platform::MeshRenderer::Primitive, Sphere),
              SK_ENUM_VALUE(platform::MeshRenderer::Primitive, Capsule),
              SK_ENUM_VALUE(platform::MeshRenderer::Primitive, Cylinder),
              SK_ENUM_VALUE(platform::MeshRenderer::Primitive, Plane),
              SK_ENUM_VALUE(platform::MeshRenderer::Primitive, Disc));
