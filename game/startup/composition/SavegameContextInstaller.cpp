/*
 * Fills the container of the savegame level. It first makes the sections of the loaded savegame
 * available as separate types, so that a service can ask for just the currencies or the flags
 * instead of the whole Savegame. The models that work on the savegame are bound next, then the
 * feature installers add their parts to the same container, and development builds add the cheats.
 */
#include "game/startup/composition/SavegameContextInstaller.h"

#include "game/ads/pacing/InterstitialModel.h"
#include "game/analytics/AnalyticsInstaller.h"
#include "game/economy/energy/EnergyInstaller.h"
#include "game/economy/processors/ItemsInstaller.h"
#include "game/economy/transactions/TransactionProcessor.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/persistence/PersistenceInstaller.h"
#include "game/persistence/cloud/CloudSaveConflictSelectionPanelPresenter.h"
#include "game/persistence/cloud/CloudSaveModel.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/persistence/savegame/SavegameMetadataUpdater.h"
#include "game/services/notifications/PushNotificationScheduler.h"
#include "game/shop/ShopInstaller.h"
#include "game/ui/buttons/RewardedAdButtonPresenter.h"
#include "game/ui/hud/HudModels.h"

#ifdef QF_DEVELOPMENT_BUILD
#include "game/debug/cheats/GameCheatContainer.h"
#include "game/debug/cheats/GraphicsCheatContainer.h"
#include "game/debug/cheats/InfoCheatContainer.h"
#include "game/debug/cheats/PushNotificationCheatContainer.h"
#endif

namespace qf {

void SavegameContextInstaller::InstallBindings(engine::di::Container& container) {
    // The metadata sits directly on the Savegame, whereas the sections below are reached through
    // its Data pointer, so Data must be set whenever one of those lambdas runs. The lambdas return
    // by value: a section can only be shared with the savegame if its member is itself a pointer.
    BindSavegame<SavegameMetadata>(container, [](const Savegame& savegame) { return savegame.Metadata; });
    BindSavegame<AnalyticsSavegame>(container,
                                    [](const Savegame& savegame) { return savegame.Data->Analytics; });
    BindSavegame<CurrenciesSavegame>(container,
                                     [](const Savegame& savegame) { return savegame.Data->Currencies; });
    BindSavegame<FlagsSavegame>(container, [](const Savegame& savegame) { return savegame.Data->Flags; });
    BindSavegame<EnergySavegame>(container, [](const Savegame& savegame) { return savegame.Data->Energy; });
    BindSavegame<IapSavegame>(container, [](const Savegame& savegame) { return savegame.Data->Iaps; });
    BindSavegame<InterstitialSavegame>(container,
                                       [](const Savegame& savegame) { return savegame.Data->Interstitial; });
    BindInterfacesAsSingleTo<SavegameMetadataUpdater>(container);
    BindInterfacesAsSingleTo<TransactionProcessor>(container);
    BindInterfacesAsSingleTo<InterstitialModel>(container);
    BindInterfacesAsSingleTo<CloudSaveModel>(container);
    BindInterfacesAsSingleTo<CloudSaveConflictSelectionPanelPresenter>(container);
    // The factory is bound here, not the presenter, so code that needs a rewarded ad button asks
    // for the factory.
    BindInterfacesAsSingleTo<RewardedAdButtonPresenter::Factory>(container);

    // These installers are temporaries too, gone once their line ends; only what they put into the
    // container remains.
    EnergyInstaller().InstallBindings(container);
    AnalyticsInstaller().InstallBindings(container);
    PersistenceInstaller().InstallBindings(container);
    PushNotificationInstaller().InstallBindings(container);
    ItemsInstaller().InstallBindings(container);
    DelayedHudModelInstaller().InstallBindings(container);
    ShopInstaller().InstallBindings(container);
#ifdef QF_DEVELOPMENT_BUILD
    // The cheat containers exist only in development builds, so code outside the macro must not
    // rely on them.
    BindCheatContainer<GameCheatContainer>(container);
    BindCheatContainer<GraphicsCheatContainer>(container);
    BindCheatContainer<PushNotificationCheatContainer>(container);
    BindCheatContainer<InfoCheatContainer>(container);
#endif
}

}  // namespace qf
