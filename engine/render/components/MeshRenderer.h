#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

namespace engine::render {

// Draws a mesh with a material at its object's transform while enabled and active. Authored with a
// built-in shape ("_mesh": "Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad", "Fan")
// and a material of its own ("_shader": "Lit", "Unlit" or "DashedRing"); code may hand it any mesh
// (a per-frame sight cone) or a shared material.
class MeshRenderer : public scene::Component {
  public:
    static void DescribeFields(scene::FieldList<MeshRenderer>& fields);

    const std::shared_ptr<const Mesh>& GetMesh() const noexcept { return _meshData; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _meshData = std::move(mesh); }

    // The material it draws with; built from the authored fields at Awake.
    Material& GetMaterial();
    const std::shared_ptr<Material>& SharedMaterial() const noexcept { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    int SortingOrder() const noexcept { return _sortingOrder; }
    void SetSortingOrder(int order) noexcept { _sortingOrder = order; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void BuildFromFields();

    std::string _mesh = "Box";
    std::string _shader = "Lit";
    glm::vec4 _color{1, 1, 1, 1};
    glm::vec4 _emissionColor{0, 0, 0, 1};
    bool _transparent = false;
    bool _doubleSided = false;
    int _sortingOrder = 0;

    std::shared_ptr<const Mesh> _meshData;
    std::shared_ptr<Material> _material;
    rx::DisposablePtr _collector;
};

}  // namespace engine::render
