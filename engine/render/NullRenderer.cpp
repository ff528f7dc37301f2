#include "engine/render/NullRenderer.h"

#include "engine/render/Mesh.h"

namespace engine::render {

void NullRenderer::Render(RenderList& list) {
    const auto order = list.DrawOrder();
    const std::uint64_t frames = _stats.Frames + 1;
    _stats = RenderStats{};
    _stats.Frames = frames;
    _stats.HadCamera = list.HasCamera();
    _stats.Lights = list.Lights().size();
    _stats.OpaqueItems = list.OpaqueCount();
    _stats.TransparentItems = order.size() - list.OpaqueCount();
    // The GL renderer skips empty meshes and draws nothing without a camera; count the same way.
    if (!list.HasCamera()) return;
    _stats.PostProcessed = list.Camera().PostProcessing;
    for (auto index : order) {
        if (!list.Items()[index].MeshData->Indices().empty()) ++_stats.DrawCalls;
    }
}

bool NullRenderer::ReadPixels(std::vector<std::uint8_t>&, glm::ivec2& size) {
    size = {0, 0};
    return false;
}

}  // namespace engine::render
