#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::render {

// RGBA pixels, top row first.
struct Image {
    glm::ivec2 Size{0, 0};
    std::vector<std::uint8_t> Rgba;
};

// PNG (or any format stb_image reads) as RGBA. Logs an error and returns nullopt when it cannot.
std::optional<Image> LoadImage(const std::filesystem::path& file);

}  // namespace engine::render
