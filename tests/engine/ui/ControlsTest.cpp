/*
 * Drives buttons and toggles with simulated touches and checks their clicks, selection states and
 * looks. A touch goes through the UI system to the control, which changes state and shows it as a
 * tint or a sprite on its target graphic. Interactability depends on the control's own flag and on
 * the canvas groups above it. Fades move only when a test advances the time, so the checks do not
 * depend on a real clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {
namespace {

using testing::ClickCounter;
using testing::UiFixture;

// Records every state the toolkit shows, as a game's button subclass would see them.
class RecordingButton : public Button {
  public:
    // The flag is true when the state was applied at once, without a fade.
    std::vector<std::pair<SelectionState, bool>> transitions;

  protected:
    void DoStateTransition(SelectionState state, bool instant) override {
        transitions.emplace_back(state, instant);
        // Passing the call on keeps the button showing its states, so recording does not replace
        // the behaviour under test.
        Button::DoStateTransition(state, instant);
    }
};

class ControlsTest : public UiFixture {
  protected:
    ControlsTest() { registry.Register<RecordingButton>("RecordingButton"); }
};

// Tries three ways to switch a button off, restoring each before the next so that a missing click
// has a single cause.
TEST_F(ControlsTest, ClicksOnlyWhileInteractable) {
    scene::GameObject& canvas = MakeCanvas();
    auto& button = *MakeButton("Play", canvas, {540, 960}).GetComponent<Button>();
    ClickCounter clicks(button);

    ui->Tap({540, 960});
    EXPECT_EQ(clicks.Count(), 1);

    button.SetInteractable(false);
    ui->Tap({540, 960});
    EXPECT_EQ(clicks.Count(), 1);
    // The event still reaches the button: game buttons tell those taps apart.
    EXPECT_EQ(ui->LastClicked(), &button.GetGameObject());

    button.SetInteractable(true);
    auto& group = canvas.AddComponent<CanvasGroup>();
    // The button's own flag is still true here; the group above it makes IsInteractable false.
    group.SetInteractable(false);
    ui->Tap({540, 960});
    EXPECT_EQ(clicks.Count(), 1);
    EXPECT_FALSE(button.IsInteractable());

    group.SetInteractable(true);
    // A disabled component does not click either, even with both interactable flags back on.
    button.SetEnabled(false);
    ui->Tap({540, 960});
    EXPECT_EQ(clicks.Count(), 1);
}

TEST_F(ControlsTest, AReleaseAwayFromTheButtonIsNoClick) {
    scene::GameObject& canvas = MakeCanvas();
    auto& button = *MakeButton("Play", canvas, {540, 960}).GetComponent<Button>();
    ClickCounter clicks(button);
    // The click depends on where the finger is at the release, not on the path it took after the
    // press.
    ui->PointerDown({540, 960});
    ui->PointerMove({900, 1500});
    ui->PointerUp({900, 1500});
    EXPECT_EQ(clicks.Count(), 0);
    // Sliding back onto it before letting go clicks.
    ui->PointerDown({540, 960});
    ui->PointerMove({900, 1500});
    ui->PointerMove({545, 965});
    ui->PointerUp({545, 965});
    EXPECT_EQ(clicks.Count(), 1);
}

TEST_F(ControlsTest, StatesFollowThePointerAndTheInteractableFlag) {
    scene::GameObject& canvas = MakeCanvas();
    scene::GameObject& object = MakeImage("Play", canvas, {540, 960}, {300, 120});
    auto& button = object.AddComponent<RecordingButton>();
    using S = SelectionState;
    // Adding the component to an active object already shows a state, and does so instantly.
    EXPECT_EQ(button.transitions, (std::vector<std::pair<S, bool>>{{S::Normal, true}}));

    ui->PointerDown({540, 960});
    EXPECT_EQ(button.CurrentSelectionState(), S::Pressed);
    ui->PointerUp({540, 960});
    EXPECT_EQ(button.CurrentSelectionState(), S::Normal);
    button.SetInteractable(false);
    EXPECT_EQ(button.CurrentSelectionState(), S::Disabled);
    button.SetInteractable(true);

    // A canvas group switching off shows on the next pass.
    auto& group = canvas.AddComponent<CanvasGroup>();
    // The button's own flag acts at once, as above, but a group's change is picked up only by
    // UpdateLayout.
    group.SetInteractable(false);
    ui->UpdateLayout();
    EXPECT_EQ(button.CurrentSelectionState(), S::Disabled);
    group.SetInteractable(true);
    ui->UpdateLayout();

    // A finger hovers what it presses, from the press to the release.
    const std::vector<std::pair<S, bool>> expected{
        {S::Normal, true},       {S::Highlighted, false}, {S::Pressed, false},
        {S::Highlighted, false}, {S::Normal, false},      {S::Disabled, false},
        {S::Normal, false},      {S::Disabled, false},    {S::Normal, false}};
    // After the instant first entry, the press adds Highlighted and Pressed, and the release adds
    // Highlighted and Normal. The button's own flag then gives Disabled and Normal, and the group
    // gives the same pair again. An extra or repeated transition fails the comparison too.
    EXPECT_EQ(button.transitions, expected);
}

TEST_F(ControlsTest, ColourTintFadesTheTargetGraphicsTint) {
    scene::GameObject& canvas = MakeCanvas();
    scene::GameObject& object = MakeButton("Play", canvas, {540, 960});
    auto& button = *object.GetComponent<Button>();
    auto& image = *object.GetComponent<Image>();
    image.SetColor({1, 0, 0, 1});
    ColorBlock colors = button.Colors();
    colors.PressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.DisabledColor = {0.8f, 0.8f, 0.8f, 0.5f};
    colors.FadeDuration = 0.1f;
    button.SetColors(colors);

    ui->PointerDown({540, 960});
    EXPECT_TRUE(image.IsFading());
    // Half of the 0.1 second fade from 1 to 0.5 gives 0.75; the second step completes it.
    ui->AdvanceTime(0.05f, 0);
    EXPECT_NEAR(image.Tint().r, 0.75f, 1e-4f);
    ui->AdvanceTime(0.05f, 0);
    EXPECT_NEAR(image.Tint().r, 0.5f, 1e-4f);
    // The authored colour itself is never touched.
    EXPECT_EQ(image.GetColor(), glm::vec4(1, 0, 0, 1));

    ui->PointerUp({540, 960});
    // Without a fade, each tint can be compared right after its change, with no time step between.
    colors.FadeDuration = 0;
    button.SetColors(colors);
    button.SetInteractable(false);
    EXPECT_EQ(image.Tint(), glm::vec4(0.8f, 0.8f, 0.8f, 0.5f));
    button.SetInteractable(true);
    EXPECT_EQ(image.Tint(), glm::vec4(1, 1, 1, 1));
}

TEST_F(ControlsTest, AControlWakesUpShowingItsState) {
    scene::GameObject& canvas = MakeCanvas();
    scene::GameObject& object = MakeImage("Locked", canvas, {540, 960}, {300, 120});
    // The button is added and locked while its object is inactive, so the state has to be applied
    // on waking.
    object.SetActive(false);
    auto& button = object.AddComponent<Button>();
    button.SetInteractable(false);
    object.SetActive(true);
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Disabled);
    // No time is advanced after the activation, so the tint must be there at once and not fade in.
    EXPECT_EQ(object.GetComponent<Image>()->Tint(), button.Colors().DisabledColor);
    // Switched off, it drops its tint; back on, it shows its state again.
    object.SetActive(false);
    // White is the neutral tint: it leaves the image's own colour unchanged.
    EXPECT_EQ(object.GetComponent<Image>()->Tint(), glm::vec4(1));
    object.SetActive(true);
    EXPECT_EQ(object.GetComponent<Image>()->Tint(), button.Colors().DisabledColor);
}

TEST_F(ControlsTest, SpriteSwapShowsTheStatesSprite) {
    scene::GameObject& canvas = MakeCanvas();
    scene::GameObject& object = MakeButton("Play", canvas, {540, 960});
    auto& button = *object.GetComponent<Button>();
    auto& image = *object.GetComponent<Image>();
    image.SetSprite(SpriteLibrary::Global().Resolve("UiSprites/RoundedRect"));
    button.SetTransition(Transition::SpriteSwap);
    // Only two states get a sprite. In the normal state the image keeps showing its authored one.
    SpriteState sprites;
    sprites.PressedSprite = "UiSprites/Pill";
    sprites.DisabledSprite = "UiSprites/Square";
    button.SetSprites(sprites);

    EXPECT_EQ(image.ActiveSprite()->Name, "RoundedRect");
    ui->PointerDown({540, 960});
    EXPECT_EQ(image.ActiveSprite()->Name, "Pill");
    ui->PointerUp({540, 960});
    EXPECT_EQ(image.ActiveSprite()->Name, "RoundedRect");
    button.SetInteractable(false);
    EXPECT_EQ(image.ActiveSprite()->Name, "Square");
    // The authored sprite stays, so copies of the button start from it.
    EXPECT_EQ(image.SpritePath(), "UiSprites/RoundedRect");
}

TEST_F(ControlsTest, ATogglesClickFlipsItAndShowsTheCheck) {
    scene::GameObject& canvas = MakeCanvas();
    scene::GameObject& object = MakeImage("Sound", canvas, {540, 960}, {100, 100});
    auto& toggle = object.AddComponent<Toggle>();
    scene::GameObject& check = MakeRect("Check", object, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& checkImage = check.AddComponent<Image>();
    // The check covers the whole toggle, so leaving it out of hit testing lets taps land on the
    // toggle's own image.
    checkImage.SetRaycastTarget(false);
    // With no transition the check's alpha changes at once and can be read right after the tap.
    toggle.SetToggleTransition(ToggleTransition::None);
    toggle.SetCheckGraphic(&checkImage);
    std::vector<bool> values;
    auto subscription = toggle.OnValueChanged()->Subscribe([&](const bool& on) { values.push_back(on); });

    EXPECT_TRUE(toggle.IsOn());
    ui->Tap({540, 960});
    EXPECT_FALSE(toggle.IsOn());
    // The check is hidden through its tint's alpha.
    EXPECT_EQ(checkImage.Tint().a, 0);
    ui->Tap({540, 960});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(checkImage.Tint().a, 1);

    toggle.SetInteractable(false);
    // The tap is ignored because the toggle is not interactable, so no value is recorded.
    ui->Tap({540, 960});
    EXPECT_TRUE(toggle.IsOn());
    // The first call changes the value silently. The second then finds it already false and raises
    // nothing, so the list still holds just the two taps.
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetIsOn(false);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    // The handler refers to a local vector, so it is removed before that vector goes out of scope.
    subscription->Dispose();
}

}  // namespace
}  // namespace engine::ui
