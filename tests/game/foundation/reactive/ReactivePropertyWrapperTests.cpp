/*
 * Checks a reactive property that passes each change to a writer callback before it tells its
 * subscribers. The rig's writer and subscriber both append to one trace, so the tests can compare
 * their order as plain text. Setting an equal value is silent, but a forced notification goes
 * through the writer as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/rx/Operators.h"
#include "game/foundation/reactive/ReactivePropertyWrapper.h"

namespace qf {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct SavedRecord {
    int Coins = 5;
};

// A wrapper over a saved int, with a trace of the writes and of what subscribers saw.
struct WrapperRig {
    // Both callbacks capture this, so a rig must stay where it was built and not be copied or
    // moved.
    WrapperRig() {
        wrapper = std::make_shared<ReactivePropertyWrapper<int>>(record.Coins, [this](const int& value) {
            trace.push_back("write " + std::to_string(value));
            record.Coins = value;
        });
        // Skip drops the current value delivered on subscription, so the trace starts empty and
        // holds only later notifications.
        subscription = engine::rx::Skip(wrapper, 1)->Subscribe([this](const int& value) {
            trace.push_back("notify " + std::to_string(value) + " saved " + std::to_string(record.Coins));
        });
    }

    SavedRecord record;
    std::vector<std::string> trace;
    std::shared_ptr<ReactivePropertyWrapper<int>> wrapper;
    engine::rx::DisposablePtr subscription;
};

TEST(ReactivePropertyWrapperTest, BuildingOneWritesNothing) {
    WrapperRig rig;

    EXPECT_EQ(rig.wrapper->Value(), 5);
    EXPECT_THAT(rig.trace, IsEmpty());
}

struct SetCase {
    const char* Name;
    std::vector<int> Values;
    std::vector<std::string> Expected;
};

void PrintTo(const SetCase& value, std::ostream* out) { *out << value.Name; }

// In the last case 7, 7, 3, 3 gives two write and notify pairs, since the repeats equal the
// current value. The saved number in each notify line is read from the record at that moment,
// which proves that the write came first.
const SetCase kSetCases[] = {
    {"SameValueWritesAndNotifiesNothing", {5}, {}},
    {"NewValueIsWrittenBeforeItIsNotified", {7}, {"write 7", "notify 7 saved 7"}},
    {"OnlyChangesAreWritten", {7, 7, 3, 3}, {"write 7", "notify 7 saved 7", "write 3", "notify 3 saved 3"}},
};

class ReactivePropertyWrapperSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(ReactivePropertyWrapperSetTest, WritesTheRecordFirst) {
    WrapperRig rig;

    for (int value : GetParam().Values) rig.wrapper->Set(value);

    EXPECT_THAT(rig.trace, ElementsAreArray(GetParam().Expected));
    EXPECT_EQ(rig.record.Coins, rig.wrapper->Value());
}

INSTANTIATE_TEST_SUITE_P(Set, ReactivePropertyWrapperSetTest, ::testing::ValuesIn(kSetCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ReactivePropertyWrapperTest, AForcedNotificationWritesTheValueToo) {
    WrapperRig rig;

    rig.wrapper->SetValueAndForceNotify(5);

    EXPECT_THAT(rig.trace, ElementsAreArray({"write 5", "notify 5 saved 5"}));
}

}  // namespace
}  // namespace qf
