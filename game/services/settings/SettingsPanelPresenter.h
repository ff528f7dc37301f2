#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "engine/di/Container.h"
#include "game/foundation/device/IEnvironmentProvider.h"
#include "game/persistence/signin/AuthenticationPresenter.h"
#include "game/services/audio/IAudioService.h"
#include "game/services/haptics/VibrationService.h"
#include "game/services/settings/SettingsPanelView.h"
#include "game/startup/ISceneManagementService.h"
#include "game/startup/IUserInfoService.h"
#include "game/startup/config/IAppConfig.h"
#include "game/ui/panels/PanelPresenter.h"

namespace qf {

// The settings panel as the gameplay HUD opens it.
class ISettingsPanelPresenter {
  public:
    virtual ~ISettingsPanelPresenter() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

// Music, sound and vibration switches, the store page, the support mail and the sign-in button. The view is
// shared by both scenes and wired anew by each scene's presenter on its first use. Opening the panel does not
// pause the game.
class SettingsPanelPresenter : public PanelPresenter<SettingsPanelView>, public ISettingsPanelPresenter {
  public:
    using Interfaces = std::tuple<ISettingsPanelPresenter, IPanelPresenter, engine::di::IInitializable,
                                  engine::rx::IDisposable>;

    void Open() override { PanelPresenterBase::Open(); }
    void Close() override { PanelPresenterBase::Close(); }

  protected:
    SettingsPanelPresenter(const std::shared_ptr<engine::di::Container>& container,
                           std::shared_ptr<IDisposer> disposer, std::shared_ptr<IAudioService> audioService,
                           std::shared_ptr<IAppConfig> appConfig,
                           std::shared_ptr<IUserInfoService> userInfoService,
                           std::shared_ptr<IVibrationService> vibrationService,
                           std::shared_ptr<IEnvironmentProvider> environmentProvider,
                           std::shared_ptr<IAuthenticationPresenterFactory> authenticationPresenterFactory);

    void InitializeView() override;

  private:
    void SendEmail() const;
    std::string Subject() const;
    static std::string Body();

    std::shared_ptr<IAudioService> _audioService;
    std::shared_ptr<IAppConfig> _appConfig;
    std::shared_ptr<IUserInfoService> _userInfoService;
    std::shared_ptr<IVibrationService> _vibrationService;
    std::shared_ptr<IEnvironmentProvider> _environmentProvider;
    std::shared_ptr<IAuthenticationPresenterFactory> _authenticationPresenterFactory;
    std::shared_ptr<AuthenticationPresenter> _authenticationPresenter;
};

// The main screen's variant, opened through the panel service by the HUD's settings button.
class MainScreenSettingsPanelPresenter final : public SettingsPanelPresenter {
  public:
    MainScreenSettingsPanelPresenter(
        std::shared_ptr<engine::di::Container> container, std::shared_ptr<IDisposer> disposer,
        std::shared_ptr<IAudioService> audioService, std::shared_ptr<IAppConfig> appConfig,
        std::shared_ptr<IUserInfoService> userInfoService,
        std::shared_ptr<IVibrationService> vibrationService,
        std::shared_ptr<IEnvironmentProvider> environmentProvider,
        std::shared_ptr<IAuthenticationPresenterFactory> authenticationPresenterFactory)
        : SettingsPanelPresenter(container, std::move(disposer), std::move(audioService),
                                 std::move(appConfig), std::move(userInfoService),
                                 std::move(vibrationService), std::move(environmentProvider),
                                 std::move(authenticationPresenterFactory)) {}

  protected:
    void InitializeView() override;
};

// The gameplay variant, opened by the pause button: it adds the quit back to the main screen.
class GamePlaySettingsPanelPresenter final : public SettingsPanelPresenter {
  public:
    // Nine parameters: more than the container deduces.
    using Inject = engine::di::Deps<engine::di::Container, IDisposer, IAudioService, IAppConfig, IUserInfoService,
                                    IVibrationService, IEnvironmentProvider, IAuthenticationPresenterFactory,
                                    ISceneManagementService>;

    GamePlaySettingsPanelPresenter(
        std::shared_ptr<engine::di::Container> container, std::shared_ptr<IDisposer> disposer,
        std::shared_ptr<IAudioService> audioService, std::shared_ptr<IAppConfig> appConfig,
        std::shared_ptr<IUserInfoService> userInfoService,
        std::shared_ptr<IVibrationService> vibrationService,
        std::shared_ptr<IEnvironmentProvider> environmentProvider,
        std::shared_ptr<IAuthenticationPresenterFactory> authenticationPresenterFactory,
        std::shared_ptr<ISceneManagementService> sceneManagementService);

  protected:
    void InitializeView() override;

  private:
    void OnQuitClicked();

    std::shared_ptr<ISceneManagementService> _sceneManagementService;
};

}  // namespace qf
