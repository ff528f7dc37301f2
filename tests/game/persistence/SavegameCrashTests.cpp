#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "tests/game/persistence/SavegameTestSupport.h"

namespace qf::persistence_testing {
namespace {

// A process killed at any moment of a save must leave a savegame the next start can load whole:
// the writes go through a temporary file and a rename, so main and backup are each old or new,
// never torn, and never both missing.
TEST(SavegameCrashTest, KillingTheGameMidSaveNeverCostsTheSavegame) {
    SavegameEnvironment environment;
    std::string id;
    {
        auto service = environment.MakeService();
        id = service->Savegame()->Id;
        service->Save();
    }

    std::mt19937 random(20240305);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 25000);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto service = environment.MakeService();
            // The kill must land among the saves, not while the child is still starting.
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            for (int i = 0;; ++i) {
                service->Savegame()->Data->Currencies->Currencies[CurrencyType::Coins] =
                    round * 1'000'000 + i;
                service->Save();
            }
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ::usleep(static_cast<useconds_t>(killAfterMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        environment.logger->Clear();
        auto service = environment.MakeService();
        EXPECT_EQ(service->Savegame()->Id, id) << "a new game replaced the savegame";
        EXPECT_TRUE(environment.logger->Errors().empty())
            << environment.logger->Entries().front().Description;
        EXPECT_TRUE(FilesStartingWith(environment.folder.Path(), "savegame.json.corrupt").empty());
    }
}

}  // namespace
}  // namespace qf::persistence_testing
