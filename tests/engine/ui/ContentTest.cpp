/*
 * Loads a scene from JSON and checks that widgets described there lay out, draw and react to
 * touches. The fixture builds a temporary content folder, writes the scene into it and loads it
 * through a scene manager that knows the UI components. The test then follows one button and one
 * toggle from their authored fields to presses and draw items.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTesting.h"

namespace engine::ui {
namespace {

using testing::ClickCounter;

// The test finds objects by their name paths, so renaming one here breaks a lookup below. A ref
// can name a component, as playImage does, or an object, as check does; in the second case the
// toggle ends up with the Image on that object.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Canvas", "components": [
       {"type": "RectTransform"},
       {"type": "Canvas", "fields": {"sortingOrder": 2}},
       {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}}],
     "children": [
       {"name": "Panel", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
        "children": [
          {"id": "play", "name": "PlayButton", "components": [
             {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                                  "anchoredPosition": [0, 300], "sizeDelta": [400, 140]}},
             {"id": "playImage", "type": "Image", "fields": {"sprite": "UiSprites/RoundedRect", "type": 1,
                                                             "color": "#33CC66"}},
             {"type": "Button", "fields": {"targetGraphic": {"ref": "playImage"}, "transition": 2,
                                           "pressedSprite": "UiSprites/Pill"}}],
           "children": [
             {"name": "Label", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Text", "fields": {"text": "<color=#FFFFFF>PLAY</color>", "fontSize": 60,
                                            "alignment": 4, "raycastTarget": false}}]}]},
          {"name": "Sound", "components": [
             {"type": "RectTransform", "fields": {"anchoredPosition": [0, 200], "sizeDelta": [100, 100]}},
             {"type": "Image"},
             {"type": "Toggle", "fields": {"isOn": false, "graphic": {"ref": "check"}}}],
           "children": [
             {"id": "check", "name": "Check", "components": [
                {"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "InlineSprites/006_icon_checkmark"}}]}]}
        ]}]}
  ]
})";

class UiContentTest : public ::testing::Test {
  protected:
    // The order matters: the component types are registered and the files are in place before the
    // scene is loaded.
    UiContentTest() {
        RegisterUiComponents(&registry);
        // The library is shared by the whole process, so it is emptied before and after to keep
        // sprites from carrying over between tests.
        SpriteLibrary::Global().Clear();
        // The process id keeps test processes that run side by side out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("qf-ui-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "ui");
        // Takes only the entries directly inside content/ui. A subfolder there would make
        // copy_file throw.
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(QF_SOURCE_DIR) / "content/ui"))
            std::filesystem::copy_file(entry.path(), folder / "ui" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the manager reads it.
        std::ofstream(folder / "scene.json") << kScene;
        manager = std::make_unique<scene::SceneManager>(loop, scene::SceneManagerOptions{folder, &registry});
        manager->RegisterScene(0, "scene.json");
        manager->LoadSceneNow(0);
    }

    ~UiContentTest() override {
        // Both are released by hand because members are destroyed only after this body, when the
        // folder would already be gone.
        ui.reset();
        manager.reset();
        SpriteLibrary::Global().Clear();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    // Member initialisers run before the constructor body, so the scene is loaded with this screen
    // size already set.
    device::Screen::Override screen{1080, 2340};
    // The manager holds a pointer to this registry, so it is declared first and destroyed later.
    scene::ComponentRegistry registry;
    loop::FrameLoop loop{{std::make_shared<loop::VirtualClock>(1.0 / 60)}};
    // Refers to the loop above and must stay declared after it.
    loop::FrameLoop::CurrentGuard current{loop};
    std::unique_ptr<scene::SceneManager> manager;
    std::unique_ptr<UiSystem> ui = std::make_unique<UiSystem>();
};

TEST_F(UiContentTest, AuthoredWidgetsLayOutAndReactLikeCodeBuiltOnes) {
    scene::GameObject* play = manager->Find("Canvas/Panel/PlayButton");
    ASSERT_NE(play, nullptr);
    // Matching the height on a 2340-pixel screen: 1.21875 pixels per unit, anchored at the bottom.
    ui->UpdateLayout();
    const Rect world = play->GetComponent<RectTransform>()->WorldRect();
    // The width comes to 487.5 pixels and the centre to 365.625 pixels above the bottom edge.
    EXPECT_NEAR(world.Width, 400 * 1.21875f, 1e-2f);
    EXPECT_NEAR(world.Center().y, 300 * 1.21875f, 1e-2f);

    auto& button = *play->GetComponent<Button>();
    auto& image = *play->GetComponent<Image>();
    EXPECT_EQ(button.TargetGraphic(), &image);
    EXPECT_EQ(image.GetSprite()->Name, "RoundedRect");
    EXPECT_EQ(image.Type(), ImageType::Sliced);
    // Plain is the text with the colour tags taken out.
    EXPECT_EQ(manager->Find("Canvas/Panel/PlayButton/Label")->GetComponent<Text>()->Parsed().Plain, "PLAY");

    ClickCounter clicks(button);
    ui->PointerDown(world.Center());
    EXPECT_EQ(image.ActiveSprite()->Name, "Pill");
    ui->PointerUp(world.Center());
    EXPECT_EQ(clicks.Count(), 1);
    // The label does not catch touches, so the press at its centre lands on the button beneath and
    // still counts as reached.
    EXPECT_TRUE(PressByPath("Canvas/Panel/PlayButton/Label", *ui, *manager).Reached);
    EXPECT_EQ(clicks.Count(), 2);

    auto& toggle = *manager->Find("Canvas/Panel/Sound")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle.IsOn());
    // The scene names the Check object, and loading has to resolve that to its Image component.
    EXPECT_EQ(toggle.CheckGraphic(), manager->Find("Canvas/Panel/Sound/Check")->GetComponent<Image>());
    PressByPath("Canvas/Panel/Sound", *ui, *manager);
    EXPECT_TRUE(toggle.IsOn());

    // The group's alpha reaches every graphic below it.
    for (const DrawItem& item : ui->DrawOrder()) EXPECT_FLOAT_EQ(item.Alpha, 0.5f);
}

}  // namespace
}  // namespace engine::ui
