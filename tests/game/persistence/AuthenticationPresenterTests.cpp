/*
 * Drives a sign-in button through the presenter and its view, with a sign-in service whose outcome
 * the tests set by hand. A tap goes through the test UI to the presenter, which calls Login or
 * Logout on the service; changes of the service's authenticated property come back as the button's
 * label and pressed sprite. The fixture wires scene, view and presenter together before each test
 * and disposes their shared scope afterwards.
 */
#include <gtest/gtest.h>

#include "engine/task/TaskCompletionSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTesting.h"
#include "game/persistence/signin/AuthenticationPresenter.h"
#include "tests/game/ui/UiFrameworkWorld.h"

namespace qf::uiframeworktesting {
namespace {

// A sign-in whose end the test decides.
class ControlledSignIn : public IAuthenticationService {
  public:
    engine::rx::ReadOnlyReactiveProperty<bool> IsAuthenticated() const override { return authenticated; }
    engine::task::Task<std::shared_ptr<engine::services::IBackendUser>> Login() override {
        ++logins;
        // Hands out the task of one completion source, so a login stays open until the test
        // completes it. Completing it does not change authenticated; the test sets that
        // separately.
        return pending.Task();
    }
    std::optional<std::string> UserId() const override { return std::nullopt; }
    std::optional<std::string> UserDisplayName() const override { return std::nullopt; }
    void Logout() override {
        ++logouts;
        authenticated->Set(false);
    }

    std::shared_ptr<engine::rx::ReactiveProperty<bool>> authenticated =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    engine::task::TaskCompletionSource<std::shared_ptr<engine::services::IBackendUser>> pending;
    int logins = 0;
    int logouts = 0;
};

class AuthenticationPresenterTest : public UiFrameworkWorld {
  protected:
    AuthenticationPresenterTest() {
        auto& canvas = MakeCanvas("Canvas");
        auto& object = MakeImage("SignIn", canvas, {540, 960}, {400, 120});
        button = &object.AddComponent<ReactiveButton>();
        button->SetTargetGraphic(object.GetComponent<engine::ui::Image>());
        auto& label = MakeRect("Label", object, {200, 60}, {400, 120});
        button->SetParts(nullptr, &label.AddComponent<engine::ui::Text>(), nullptr);
        // The label is as large as the image, so it is kept out of raycasts and the tap reaches
        // the image, the button's target graphic.
        label.GetComponent<engine::ui::Text>()->SetRaycastTarget(false);
        view = &object.AddComponent<AuthenticationView>();
        // Pill is the pressed sprite while signed out and RoundedRect while signed in.
        view->SetParts(button, "", "UiSprites/Pill", "", "UiSprites/RoundedRect");
        presenter = std::make_shared<AuthenticationPresenter>(view, scope, service,
                                                              std::make_shared<RecordingLogger>());
        presenter->Initialize();
    }
    // Runs before the base class is destroyed, so what is registered in the scope ends while the
    // UI world still exists.
    ~AuthenticationPresenterTest() override { scope->Dispose(); }

    void Click() {
        ui->Tap(engine::ui::ScreenCenterOf(button->GetGameObject()));
        Frames(3);
    }

    std::shared_ptr<ControlledSignIn> service = std::make_shared<ControlledSignIn>();
    std::shared_ptr<Disposer> scope = std::make_shared<Disposer>();
    ReactiveButton* button = nullptr;
    AuthenticationView* view = nullptr;
    std::shared_ptr<AuthenticationPresenter> presenter;
};

TEST_F(AuthenticationPresenterTest, TheButtonShowsTheStateAndOnlyThePressedSpriteFollowsIt) {
    auto sprites = button->Sprites();
    // A highlighted sprite set from outside must survive the state change. No frame runs between
    // Set and the checks, so the button has to follow the property at once.
    sprites.HighlightedSprite = "UiSprites/Circle";
    button->SetSprites(sprites);
    EXPECT_EQ(button->Label()->GetText(), "Sign In");
    service->authenticated->Set(true);
    EXPECT_EQ(button->Label()->GetText(), "Sign Out");
    EXPECT_EQ(button->Sprites().PressedSprite, "UiSprites/RoundedRect");
    EXPECT_EQ(button->Sprites().HighlightedSprite, "UiSprites/Circle");
    service->authenticated->Set(false);
    EXPECT_EQ(button->Label()->GetText(), "Sign In");
    EXPECT_EQ(button->Sprites().PressedSprite, "UiSprites/Pill");
}

TEST_F(AuthenticationPresenterTest, AClickWhileASignInRunsStartsNoOtherAndTheButtonComesBackAfterIt) {
    Click();
    EXPECT_EQ(service->logins, 1);
    EXPECT_FALSE(button->Interactable());
    // The button is not interactable now, so this tap must leave the count at 1.
    Click();
    EXPECT_EQ(service->logins, 1);
    // A failed sign-in must release the button too; the frames after it let the waiting code
    // resume.
    service->pending.SetException(std::make_exception_ptr(std::runtime_error("backend gone")));
    Frames(2);
    EXPECT_TRUE(button->Interactable());

    // Signed in, a click signs out.
    service->authenticated->Set(true);
    Click();
    EXPECT_EQ(service->logouts, 1);
    EXPECT_EQ(service->logins, 1);
    EXPECT_EQ(button->Label()->GetText(), "Sign In");
}

}  // namespace
}  // namespace qf::uiframeworktesting
