/*
 * Draws a mesh with a material by adding both to the render list on each collection while enabled.
 * Either can be set by code or built from the authored fields; building happens in Awake, or
 * earlier if GetMaterial is called first. Unknown mesh or shader names are reported and replaced
 * with a box or the lit shader, so bad content still shows up on screen.
 */
#include "engine/render/components/MeshRenderer.h"

#include "engine/device/Console.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

namespace engine::render {

namespace {

std::optional<ShaderKind> ParseShader(const std::string& name) {
    if (name == "Lit") return ShaderKind::Lit;
    if (name == "Unlit") return ShaderKind::Unlit;
    if (name == "DashedRing") return ShaderKind::DashedRing;
    return std::nullopt;
}

}  // namespace

void MeshRenderer::DescribeFields(scene::FieldList<MeshRenderer>& fields) {
    fields.Add("_mesh", &MeshRenderer::_mesh)
        .Add("_shader", &MeshRenderer::_shader)
        .Color("_color", &MeshRenderer::_color)
        .Color("_emissionColor", &MeshRenderer::_emissionColor)
        .Add("_transparent", &MeshRenderer::_transparent)
        .Add("_doubleSided", &MeshRenderer::_doubleSided)
        .Add("_sortingOrder", &MeshRenderer::_sortingOrder);
}

Material& MeshRenderer::GetMaterial() {
    // This may run before Awake, and it also builds the mesh if none is set yet. After
    // SetMaterial(nullptr) it creates a fresh material from the fields.
    if (!_material) BuildFromFields();
    return *_material;
}

void MeshRenderer::Awake() {
    if (!_material || !_meshData) BuildFromFields();
}

// Each half is filled only when empty, so a mesh or material set by code before Awake is kept and
// the matching authored fields are ignored.
void MeshRenderer::BuildFromFields() {
    if (!_meshData) {
        auto kind = ParsePrimitiveKind(_mesh);
        if (!kind) {
            device::Console::Error("MeshRenderer on \"" + Name() + "\": unknown mesh \"" + _mesh +
                                   "\"; drawing a box");
        }
        _meshData = Primitives::Shared(kind.value_or(PrimitiveKind::Box));
    }
    if (!_material) {
        auto shader = ParseShader(_shader);
        if (!shader) {
            device::Console::Error("MeshRenderer on \"" + Name() + "\": unknown shader \"" + _shader +
                                   "\"; drawing lit");
        }
        _material = std::make_shared<Material>(shader.value_or(ShaderKind::Lit), _color);
        _material->SetEmissionColor(_emissionColor);
        _material->SetTransparent(_transparent);
        _material->SetDoubleSided(_doubleSided);
    }
}

void MeshRenderer::OnEnable() {
    if (!RenderWorld::HasCurrent()) return;
    _collector = RenderWorld::Current().AddCollector([this](RenderList& list) {
        // Code can set either pointer to null after Awake; the object is then left out of the
        // frame until both are set again.
        if (_meshData && _material) {
            list.Add(*_meshData, *_material, GetTransform().LocalToWorldMatrix(), _sortingOrder);
        }
    });
}

void MeshRenderer::OnDisable() {
    // The member is emptied before Dispose runs, so disabling twice, or without a registered
    // collector, does nothing.
    if (auto collector = std::exchange(_collector, nullptr)) collector->Dispose();
}

}  // namespace engine::render
