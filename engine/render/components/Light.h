#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/render/LightData.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

namespace engine::render {

// Lights the lit materials while enabled and active. "_type": "Directional" shines along the
// object's +Z, "Point" from its position out to "_range", "Ambient" sets the frame's ambient light.
class Light : public scene::Component {
  public:
    static void DescribeFields(scene::FieldList<Light>& fields);

    glm::vec4 GetColor() const noexcept { return _color; }
    void SetColor(const glm::vec4& color) noexcept { _color = color; }
    float Intensity() const noexcept { return _intensity; }
    void SetIntensity(float intensity) noexcept { _intensity = intensity; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    enum class Kind { Directional, Point, Ambient };

    std::string _type = "Directional";
    glm::vec4 _color{1, 1, 1, 1};
    float _intensity = 1;
    float _range = 10;

    Kind _kind = Kind::Directional;
    rx::DisposablePtr _collector;
};

}  // namespace engine::render
