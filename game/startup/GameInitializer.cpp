/*
 * Drives the cold start as one coroutine launched from Start and never awaited there. Each step
 * needs the one before it: consent ends before the backend starts, the backend is bound before the
 * root context runs, and the main scene is loaded through a service resolved from that context.
 * Progress leaves only through the shared StartupOutcome, which GameRuntime polls between frames.
 */
#include "game/startup/GameInitializer.h"

#include <stdexcept>
#include <utility>

#include "engine/task/OperationCanceledException.h"
#include "game/foundation/device/EnvironmentProvider.h"
#include "game/foundation/device/IosAppTrackingTransparencyUtility.h"
#include "game/foundation/logging/Logger.h"
#include "game/foundation/probes/LoadingTimeService.h"
#include "game/startup/ISceneManagementService.h"
#include "game/startup/UserInfoService.h"
#include "game/startup/backend/FirebaseService.h"
#include "game/startup/consent/GdprPanelView.h"
#include "game/startup/context/ContextHierarchy.h"
#include "game/startup/context/SceneContext.h"

#ifdef QF_DEVELOPMENT_BUILD
#include "engine/debugpanel/DebugPanel.h"
#include "engine/loop/FrameLoop.h"
#endif

namespace qf {

namespace {

template <class T>
T& Required(const engine::scene::Handle<T>& field, const char* name) {
    // An authored field left empty becomes an exception naming it, for example "GameInitializer
    // has no _idText"; thrown inside LoadNormal, it ends up in the outcome.
    if (!field) throw std::runtime_error(std::string("GameInitializer has no ") + name);
    return *field;
}

}  // namespace

void GameInitializer::DescribeFields(engine::scene::FieldList<GameInitializer>& fields) {
    fields.Add("_canvasGroup", &GameInitializer::_canvasGroup)
        .Add("_gdprPanelView", &GameInitializer::_gdprPanelView)
        .Add("_idText", &GameInitializer::_idText)
        .Add("_rootContext", &GameInitializer::_rootContext);
}

void GameInitializer::Start() {
    // LoadNormal is static and takes copies of the handles and of the outcome pointer, because the
    // coroutine outlives this component: the main scene's load destroys it while the sequence is
    // still waiting.
    LoadNormal(Refs{engine::scene::Handle<GameInitializer>(this), _canvasGroup, _gdprPanelView, _idText,
                    _rootContext},
               _outcome)
        .Forget();
}

void GameInitializer::CreateRootContext(std::shared_ptr<IFirebaseService> firebaseService) {
    if (!firebaseService) throw std::invalid_argument("firebaseService");
    SceneContext& rootContext = Required(_rootContext, "_rootContext");
    rootContext.AddInstaller(InstallerFrom([firebaseService](engine::di::Container& container) {
        container.Bind<IFirebaseService>().FromInstance(firebaseService);
    }));
    // Run comes last, so the services the context builds can already ask for IFirebaseService.
    rootContext.Run();
}

engine::task::Task<> GameInitializer::LoadNormal(Refs refs, std::shared_ptr<StartupOutcome> outcome) {
    try {
        Required(refs.idText, "_idText").SetText(UserInfoService::Instance()->GetUserId());

#ifdef QF_DEVELOPMENT_BUILD
        // Before any context starts, so their cheat containers find it; release builds have none.
        if (EnvironmentProvider::Instance()->IsDebugBuild())
            engine::debugpanel::DebugPanel::Initialize(engine::loop::FrameLoop::Current());
#endif

        // The consent panel's time is the player's, not the start-up's.
        LoadingTimeService& loadingTime = *LoadingTimeService::Instance();
        loadingTime.Pause();
        engine::task::Task<> consent = Required(refs.gdprPanelView, "_gdprPanelView").Initialize();
        co_await consent;
        loadingTime.UnPause();

        engine::task::Task<std::shared_ptr<IFirebaseService>> backend = FirebaseService::Initialize();
        std::shared_ptr<IFirebaseService> firebaseService = co_await backend;

        IosAppTrackingTransparencyUtility::TryGetAuthorization();

        Required(refs.self, "root scene").CreateRootContext(firebaseService);

        // Loading the main scene unloads the root scene, this component with it: nothing below
        // may touch it.
        std::shared_ptr<engine::di::Container> root =
            Required(refs.rootContext, "_rootContext").GetContainer();
        // The coroutine owns this pointer, so the service stays alive through the load even though
        // the root scene goes.
        std::shared_ptr<ISceneManagementService> sceneManagementService =
            root->Resolve<ISceneManagementService>();
        engine::task::Task<> firstLoad =
            sceneManagementService->LoadInitialScene(static_cast<int>(SceneIndex::Main), refs.canvasGroup);
        co_await firstLoad;

        loadingTime.SetLoaded();
        outcome->Finished = true;
    } catch (const engine::task::OperationCanceledException&) {
        // Neither logged nor stored as Error, so a cancellation does not by itself make
        // GameRuntime::ShouldStop true.
        outcome->Canceled = true;
    } catch (const std::exception& error) {
        Logger::Exception(error, "GameInitializer");
        // Keeps the exception with its real type; copying `error` would cut it down to
        // std::exception.
        outcome->Error = std::current_exception();
    }
}

}  // namespace qf
