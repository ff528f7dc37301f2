/*
 * Tests the clickable widgets by sending pointer input through the UI system and reading back
 * streams, colours, images and recorded sounds. A shared fixture builds a complete button on a
 * canvas and can start a real audio service over a recording player, so a click can be followed
 * from the tap to the clip that was played. The ad button tests reuse that fixture to wrap one
 * such button in a parent with objects for the ad states. The toggle tests cover both a toggle
 * built in code and one read from a template.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/device/PreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTesting.h"
#include "game/foundation/components/ShineAnimation.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/services/audio/AudioService.h"
#include "game/ui/buttons/AdReactiveButton.h"
#include "game/ui/buttons/ReactiveButton.h"
#include "game/ui/buttons/ReactiveToggle.h"
#include "game/ui/formatting/Colors.h"
#include "tests/game/ui/UiFrameworkWorld.h"

namespace qf::uiframeworktesting {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the effects the service hands on, as "clip@pitch".
class RecordingAudioPlayer : public IAudioPlayer {
  public:
    // The tests look at effects alone, so there is no source for music or steps.
    std::shared_ptr<engine::audio::AudioSource> Music() const override { return nullptr; }
    std::shared_ptr<engine::audio::AudioSource> StepsSfx() const override { return nullptr; }
    void PlaySfx(std::shared_ptr<const engine::audio::AudioClip> clip, float, float pitch) override {
        Played.push_back(clip->Name() + "@" + std::to_string(pitch).substr(0, 3));
    }

    std::vector<std::string> Played;
};

class TwoClipAudioConfig : public IAudioConfig {
  public:
    std::shared_ptr<engine::audio::AudioMixer> AudioMixer() const override { return nullptr; }
    // Types without a clip here, None among them, get null. The pointers returned lead into this
    // object and are valid as long as it lives.
    const SfxClipSettings* GetSfxClipSettings(SfxClipType type) const override {
        if (type == SfxClipType::ButtonDefault) return &_click;
        if (type == SfxClipType::PlayerShoot) return &_shot;
        return nullptr;
    }

  private:
    // Ten zero samples are enough, since the recording player reads nothing but the clip's name.
    // Being static, it can be called from the member initialisers below.
    static std::shared_ptr<const engine::audio::AudioClip> Clip(const char* name) {
        return std::make_shared<engine::audio::AudioClip>(name, 1000, 1, std::vector<std::int16_t>(10, 0));
    }
    SfxClipSettings _click{SfxClipType::ButtonDefault, 1.0f, {Clip("click")}};
    SfxClipSettings _shot{SfxClipType::PlayerShoot, 1.0f, {Clip("shot")}};
};

constexpr engine::render::Color kOrange{1.0f, 0.5f, 0.0f, 1.0f};
constexpr engine::render::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

class ReactiveButtonTest : public UiFrameworkWorld {
  protected:
    // The base class is built first, so the scene is ready when the canvas is made, and the
    // reference can be bound here for the whole test.
    ReactiveButtonTest() : canvas(MakeCanvas("Canvas")) {}

    // Runs before the base class takes the scene down. The audio service goes first because it was
    // built over preferences kept in the folder that is deleted next. The error code keeps a
    // failed deletion from throwing out of the destructor.
    ~ReactiveButtonTest() override {
        audio.reset();
        std::error_code error;
        if (!_preferencesFolder.empty()) std::filesystem::remove_all(_preferencesFolder, error);
    }

    // An orange button in the middle of the screen with its content (label and icon) in a child.
    ReactiveButton& MakeButton(const std::string& name, engine::ui::Transition transition,
                               engine::scene::GameObject* parent = nullptr) {
        // Without a parent the button goes straight onto the canvas; the ad button tests pass
        // their own root.
        engine::scene::GameObject& object =
            MakeImage(name, parent ? *parent : canvas, {540, 960}, {300, 120});
        // The colour is set before the button component is added, so orange is the colour that the
        // look tests expect to come back.
        object.GetComponent<engine::ui::Image>()->SetColor(kOrange);
        auto& button = object.AddComponent<ReactiveButton>();
        button.SetTransition(transition);
        // The look tests read this child's anchored position: (0, 0) at rest, shifted while a
        // sprite-swap button is pressed.
        engine::scene::GameObject& content = MakeRect("Content", object, {0, 0}, {300, 120});
        content.GetComponent<engine::ui::RectTransform>()->SetAnchorMin({0.5f, 0.5f});
        content.GetComponent<engine::ui::RectTransform>()->SetAnchorMax({0.5f, 0.5f});
        engine::scene::GameObject& label = MakeRect("Label", content, {150, 60}, {200, 80});
        engine::scene::GameObject& icon = MakeRect("Icon", content, {40, 60}, {60, 60});
        button.SetParts(content.GetComponent<engine::ui::RectTransform>(),
                        &label.AddComponent<engine::ui::Text>(), &icon.AddComponent<engine::ui::Image>());
        // The label lies over the middle of the button, where taps land. With raycasts off on
        // label and icon, the tap meets the button's own image.
        label.GetComponent<engine::ui::Text>()->SetRaycastTarget(false);
        icon.GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
        return button;
    }

    // Called by the tests that want sound; without it no service exists, which is a case of its
    // own. The button is never handed the service, so constructing it has to be enough for a click
    // to be heard.
    void StartAudio() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-button-prefs-XXXXXX").string();
        // mkdtemp writes the folder's final name over the X characters, so it needs the string's
        // own writable buffer, and the pattern holds the real path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _preferencesFolder = pattern;
        audio = std::make_shared<AudioService>(
            player, std::make_shared<TwoClipAudioConfig>(),
            std::make_shared<PreferencesManager>(
                std::make_shared<engine::device::PreferenceStore>(_preferencesFolder)));
    }

    // Aims at the component's centre on the screen and goes through the UI system, so whatever
    // lies on top there takes part in the result.
    void Tap(const engine::scene::Component& component) {
        ui->Tap(engine::ui::ScreenCenterOf(component.GetGameObject()));
    }

    engine::scene::GameObject& canvas;
    std::shared_ptr<RecordingAudioPlayer> player = std::make_shared<RecordingAudioPlayer>();
    std::shared_ptr<AudioService> audio;

  private:
    // Stays empty unless StartAudio ran; the destructor then has nothing to delete.
    std::filesystem::path _preferencesFolder;
};

// Counts the units of a stream for the life of the test.
class Counter {
  public:
    // The callback keeps a pointer to this counter, so the object must stay where it was built.
    // The count is declared before the subscription and is therefore already zero if the stream
    // emits while subscribing.
    explicit Counter(const engine::rx::Observable<engine::rx::Unit>& stream)
        : _subscription(stream->Subscribe([this](const engine::rx::Unit&) { ++_count; })) {}
    // Ends the subscription, since a later emission would otherwise write into a destroyed
    // counter.
    ~Counter() { _subscription->Dispose(); }
    int Count() const { return _count; }

  private:
    int _count = 0;
    engine::rx::DisposablePtr _subscription;
};

// --- ReactiveButton ---

struct ClickCase {
    const char* name;
    bool interactable;
    // Set on a CanvasGroup of the canvas, above the button, while the button's own flag stays as
    // given in interactable.
    bool groupAllows;
    SfxClipType sound;
    bool audioExists;
    int clicks;
    int nonInteractableClicks;
    // Expected records in the form "clip@pitch"; empty means silence.
    std::vector<std::string> played;
};

class ReactiveButtonClickTest : public ReactiveButtonTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ReactiveButtonClickTest, AClickGoesToOneStreamAndSoundsOnlyWhenInteractable) {
    const ClickCase& c = GetParam();
    if (c.audioExists) StartAudio();
    ReactiveButton& button = MakeButton("Button", engine::ui::Transition::ColorTint);
    button.SetSoundOnClick(c.sound);
    button.SetInteractable(c.interactable);
    // The group sits on the parent canvas, so the button has to take its ancestors into account
    // and not just its own flag.
    canvas.AddComponent<engine::ui::CanvasGroup>().SetInteractable(c.groupAllows);
    // Both counters subscribe before the tap, so that a click sent to the wrong stream is noticed
    // as well.
    Counter clicks(button.OnButtonClicked());
    Counter nonInteractable(button.OnButtonClickedNonInteractable());

    Tap(button);
    EXPECT_EQ(clicks.Count(), c.clicks);
    EXPECT_EQ(nonInteractable.Count(), c.nonInteractableClicks);
    EXPECT_EQ(player->Played, c.played);
}

// In the last row the button itself is interactable but the group forbids it: the tap gives 0
// clicks, 1 non-interactable click and no sound, just like a button that is switched off itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReactiveButtonClickTest,
    ::testing::Values(
        ClickCase{
            "InteractablePlaysItsSound", true, true, SfxClipType::ButtonDefault, true, 1, 0, {"click@1.0"}},
        ClickCase{"ItsOwnSound", true, true, SfxClipType::PlayerShoot, true, 1, 0, {"shot@1.0"}},
        ClickCase{"NoneIsSilent", true, true, SfxClipType::None, true, 1, 0, {}},
        ClickCase{"BeforeTheAudioServiceExists", true, true, SfxClipType::ButtonDefault, false, 1, 0, {}},
        ClickCase{"NotInteractable", false, true, SfxClipType::ButtonDefault, true, 0, 1, {}},
        ClickCase{"ACanvasGroupForbidsIt", true, false, SfxClipType::ButtonDefault, true, 0, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReactiveButtonTest, PressAndReleaseAreReportedWhetherOrNotInteractable) {
    ReactiveButton& button = MakeButton("Button", engine::ui::Transition::ColorTint);
    Counter downs(button.OnPointerDownObservable());
    Counter ups(button.OnPointerUpObservable());
    const glm::vec2 centre = engine::ui::ScreenCenterOf(button.GetGameObject());

    // Down and up are sent separately here, to show that the up stream stays at 0 until the
    // pointer is released.
    ui->PointerDown(centre);
    EXPECT_EQ(downs.Count(), 1);
    EXPECT_EQ(ups.Count(), 0);
    ui->PointerUp(centre);
    EXPECT_EQ(ups.Count(), 1);

    button.SetInteractable(false);
    Tap(button);
    // The counts add up over the test: one from the press above and one from the tap on the
    // disabled button.
    EXPECT_EQ(downs.Count(), 2);
    EXPECT_EQ(ups.Count(), 2);
}

TEST_F(ReactiveButtonTest, TextIconVisibilityAndShineReachTheirParts) {
    manager->CreateGameObject("Shine").AddComponent<ShineAnimation>();
    ReactiveButton& button = MakeButton("Button", engine::ui::Transition::ColorTint);
    IButton& asButton = button;

    asButton.SetText("Play");
    EXPECT_EQ(button.Label()->GetText(), "Play");
    auto sprite = std::make_shared<engine::ui::Sprite>();
    asButton.SetIcon(sprite);
    EXPECT_EQ(button.IconImage()->GetSprite(), sprite);
    asButton.SetIsShining(true);
    // Without this check a missing shine material would compare equal to a graphic that has no
    // material, and the next line would pass for nothing.
    ASSERT_NE(ShineAnimation::DefaultShine(), nullptr);
    EXPECT_EQ(button.TargetGraphic()->GetMaterial(), ShineAnimation::DefaultShine());
    asButton.SetIsShining(false);
    EXPECT_EQ(button.TargetGraphic()->GetMaterial(), ShineAnimation::DefaultSprite());
    EXPECT_EQ(asButton.LayoutRect(), button.GetComponent<engine::ui::RectTransform>());
    button.SetTextColor(kBlue);
    EXPECT_EQ(button.Label()->GetColor(), kBlue);
    asButton.SetVisible(false);
    EXPECT_FALSE(button.GetGameObject().ActiveSelf());
}

struct TintCase {
    const char* name;
    engine::ui::Transition transition;
    engine::render::Color disabled;
    // The colour after SetColor, and again after the button is disabled and enabled once more.
    engine::render::Color afterSetColor;
    // Where the content stands while the pointer is down. MakeButton sets no offset, so for sprite
    // swap this is the button's default.
    glm::vec2 pressedOffset;
};

class ButtonLookTest : public ReactiveButtonTest, public ::testing::WithParamInterface<TintCase> {};

// With SpriteSwap the graphic goes from orange to the disabled colour and back, then to blue, and
// the second round returns to blue: SetColor replaces the colour to be restored. With ColorTint
// the graphic's own colour stays orange throughout, even after SetColor.
TEST_P(ButtonLookTest, OnlySpriteSwapButtonsGreyOutAndNudgeTheirContent) {
    const TintCase& c = GetParam();
    ReactiveButton& button = MakeButton("Button", c.transition);
    engine::ui::Graphic& graphic = *button.TargetGraphic();

    button.SetInteractable(false);
    EXPECT_EQ(graphic.GetColor(), c.disabled);
    button.SetInteractable(true);
    EXPECT_EQ(graphic.GetColor(), kOrange) << "back to the colour it had before the first change";

    button.SetColor(kBlue);
    EXPECT_EQ(graphic.GetColor(), c.afterSetColor);
    button.SetInteractable(false);
    button.SetInteractable(true);
    EXPECT_EQ(graphic.GetColor(), c.afterSetColor);

    const glm::vec2 centre = engine::ui::ScreenCenterOf(button.GetGameObject());
    // No frame is run between the press and the check, so the content must move at once.
    ui->PointerDown(centre);
    EXPECT_EQ(button.ContentTransform()->AnchoredPosition(), c.pressedOffset);
    ui->PointerUp(centre);
    EXPECT_EQ(button.ContentTransform()->AnchoredPosition(), glm::vec2(0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, ButtonLookTest,
    ::testing::Values(
        TintCase{"SpriteSwap", engine::ui::Transition::SpriteSwap, Colors::DisableButton, kBlue, {20, -20}},
        TintCase{"ColorTint", engine::ui::Transition::ColorTint, kOrange, kOrange, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- AdReactiveButton ---

class AdButtonTest : public ReactiveButtonTest {
  protected:
    void SetUp() override {
        engine::scene::GameObject& root = MakeRect("AdButton", canvas, {540, 960}, {300, 120});
        adButton = &root.AddComponent<AdReactiveButton>();
        // The wrapped button is a child of the root, so hiding the root hides it too.
        adButton->SetButton(&MakeButton("Button", engine::ui::Transition::SpriteSwap, &root));
        // Two objects share NoInternet, which shows that a state may have more than one object.
        for (const auto& [name, state] : std::vector<std::pair<std::string, VideoAdState>>{
                 {"Available", VideoAdState::Available},
                 {"Loading", VideoAdState::Loading},
                 {"NoInternet", VideoAdState::NoInternet},
                 {"NoInternetBadge", VideoAdState::NoInternet}}) {
            engine::scene::GameObject& object = MakeRect(name, root, {0, 0}, {10, 10});
            auto& mapping = object.AddComponent<RewardedVideoStateMapping>();
            mapping.SetVideoAdState(state);
            adButton->AddMapping(mapping);
            stateObjects.push_back(&object);
        }
    }

    // Names come out in the order SetUp added the objects, so the expected lists must keep that
    // order. ActiveSelf reads the object's own switch, whatever its parents do.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (auto* object : stateObjects) {
            if (object->ActiveSelf()) shown.push_back(object->Name());
        }
        return shown;
    }

    AdReactiveButton* adButton = nullptr;
    std::vector<engine::scene::GameObject*> stateObjects;
};

TEST_F(AdButtonTest, EachStateShowsExactlyItsObjects) {
    struct Step {
        VideoAdState state;
        std::vector<std::string> shown;
    };
    // The steps run on one button, so each must also hide what the step before it showed.
    // NotAvailable has no object mapped to it and leaves the list empty; Loading after it proves
    // that objects come back from there.
    const std::vector<Step> steps{
        {VideoAdState::NoInternet, {"NoInternet", "NoInternetBadge"}},
        {VideoAdState::Available, {"Available"}},
        {VideoAdState::NotAvailable, {}},
        {VideoAdState::Loading, {"Loading"}},
    };
    for (const Step& step : steps) {
        adButton->SetAdState(step.state);
        EXPECT_EQ(Shown(), step.shown) << ToString(step.state);
    }
}

TEST_F(AdButtonTest, ItsVisibilityIsTheWholeButtonsAndItsStreamsTheWrappedOnes) {
    IAdButton& button = *adButton;
    Counter nonInteractable(button.OnButtonClickedNonInteractable());
    button.SetInteractable(false);
    EXPECT_FALSE(adButton->Button()->Interactable());
    // The tap lands on the wrapped button, yet it is counted on the stream taken from the ad
    // button.
    Tap(*adButton->Button());
    EXPECT_EQ(nonInteractable.Count(), 1);

    button.SetVisible(false);
    // Asks for the state in the hierarchy, because it is the root that is hidden and the child's
    // own switch need not change.
    EXPECT_FALSE(adButton->Button()->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(stateObjects[0]->ActiveInHierarchy());
    EXPECT_EQ(button.LayoutRect(), adButton->GetComponent<engine::ui::RectTransform>());
}

// --- ReactiveToggle ---

TEST_F(ReactiveButtonTest, AToggleSwapsItsBackgroundAndCheckMark) {
    // The toggle is looked at three times: as created, after a tap and after SetIsOn(true). It
    // starts on, so the tap turns it off. Each time exactly one image is enabled: the background
    // when off, the check mark when on.
    engine::scene::GameObject& object = MakeImage("Toggle", canvas, {540, 960}, {120, 120});
    auto& toggle = object.AddComponent<ReactiveToggle>();
    auto* backgroundImage =
        MakeImage("Background", object, {60, 60}, {120, 120}).GetComponent<engine::ui::Image>();
    auto* checkImage = MakeImage("Check", object, {60, 60}, {80, 80}).GetComponent<engine::ui::Image>();
    // Both images are centred on the toggle and would otherwise lie in the way of the tap.
    backgroundImage->SetRaycastTarget(false);
    checkImage->SetRaycastTarget(false);
    toggle.SetImages(backgroundImage, checkImage);

    struct Expectation {
        bool on;
        bool backgroundShown;
        bool checkShown;
    };
    std::vector<Expectation> seen;
    // Stores values and not pointers, so earlier looks keep what they saw when the toggle changes.
    const auto look = [&] {
        seen.push_back({toggle.IsOn(), backgroundImage->Enabled(), checkImage->Enabled()});
    };
    look();
    Tap(toggle);
    look();
    toggle.SetIsOn(true);
    look();
    // Stops the test before the indexing below if a look is missing.
    ASSERT_EQ(seen.size(), 3u);
    for (const Expectation& e : seen) {
        EXPECT_EQ(e.backgroundShown, !e.on);
        EXPECT_EQ(e.checkShown, e.on);
    }
    EXPECT_TRUE(seen[0].on);
    EXPECT_FALSE(seen[1].on);
}

TEST_F(ReactiveButtonTest, AuthoredToggleAndButtonFieldsAreRead) {
    // The numbers in the fields stand for enum values: toggleTransition 0 is read as None,
    // transition 2 as SpriteSwap and _soundOnClick -1 as SfxClipType::None. The refs name the ids
    // of the two child objects, which must end up as the toggle's background and check mark.
    Write("templates/test/Toggle.json", R"({"objects": [{"name": "Settings", "components": [
      {"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [
        {"name": "Toggle", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "ReactiveToggle", "fields": {"isOn": false, "toggleTransition": 0,
            "_background": {"ref": "bg"}, "_checkMark": {"ref": "check"}}}],
         "children": [
          {"id": "bg", "name": "Background", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"id": "check", "name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "ReactiveButton", "fields": {"transition": 2, "_soundOnClick": -1, "_offset": [5, 6]}}]}]}]})");
    engine::scene::GameObject& copy =
        manager->Instantiate(manager->LoadTemplate("templates/test/Toggle.json"));
    auto* toggle = copy.GetComponentInChildren<ReactiveToggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(toggle->GetToggleTransition(), engine::ui::ToggleTransition::None);
    // The authored isOn of false must already show in the images, with no tap or setter call after
    // the template is instantiated.
    EXPECT_TRUE(toggle->Background()->Enabled());
    EXPECT_FALSE(toggle->CheckMark()->Enabled());
    auto* button = copy.GetComponentInChildren<ReactiveButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->SoundOnClick(), SfxClipType::None);
    EXPECT_EQ(button->Offset(), glm::vec2(5, 6));
    EXPECT_EQ(button->GetTransition(), engine::ui::Transition::SpriteSwap);
}

}  // namespace
}  // namespace qf::uiframeworktesting
