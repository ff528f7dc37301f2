/*
 * Decodes an image file through stb_image into an Image that owns its pixels.
 */
#include "engine/render/Image.h"

#include <stb_image.h>

#include <string>

#include "engine/device/Console.h"

namespace engine::render {

std::optional<Image> LoadImage(const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds; `channels` gets the file's own count
    // and is not used.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        device::Console::Error("Cannot read the image '" + file.string() + "': " + stbi_failure_reason());
        return std::nullopt;
    }
    Image image;
    image.Size = {width, height};
    image.Rgba.assign(pixels,
                      pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // The vector has its own copy by now, so the decoder's buffer can go.
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine::render
