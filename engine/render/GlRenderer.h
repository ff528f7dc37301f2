#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/render/IRenderer.h"

namespace engine::render {

// Sizes GPU buffers for meshes that are rewritten often: an upload that fits is written in place;
// one that does not grows the buffer to at least twice its size, so a mesh that wobbles around a
// size settles after a few frames.
std::size_t GrowBufferCapacity(std::size_t capacity, std::size_t needed);

// Draws render lists with OpenGL 3.3 core. Needs the context current on the calling thread for its
// whole life, destruction included.
class GlRenderer final : public IRenderer {
  public:
    // `drawableSize` is asked every frame (the window's pixels).
    explicit GlRenderer(std::function<glm::ivec2()> drawableSize);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool IsHeadless() const override { return false; }
    void Render(RenderList& list) override;
    glm::ivec2 DrawableSize() const override;
    const RenderStats& Stats() const override;
    bool CanReadPixels() const override { return true; }
    bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override;

    // GPU buffers created or grown so far, and meshes with buffers now; for tests.
    std::size_t BufferAllocations() const;
    std::size_t CachedMeshes() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::render
