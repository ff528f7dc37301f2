// Checks a PNG another program wrote, named by QF_CHECK_PNG: the game's own screenshot under Xvfb.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <set>
#include <string>

namespace engine::render {
namespace {

TEST(PngFileTest, NamedByTheEnvironmentIsNotBlank) {
    const char* file = std::getenv("QF_CHECK_PNG");
    if (!file || !*file) GTEST_SKIP() << "QF_CHECK_PNG names no file";
    int width = 0, height = 0, channels = 0;
    std::uint8_t* image = stbi_load(file, &width, &height, &channels, 4);
    ASSERT_NE(image, nullptr) << file << ": " << stbi_failure_reason();
    std::set<std::uint32_t> colours;
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = image + i * 4;
        colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
    stbi_image_free(image);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, width) << "the window is portrait";
    // A cleared frame has one colour; a lit scene with UI text has many.
    EXPECT_GE(colours.size(), 8u) << file;
}

}  // namespace
}  // namespace engine::render
