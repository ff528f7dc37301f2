/*
 * Checks that the shown user id joins the savegame id and the backend id with a slash, and that
 * the separator stays when either is missing.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/startup/UserInfoService.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

struct IdCase {
    const char* savegameId;
    const char* backendId;
    const char* shown;
};

TEST(UserInfoServiceTest, JoinsTheSavegameIdAndTheBackendIdEitherOfWhichMayBeUnset) {
    for (const IdCase test : {IdCase{"", "", " / "}, IdCase{"save-1", "", "save-1 / "},
                              IdCase{"", "fb-2", " / fb-2"}, IdCase{"save-1", "fb-2", "save-1 / fb-2"}}) {
        TemporaryPreferences preferences;
        // An empty id is never set, so the case covers a preference that was not written rather
        // than one holding an empty string.
        if (*test.savegameId) preferences.manager->SetUserId(test.savegameId);
        if (*test.backendId) preferences.manager->SetFirebaseId(test.backendId);
        EXPECT_EQ(UserInfoService(preferences.manager).GetUserId(), test.shown);
    }
}

}  // namespace
}  // namespace qf::startup_testing
