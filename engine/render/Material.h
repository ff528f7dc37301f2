#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Color.h"
#include "engine/render/ShaderProperty.h"

namespace engine::render {

enum class ShaderKind : std::uint8_t {
    Lit,         // colour × (ambient + lights) + emission
    Unlit,       // colour + emission
    DashedRing,  // the aim circle: "_SegmentCount", "_SegmentSpacing", "_LineWidth", "_Radius", "_Rotation"
};

// How a mesh is shaded: a shader, its colours and named numeric properties. Transparent materials
// blend by alpha and are drawn after the opaque ones, farthest first. Renderers share materials by
// pointer, so one change shows on every user, as with authored materials.
class Material {
  public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Colors::White);

    ShaderKind Shader() const noexcept { return _shader; }
    void SetShader(ShaderKind shader) noexcept { _shader = shader; }

    // "_Color" and "_EmissionColor".
    Color GetColor() const { return GetColor(ShaderProperty::Color()); }
    void SetColor(Color color) { SetColor(ShaderProperty::Color(), color); }
    Color EmissionColor() const { return GetColor(ShaderProperty::EmissionColor()); }
    void SetEmissionColor(Color color) { SetColor(ShaderProperty::EmissionColor(), color); }

    bool IsTransparent() const noexcept { return _transparent; }
    void SetTransparent(bool transparent) noexcept { _transparent = transparent; }
    // Drawn from both sides (floor decals, the sight cone).
    bool IsDoubleSided() const noexcept { return _doubleSided; }
    void SetDoubleSided(bool doubleSided) noexcept { _doubleSided = doubleSided; }

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderProperty::ToId(name), value); }
    // 0 when never set.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(ShaderProperty::ToId(name)); }

    void SetColor(int id, Color color);
    void SetColor(std::string_view name, Color color) { SetColor(ShaderProperty::ToId(name), color); }
    // Transparent black when never set, except "_Color", which starts as given to the constructor.
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(ShaderProperty::ToId(name)); }

    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const { return HasProperty(ShaderProperty::ToId(name)); }

  private:
    struct Property {
        int id;
        glm::vec4 value;
    };

    const Property* Find(int id) const;
    glm::vec4& Slot(int id);

    std::vector<Property> _properties;
    ShaderKind _shader;
    bool _transparent = false;
    bool _doubleSided = false;
};

}  // namespace engine::render
