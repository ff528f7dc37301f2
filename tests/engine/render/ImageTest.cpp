/*
 * Checks the path from pixels to a PNG file and back, and the texture handles of a layer that has
 * no window. Pixel buffers are tightly packed RGBA bytes, so their length must be width × height ×
 * 4. Unreadable files give an empty result and a console error, while a wrong buffer size makes
 * WritePng return false and CreateTexture throw.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/device/Console.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/Screenshot.h"

namespace engine::render {
namespace {

std::filesystem::path TempFile(const char* name) {
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's files.
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
}

TEST(ImageTest, PngsRoundTripTopRowFirst) {
    const auto file = TempFile("roundtrip.png");
    // 2×2: red, green on the top row; blue, half-transparent white below.
    const std::vector<std::uint8_t> rgba = {255, 0, 0,   255, 0,   255, 0,   255,
                                            0,   0, 255, 255, 255, 255, 255, 128};
    ASSERT_TRUE(WritePng(file, {2, 2}, rgba));
    const auto image = LoadImage(file);
    // Removed before the assertions, so a failed one leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Size, glm::ivec2(2, 2));
    EXPECT_EQ(image->Rgba, rgba);
}

TEST(ImageTest, BadFilesAndBadPixelsAreReported) {
    device::ScopedConsoleCapture console;
    const auto file = TempFile("not-a.png");
    std::ofstream(file) << "not a png";
    EXPECT_FALSE(LoadImage(file));
    EXPECT_FALSE(LoadImage(TempFile("missing.png")));
    std::filesystem::remove(file);
    EXPECT_EQ(console.Count(device::ConsoleKind::Error), 2u);
    // 12 bytes, where a 2×2 image needs 16.
    const std::vector<std::uint8_t> tooShort(4 * 3, 0);
    EXPECT_FALSE(WritePng(TempFile("short.png"), {2, 2}, tooShort));
    EXPECT_FALSE(std::filesystem::exists(TempFile("short.png")));
}

TEST(ImageTest, HeadlessTexturesAreDistinctStandIns) {
    ImGuiLayer layer;
    const std::vector<std::uint8_t> pixel = {1, 2, 3, 4};
    void* first = layer.CreateTexture(pixel, {1, 1});
    void* second = layer.CreateTexture(pixel, {1, 1});
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
    layer.DestroyTexture(first);
    // A second destroy of the same handle has to be tolerated.
    layer.DestroyTexture(first);
    // Two pixels need 8 bytes, but the buffer holds 4.
    EXPECT_THROW(layer.CreateTexture(pixel, {2, 1}), std::invalid_argument);
}

}  // namespace
}  // namespace engine::render
