/*
 * Collects one frame's draw items and works out the order to draw them in. DrawOrder sorts small
 * keys that carry an index, so the items stay in submission order and an index keeps its meaning
 * in Items. The keys use the camera held at that moment, so SetCamera and Add belong before it.
 */
#include "engine/render/RenderList.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine::render {

RenderList::RenderList() {
    _items.reserve(256);
    _keys.reserve(256);
    _order.reserve(256);
    _lights.reserve(8);
}

void RenderList::Clear() {
    _items.clear();
    _lights.clear();
    _order.clear();
    _keys.clear();
    _opaqueCount = 0;
    _hasCamera = false;
    _camera = CameraData{};
}

void RenderList::SetCamera(const CameraData& camera) {
    // The flag lets the first camera in whatever its depth, even one below the default's.
    if (_hasCamera && camera.Depth <= _camera.Depth) return;
    _camera = camera;
    _hasCamera = true;
}

void RenderList::Add(const Mesh& mesh, const Material& material, const glm::mat4& model, int sortingOrder) {
    _items.push_back({&mesh, &material, model, sortingOrder});
}

std::span<const std::uint32_t> RenderList::DrawOrder() {
    _keys.clear();
    _opaqueCount = 0;
    for (std::uint32_t i = 0; i < _items.size(); ++i) {
        const auto& item = _items[i];
        const glm::vec4 origin = _camera.View * item.Model[3];
        // A sorting order of -2 gives group 999998, which must stay above every shader's number
        // for the transparent items to come last.
        if (item.MaterialData->IsTransparent()) {
            // After every opaque group; distance along the view so that equal depths keep order.
            _keys.push_back({i, 1'000'000 + item.SortingOrder, -origin.z});
        } else {
            _keys.push_back({i, static_cast<int>(item.MaterialData->Shader()), 0});
            ++_opaqueCount;
        }
    }
    // std::sort with the index as last key: as stable as stable_sort, without its buffer.
    std::sort(_keys.begin(), _keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.index < b.index;
    });
    _order.clear();
    for (const auto& key : _keys) _order.push_back(key.index);
    return _order;
}

}  // namespace engine::render
