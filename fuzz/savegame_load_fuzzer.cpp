// Feeds arbitrary text to the savegame load path. Nothing it is given may crash it, and whatever
// it accepts must write out and load back; after one such round trip (which moves dates to the
// local offset) the text must not change any more.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/PreferenceStore.h"
#include "engine/rx/Subject.h"
#include "engine/time/LocalTimeZone.h"
#include "game/economy/IEnergyConfig.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/persistence/savegame/SavegameDataFactory.h"
#include "game/persistence/savegame/SavegameFactory.h"
#include "game/persistence/savegame/SavegameJsonConverter.h"
#include "game/persistence/savegame/SavegameMetadataFactory.h"
#include "game/persistence/savegame/SavegameService.h"
#include "game/persistence/savegame/migrations/SavegameMigrator.h"
#include "tests/support/FixedSavegameWorld.h"

namespace {

using namespace qf;

using qf::testing::DevicePlatform;
using qf::testing::FixedEnergy;
using qf::testing::FixedTime;
using qf::testing::QuietLogger;

// The load path that the inputs share: real converter, factories and service over fixed energy,
// time and platform, with preferences in a temporary folder of its own.
struct Harness {
    Harness() {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and each process
        // gets a different folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-savegame-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        // These overrides are process-wide and are set before the services are built, so that
        // nothing constructed below starts from the machine's own folder or time zone.
        engine::device::DataFolder::SetOverride(folder);
        engine::device::DeviceInfo::ConfigureInstance(folder);
        // A zone with daylight saving, so loaded dates really move to another offset.
        engine::time::LocalTimeZone::SetOverride("Europe/Berlin");

        auto logger = std::make_shared<QuietLogger>();
        converter = std::make_shared<SavegameJsonConverter>(std::make_shared<DevicePlatform>());
        auto factory = std::make_shared<SavegameFactory>(
            std::make_shared<SavegameDataFactory>(std::make_shared<FixedEnergy>()),
            std::make_shared<SavegameMetadataFactory>(std::make_shared<FixedTime>()));
        // The migrator gets an empty list, so no migration step takes part in what is checked.
        service = std::make_shared<SavegameService>(
            converter, factory,
            std::make_shared<SavegameMigrator>(std::vector<std::shared_ptr<ISavegameMigration>>{}, logger),
            std::make_shared<PreferencesManager>(std::make_shared<engine::device::PreferenceStore>(folder)),
            logger);
    }
    ~Harness() {
        // The error_code overload reports failure without a filesystem exception, which would end
        // the process if it left a destructor.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::filesystem::path folder;
    std::shared_ptr<SavegameJsonConverter> converter;
    std::shared_ptr<SavegameService> service;
};

}  // namespace

// Called by libFuzzer once per input. Rejected text is a normal outcome and returns 0; a broken
// round trip traps, which the fuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and kept for later ones, so the folder and services are not set up
    // again for each input.
    static Harness harness;
    // The bytes have no terminator and may contain zeros, so the length is passed explicitly.
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The fallback yields null instead of a fresh savegame, which keeps rejected text
    // distinguishable from accepted text.
    const auto savegame = harness.service->Load(text, [] { return std::shared_ptr<Savegame>(); });
    if (!savegame) return 0;

    const auto roundTrip = [](const Savegame& from) {
        auto loaded = harness.service->Load(harness.converter->Serialize(from),
                                            [] { return std::shared_ptr<Savegame>(); });
        // This text was written by the converter itself, so failing to load it is an error, unlike
        // a rejection of the raw input.
        if (!loaded) __builtin_trap();
        return loaded;
    };
    const auto once = roundTrip(*savegame);
    const auto twice = roundTrip(*once);
    // The comparison starts after the first trip, since that one may change the text: noon UTC on
    // a July day becomes 14:00 at +02:00. The second trip has nothing left to move.
    if (harness.converter->Serialize(*once) != harness.converter->Serialize(*twice)) __builtin_trap();
    return 0;
}
