/*
 * Adds meshes to a render list and checks the drawing order, the camera the list keeps and what a
 * headless renderer counts from it. The fixture sets a camera at z = -10 that looks along +z, so
 * an item's depth is its z plus 10. Order() returns indices into submission order, which is how
 * the expected vectors should be read. Clear() drops the camera along with the items, so a
 * refilled list needs SetCamera again before anything is drawn.
 */
#include "engine/render/RenderList.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/ext/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Primitives.h"

namespace engine::render {
namespace {

glm::mat4 At(glm::vec3 position) { return glm::translate(glm::mat4(1), position); }

class RenderListTest : public ::testing::Test {
  protected:
    RenderListTest() {
        glass.SetTransparent(true);
        PerspectiveCamera camera;
        camera.Position = {0, 0, -10};
        list.SetCamera(camera.Data(9.0f / 16));
    }

    // Copies the indices out of the list's own storage, so the result compares directly with a
    // vector and does not change when the list is refilled.
    std::vector<std::uint32_t> Order() {
        const auto order = list.DrawOrder();
        return {order.begin(), order.end()};
    }

    Mesh box = Primitives::Box();
    Material solid{ShaderKind::Lit};
    Material flat{ShaderKind::Unlit};
    Material glass{ShaderKind::Lit, {1, 1, 1, 0.5f}};
    RenderList list;
};

TEST_F(RenderListTest, TransparentItemsDrawAfterOpaqueOnesFarthestFirst) {
    list.Add(box, glass, At({0, 0, 0}));  // 10 in front of the camera
    list.Add(box, solid, At({0, 0, 5}));
    list.Add(box, glass, At({0, 0, 20}));  // 30
    list.Add(box, glass, At({3, 0, -5}));  // 5
    list.Add(box, solid, At({0, 0, -9}));
    // The opaque items 1 and 4 share a shader and stay in submission order, although 4 is nearer.
    // The glass items follow by falling depth: 30, 10, 5.
    EXPECT_EQ(Order(), (std::vector<std::uint32_t>{1, 4, 2, 0, 3}));
    EXPECT_EQ(list.OpaqueCount(), 2u);
}

TEST_F(RenderListTest, DepthIsMeasuredAlongTheViewNotFromTheOrigin) {
    // Same distance from the world origin, different depth in front of the camera.
    list.Add(box, glass, At({0, 0, 2}));
    // The three depths are 12, 10 and 8; moving sideways by 2 leaves this one at 10.
    list.Add(box, glass, At({2, 0, 0}));
    list.Add(box, glass, At({0, 0, -2}));
    EXPECT_EQ(Order(), (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST_F(RenderListTest, SortingOrderComesBeforeDistanceAndTiesKeepSubmissionOrder) {
    list.Add(box, glass, At({0, 0, 0}), 1);
    list.Add(box, glass, At({0, 0, 50}), 1);
    list.Add(box, glass, At({0, 0, -5}), 0);
    list.Add(box, glass, At({1, 0, 0}), 1);  // as deep as item 0
    list.Add(box, glass, At({-1, 0, 0}), 1);
    // Item 2 has the lower sorting order, so it leads although it is the nearest at depth 5.
    // Within order 1, item 1 at depth 60 comes first, then 0, 3 and 4 tie at depth 10.
    EXPECT_EQ(Order(), (std::vector<std::uint32_t>{2, 1, 0, 3, 4}));
}

TEST_F(RenderListTest, OpaqueItemsGroupByShaderInSubmissionOrder) {
    list.Add(box, flat, At({0, 0, 0}));
    list.Add(box, solid, At({0, 0, 30}));
    list.Add(box, flat, At({0, 0, 1}));
    list.Add(box, solid, At({0, 0, 2}));
    // Lit items come before unlit ones although an unlit one was added first. Inside each group
    // depth plays no part: item 1 at depth 40 still precedes item 3 at depth 12.
    EXPECT_EQ(Order(), (std::vector<std::uint32_t>{1, 3, 0, 2}));
}

TEST_F(RenderListTest, TheDeepestCameraOfTheFrameWins) {
    CameraData low;
    // The fixture's camera keeps the default Depth, which is above -1, so this one must not
    // replace it.
    low.Depth = -1;
    low.Position = {1, 1, 1};
    list.SetCamera(low);
    EXPECT_EQ(list.Camera().Position, glm::vec3(0, 0, -10));
    CameraData high;
    high.Depth = 3;
    high.Position = {2, 2, 2};
    list.SetCamera(high);
    EXPECT_EQ(list.Camera().Position, glm::vec3(2, 2, 2));
    list.Clear();
    EXPECT_FALSE(list.HasCamera());
    list.SetCamera(low);
    EXPECT_EQ(list.Camera().Position, glm::vec3(1, 1, 1));
}

TEST_F(RenderListTest, RefillingASteadySceneKeepsTheStorage) {
    for (int i = 0; i < 40; ++i) list.Add(box, i % 3 ? solid : glass, At({0, 0, static_cast<float>(i)}));
    // Lets the order storage reach its size for 40 items before the addresses are taken.
    list.DrawOrder();
    const auto* items = list.Items().data();
    const auto* order = list.DrawOrder().data();
    for (int frame = 0; frame < 10; ++frame) {
        list.Clear();
        // The shift by frame changes the depths, so the list is sorted from new values while the
        // item count stays the same.
        for (int i = 0; i < 40; ++i)
            list.Add(box, i % 3 ? solid : glass, At({0, 0, static_cast<float>(frame + i)}));
        ASSERT_EQ(list.DrawOrder().data(), order);
        ASSERT_EQ(list.Items().data(), items);
    }
}

TEST_F(RenderListTest, NullRendererCountsWhatWouldBeDrawn) {
    NullRenderer renderer;
    Mesh empty;
    list.Add(box, solid, At({0, 0, 0}));
    list.Add(box, glass, At({0, 0, 1}));
    // An empty mesh still counts as an opaque item but causes no draw call, hence three items and
    // two calls below.
    list.Add(empty, solid, At({0, 0, 1}));
    list.AddLight(LightData{});
    renderer.Render(list);
    EXPECT_TRUE(renderer.IsHeadless());
    EXPECT_EQ(renderer.Stats().Frames, 1u);
    EXPECT_EQ(renderer.Stats().OpaqueItems, 2u);
    EXPECT_EQ(renderer.Stats().TransparentItems, 1u);
    EXPECT_EQ(renderer.Stats().DrawCalls, 2u);
    EXPECT_EQ(renderer.Stats().Lights, 1u);

    list.Clear();
    list.Add(box, solid, At({0, 0, 0}));
    renderer.Render(list);
    EXPECT_EQ(renderer.Stats().Frames, 2u);
    EXPECT_FALSE(renderer.Stats().HadCamera);
    EXPECT_EQ(renderer.Stats().DrawCalls, 0u) << "nothing is drawn without a camera";

    std::vector<std::uint8_t> pixels;
    glm::ivec2 size{1, 1};
    EXPECT_FALSE(renderer.CanReadPixels());
    EXPECT_FALSE(renderer.ReadPixels(pixels, size));
}

}  // namespace
}  // namespace engine::render
