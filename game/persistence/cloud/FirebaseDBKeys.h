/*
 * Child names for paths in the realtime database, kept as inline constants so that sources
 * including them share one spelling.
 */
#pragma once

namespace qf::FirebaseDBKeys {

inline constexpr const char* CloudSave = "cloudSave";
inline constexpr const char* CloudSaveDev = "dev-cloudSave";
inline constexpr const char* Savegame = "Savegame";
inline constexpr const char* Metadata = "Metadata";
inline constexpr const char* Backups = "Backups";
inline constexpr const char* SavegameJsonString = "SavegameJsonString";

}  // namespace qf::FirebaseDBKeys
