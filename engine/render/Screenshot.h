#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include <glm/vec2.hpp>

namespace engine::render {

// Writes RGBA rows (top row first) as a PNG. Logs an error and returns false when it cannot.
bool WritePng(const std::filesystem::path& file, glm::ivec2 size, std::span<const std::uint8_t> rgba);

}  // namespace engine::render
