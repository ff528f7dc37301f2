/*
 * Holds the texts that identify events and parameters to the two outside services, one pair of
 * structs for each. The backend takes events by readable name, the attribution service by token.
 * The sets differ on purpose of neither name nor order: a key found in one struct need not exist
 * in its counterpart, and EventParamExtensions picks the parameter name for each service.
 */
#pragma once

#include "engine/services/IAnalytics.h"

namespace qf {

// The one place of every analytics wire literal.

// Event names of the analytics backend.
struct FirebaseEvents {
    static constexpr const char* AdWatched = "ad_watched";
    static constexpr const char* LevelQuit = "level_quit";
    static constexpr const char* LevelFail = "level_fail";
    static constexpr const char* PowerUpUsage = "power_up_used";
    // The bare session_start is a name Firebase Analytics reserves for its own automatic event, so
    // the prefix has to stay.
    static constexpr const char* SessionStart = "custom_session_start";
    static constexpr const char* EconomyTransaction = "economy_transaction";
    static constexpr const char* StartUpLoadingTime = "startup_loading_time";
    static constexpr const char* UiInteraction = "ui_interaction";
};

// Parameter names of the analytics backend.
struct FirebaseParams {
    // Some texts, such as this one, also appear in AdjustParams. They are separate constants, so a
    // rename for one service leaves the other as it was.
    static constexpr const char* AdPlacement = "ad_placement";
    static constexpr const char* AdType = "ad_type";
    static constexpr const char* LevelVersion = "level_version";
    static constexpr const char* LevelId = "level_id";
    static constexpr const char* Score = "score";
    static constexpr const char* Stars = "stars";
    static constexpr const char* MaxCombo = "max_combo";
    static constexpr const char* PowerUpType = "power_up_type";
    static constexpr const char* IsDebug = "is_debug";
    static constexpr const char* RamUsage = "perf_ram_usage";
    static constexpr const char* AverageFPS = "perf_average_fps";
    // The unit is part of the name, so the value sent under it has to be in seconds.
    static constexpr const char* StartUpTimeInSeconds = "perf_startup_time_in_seconds";
    static constexpr const char* HighestUnlockedLevel = "highest_unlocked_level";
    static constexpr const char* SessionNumber = "custom_session_number";
    static constexpr const char* Reason = "reason";
    static constexpr const char* PanelName = "panel_name";
    static constexpr const char* UiType = "ui_type";
    static constexpr const char* UserAction = "user_action";
    // The name for EventParam::Energy; the constant and the enum value are called differently.
    static constexpr const char* CurrentEnergy = "current_energy";
    static constexpr const char* FirebaseId = "firebase_id";
    static constexpr const char* AdjustId = "adjust_id";
    static constexpr const char* AdvertisingId = "advertising_id";
    static constexpr const char* DeviceId = "device_id";
    static constexpr const char* EconomyTransactionData = "economy_transaction_data";
    static constexpr const char* Source = "source";
    static constexpr const char* GameMode = "game_mode";
};

// Event tokens of the attribution service's account.
struct AdjustEvents {
    // Tokens are matched as whole texts and say nothing about their event, so a mix-up between two
    // lines would go unnoticed by the compiler.
    static constexpr const char* AdWatched = "wm3kd7";
    static constexpr const char* LevelStart = "hp6zu2";
    static constexpr const char* LevelEnd = "bx4fe1";
    static constexpr const char* LevelFail = "k7sjw9";
    static constexpr const char* LevelQuit = "m5rno3";
};

// Callback parameter names of the attribution service.
struct AdjustParams {
    static constexpr const char* UserId = "user_id";
    static constexpr const char* LevelVersion = "level_version";
    static constexpr const char* LevelId = "level_id";
    static constexpr const char* Level = "level";
    // ToFirebaseParams returns the same text as a literal of its own, so a change here does not
    // reach the backend's name.
    static constexpr const char* Playtime = "playtime_seconds";
    static constexpr const char* AdPlacement = "ad_placement";
    static constexpr const char* AdType = "ad_type";
    static constexpr const char* ProductId = "product_id";
    static constexpr const char* Reason = "reason";
    static constexpr const char* GameMode = "game_mode";
};

}  // namespace qf
