/*
 * Fills and wires the settings panel for the main screen and the gameplay scene. The shared base
 * shows the stored audio and vibration states, then subscribes the toggles and buttons so that
 * later changes go straight to the services. Each scene's presenter runs the base wiring first and
 * then applies its own height and header, and the gameplay one also reveals the quit button.
 * Subscriptions are handed to the disposer, which is shared with the sign-in presenter created at
 * the end of the base wiring.
 */
#include "game/services/settings/SettingsPanelPresenter.h"

#include <stdexcept>
#include <utility>

#include "engine/device/DeviceInfo.h"
#include "engine/device/UrlOpener.h"
#include "game/debug/savegames/DebugSavegameViews.h"
#include "game/foundation/device/EmailUtility.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/ui/formatting/LocalizedTerms.h"

namespace qf {

SettingsPanelPresenter::SettingsPanelPresenter(
    const std::shared_ptr<engine::di::Container>& container, std::shared_ptr<IDisposer> disposer,
    std::shared_ptr<IAudioService> audioService, std::shared_ptr<IAppConfig> appConfig,
    std::shared_ptr<IUserInfoService> userInfoService, std::shared_ptr<IVibrationService> vibrationService,
    std::shared_ptr<IEnvironmentProvider> environmentProvider,
    std::shared_ptr<IAuthenticationPresenterFactory> authenticationPresenterFactory)
    : PanelPresenter(container, std::move(disposer)),
      _audioService(std::move(audioService)),
      _appConfig(std::move(appConfig)),
      _userInfoService(std::move(userInfoService)),
      _vibrationService(std::move(vibrationService)),
      _environmentProvider(std::move(environmentProvider)),
      _authenticationPresenterFactory(std::move(authenticationPresenterFactory)) {
    if (!_audioService || !_appConfig || !_userInfoService || !_vibrationService || !_environmentProvider ||
        !_authenticationPresenterFactory)
        throw std::invalid_argument("SettingsPanelPresenter dependencies");
}

void SettingsPanelPresenter::InitializeView() {
    SettingsPanelView& view = View();
    IDisposer& disposer = *Disposer();
    // Set in both directions, because the view is shared and may carry the state of an earlier
    // wiring.
    view.DebugSavegameButton().SetVisible(_environmentProvider->IsDebugBuild());

    // Set before the subscriptions below, so showing the stored states writes nothing back.
    view.MusicToggle().SetIsOn(_audioService->MusicEnabled());
    view.SoundsToggle().SetIsOn(_audioService->SfxEnabled());
    view.VibrationToggle().SetIsOn(_vibrationService->VibrationEnabled());

    // Hidden by default; the gameplay presenter shows it again after this method returns.
    view.QuitButton().SetVisible(false);
    // The close button is optional here, while the other buttons and toggles come from getters
    // that throw when the field is missing.
    if (IButton* close = view.CloseButton()) {
        disposer.Add(close->OnButtonClicked()->Subscribe([this](const engine::rx::Unit&) { Close(); }));
    }
    // The toggle handlers capture the service itself, so they hold a share in it and do not depend
    // on the presenter.
    disposer.Add(view.MusicToggle().OnValueChanged()->Subscribe(
        [audio = _audioService](const bool& on) { audio->SetMusicEnabled(on); }));
    disposer.Add(view.SoundsToggle().OnValueChanged()->Subscribe(
        [audio = _audioService](const bool& on) { audio->SetSfxEnabled(on); }));
    disposer.Add(view.VibrationToggle().OnValueChanged()->Subscribe(
        [vibration = _vibrationService](const bool& on) { vibration->SetVibrationEnabled(on); }));
    // Goes directly to the store page, without the in-app review and without touching the rate-us
    // flags.
    disposer.Add(
        view.RateUsButton().OnButtonClicked()->Subscribe([config = _appConfig](const engine::rx::Unit&) {
            engine::device::UrlOpener::OpenUrl(config->GetPlatformStoreUrl());
        }));
    disposer.Add(
        view.SupportButton().OnButtonClicked()->Subscribe([this](const engine::rx::Unit&) { SendEmail(); }));
    // Outside debug builds the button is hidden and also gets no handler.
    if (_environmentProvider->IsDebugBuild()) {
        // The settings panel comes back when the debug savegame panel closes.
        disposer.Add(view.DebugSavegameButton().OnButtonClicked()->Subscribe([this](const engine::rx::Unit&) {
            PanelManagementService().OpenAndReturn<DebugSavegamePanelView>();
        }));
    }
    // Kept in a member, so the sign-in presenter is held for as long as this presenter lives.
    _authenticationPresenter = _authenticationPresenterFactory->Create(
        engine::scene::Handle<AuthenticationView>(view.AuthenticationView()), Disposer());
}

// Puts the user id into the subject, so a mail can be matched to an account: product "Demo" and id
// "42" give "Demo Support ticket #42".
std::string SettingsPanelPresenter::Subject() const {
    return std::string(engine::device::DeviceInfo::ProductName()) + " Support ticket #" +
           _userInfoService->GetUserId();
}

// Leaves two blank lines after the question for the player's text, then lists version, device
// model and operating system on a line each. Version "1.2" appears as "v1.2".
std::string SettingsPanelPresenter::Body() {
    return "How can we help you?\n\n\nv" + std::string(engine::device::DeviceInfo::Version()) + "\n" +
           engine::device::DeviceInfo::DeviceModel() + "\n" + engine::device::DeviceInfo::OperatingSystem();
}

void SettingsPanelPresenter::SendEmail() const {
    EmailUtility::SendEmail(_appConfig->SupportEmail(), Subject(), Body());
}

void MainScreenSettingsPanelPresenter::InitializeView() {
    // The base call comes first, as it does the shared wiring.
    SettingsPanelPresenter::InitializeView();
    View().SetSize(true);
    View().SetHeader(LocalizedTerms::settings());
}

GamePlaySettingsPanelPresenter::GamePlaySettingsPanelPresenter(
    std::shared_ptr<engine::di::Container> container, std::shared_ptr<IDisposer> disposer,
    std::shared_ptr<IAudioService> audioService, std::shared_ptr<IAppConfig> appConfig,
    std::shared_ptr<IUserInfoService> userInfoService, std::shared_ptr<IVibrationService> vibrationService,
    std::shared_ptr<IEnvironmentProvider> environmentProvider,
    std::shared_ptr<IAuthenticationPresenterFactory> authenticationPresenterFactory,
    std::shared_ptr<ISceneManagementService> sceneManagementService)
    : SettingsPanelPresenter(container, std::move(disposer), std::move(audioService), std::move(appConfig),
                             std::move(userInfoService), std::move(vibrationService),
                             std::move(environmentProvider), std::move(authenticationPresenterFactory)),
      _sceneManagementService(std::move(sceneManagementService)) {
    // Only the added service is checked here; the base constructor has already checked the others.
    if (!_sceneManagementService) throw std::invalid_argument("sceneManagementService");
}

void GamePlaySettingsPanelPresenter::InitializeView() {
    SettingsPanelPresenter::InitializeView();
    View().SetSize(false);
    View().SetHeader(LocalizedTerms::settings());
    // Must follow the base call, which hides this button; in the reverse order the player would
    // have no way to quit from here.
    View().QuitButton().SetVisible(true);
    Disposer()->Add(View().QuitButton().OnButtonClicked()->Subscribe(
        [this](const engine::rx::Unit&) { OnQuitClicked(); }));
}

void GamePlaySettingsPanelPresenter::OnQuitClicked() {
    // The panel stays open: the switch ends this scene and the presenter with it.
    _sceneManagementService->SwitchToMainScene();
}

}  // namespace qf
