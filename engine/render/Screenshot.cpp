/*
 * Checks an RGBA image against its size and writes it as a PNG, creating the folder first.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <string>

#include "engine/device/Console.h"

namespace engine::render {

bool WritePng(const std::filesystem::path& file, glm::ivec2 size, std::span<const std::uint8_t> rgba) {
    // Four bytes a pixel: 2×3 needs 24.
    const auto expected = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4;
    if (size.x <= 0 || size.y <= 0 || rgba.size() != expected) {
        device::Console::Error("Cannot write the screenshot '" + file.string() + "': the image is empty");
        return false;
    }
    // A folder that cannot be made shows up as a failed write just below.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    if (stbi_write_png(file.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4) == 0) {
        device::Console::Error("Cannot write the screenshot '" + file.string() + "'");
        return false;
    }
    return true;
}

}  // namespace engine::render
