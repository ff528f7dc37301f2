#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/LightData.h"

namespace engine::render {

class Mesh;
class Material;

// One mesh drawn with one material. The pointers are borrowed for the frame the list is drawn in.
struct DrawItem {
    const Mesh* MeshData = nullptr;
    const Material* MaterialData = nullptr;
    glm::mat4 Model{1};
    // Transparent items draw in ascending sorting order first, distance second.
    int SortingOrder = 0;
};

// Everything one frame draws: a camera, lights and draw items. Filled anew each frame; clearing
// keeps the arrays' capacity, so a steady scene allocates nothing.
class RenderList {
  public:
    RenderList();

    void Clear();

    // Keeps the camera of the highest depth offered this frame (the first of equals).
    void SetCamera(const CameraData& camera);
    bool HasCamera() const noexcept { return _hasCamera; }
    const CameraData& Camera() const noexcept { return _camera; }

    Color Ambient() const noexcept { return _ambient; }
    void SetAmbient(Color ambient) noexcept { _ambient = ambient; }
    void AddLight(const LightData& light) { _lights.push_back(light); }
    std::span<const LightData> Lights() const { return _lights; }

    void Add(const Mesh& mesh, const Material& material, const glm::mat4& model, int sortingOrder = 0);
    std::span<const DrawItem> Items() const { return _items; }

    // Indices into Items in drawing order: the opaque items grouped by shader in submission order,
    // then the transparent ones by sorting order and farthest first from the camera.
    std::span<const std::uint32_t> DrawOrder();
    // How many of DrawOrder's leading entries are opaque.
    std::size_t OpaqueCount() const noexcept { return _opaqueCount; }

  private:
    struct SortKey {
        std::uint32_t index;
        int group;
        float depth;
    };

    std::vector<DrawItem> _items;
    std::vector<LightData> _lights;
    std::vector<SortKey> _keys;
    std::vector<std::uint32_t> _order;
    CameraData _camera;
    Color _ambient{0.35f, 0.35f, 0.4f, 1};
    std::size_t _opaqueCount = 0;
    bool _hasCamera = false;
};

}  // namespace engine::render
