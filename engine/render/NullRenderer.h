#pragma once

#include "engine/render/IRenderer.h"
#include "engine/render/RenderList.h"

namespace engine::render {

// The headless renderer: sorts and counts what it is given so tests see what would be drawn.
class NullRenderer final : public IRenderer {
  public:
    explicit NullRenderer(glm::ivec2 size = {1080, 1920}) : _size(size) {}

    bool IsHeadless() const override { return true; }
    void Render(RenderList& list) override;
    glm::ivec2 DrawableSize() const override { return _size; }
    void SetDrawableSize(glm::ivec2 size) { _size = size; }
    const RenderStats& Stats() const override { return _stats; }
    bool CanReadPixels() const override { return false; }
    bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override;

  private:
    glm::ivec2 _size;
    RenderStats _stats;
};

}  // namespace engine::render
