#pragma once

#include <memory>
#include <tuple>

#include "game/foundation/device/IPlatformProvider.h"
#include "game/persistence/savegame/ISavegameJsonConverter.h"

namespace qf {

// Members named as the record fields, in declaration order, none left out; integers and
// enumerations as numbers; date-times and time spans as their texts; integer map keys as
// decimal member names in insertion order. Members we do not know are ignored and missing ones
// leave their field at its zero value (a missing record stays null). Integers outside 32 bits
// and values of the wrong JSON type are errors.
class SavegameJsonConverter : public ISavegameJsonConverter {
  public:
    using Interfaces = std::tuple<ISavegameJsonConverter>;

    // Installs the process-wide JSON settings: indented in the editor, compact on devices.
    explicit SavegameJsonConverter(std::shared_ptr<IPlatformProvider> platformProvider);

    std::string Serialize(const Savegame& savegame) const override;
    std::shared_ptr<Savegame> Deserialize(std::string_view text) const override;
    nlohmann::ordered_json ToDocument(const Savegame& savegame) const override;
    std::shared_ptr<Savegame> FromLoadedDocument(const nlohmann::ordered_json& document) const override;
};

}  // namespace qf
