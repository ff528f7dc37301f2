/*
 * Contributes one light to the render list while the component is enabled. Awake turns the
 * authored type name into an enum, and the collector registered in OnEnable reads that enum, the
 * other fields and the transform on each collection. Ambient sets a value on the list, while the
 * other kinds add a light entry.
 */
#include "engine/render/components/Light.h"

#include "engine/device/Console.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

namespace engine::render {

void Light::DescribeFields(scene::FieldList<Light>& fields) {
    fields.Add("_type", &Light::_type)
        .Color("_color", &Light::_color)
        .Add("_intensity", &Light::_intensity)
        .Add("_range", &Light::_range);
}

// The name is parsed only here, so a later change to _type has no effect on _kind. Matching is
// exact, including case.
void Light::Awake() {
    if (_type == "Directional") {
        _kind = Kind::Directional;
    } else if (_type == "Point") {
        _kind = Kind::Point;
    } else if (_type == "Ambient") {
        _kind = Kind::Ambient;
    } else {
        device::Console::Error("Light on \"" + Name() + "\": unknown type \"" + _type +
                               "\"; using Directional");
        _kind = Kind::Directional;
    }
}

void Light::OnEnable() {
    if (!RenderWorld::HasCurrent()) return;
    _collector = RenderWorld::Current().AddCollector(
        [this](RenderList& list) {
            if (_kind == Kind::Ambient) {
                // Intensity is folded into the colour and alpha is fixed at 1: grey 0.5 at
                // intensity 2 gives (1, 1, 1, 1).
                list.SetAmbient(Color(glm::vec3(_color) * _intensity, 1));
                return;
            }
            LightData light;
            light.Type = _kind == Kind::Point ? LightType::Point : LightType::Directional;
            light.Direction = GetTransform().Forward();
            light.Position = GetTransform().Position();
            light.Range = _range;
            light.LightColor = _color;
            light.Intensity = _intensity;
            list.AddLight(light);
        },
        -50);
}

void Light::OnDisable() {
    if (auto collector = std::exchange(_collector, nullptr)) collector->Dispose();
}

}  // namespace engine::render
