#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::render {

class RenderList;

struct RenderStats {
    std::uint64_t Frames = 0;
    std::size_t DrawCalls = 0;
    std::size_t OpaqueItems = 0;
    std::size_t TransparentItems = 0;
    std::size_t Lights = 0;
    bool HadCamera = false;
    // The camera's post-processing was drawn over the frame.
    bool PostProcessed = false;
};

// Draws a frame's render list. The GL renderer draws into the window; the null renderer, used when
// headless, accepts the same lists and only counts them.
class IRenderer {
  public:
    virtual ~IRenderer() = default;

    virtual bool IsHeadless() const = 0;
    // Clears the frame and draws the list's 3D items; the UI is drawn over it afterwards.
    virtual void Render(RenderList& list) = 0;
    virtual glm::ivec2 DrawableSize() const = 0;
    // Of the last Render.
    virtual const RenderStats& Stats() const = 0;

    // The frame drawn so far as RGBA rows, top row first. False when there is nothing to read
    // (headless).
    virtual bool CanReadPixels() const = 0;
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) = 0;
};

}  // namespace engine::render
