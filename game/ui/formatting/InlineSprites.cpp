/*
 * Builds the rich-text icon tags once and hands out references to the stored strings. The named
 * getters read one shared set that is filled through GetSprite on the first call to a getter,
 * while GetSprite can also be called directly for another icon and builds a new string each time.
 */
#include "game/ui/formatting/InlineSprites.h"

namespace qf::InlineSprites {

namespace {

struct Tags {
    std::string Infinite = GetSprite("001_infinite_icon");
    std::string Goal = GetSprite("002_icon_goal");
    std::string GoalIce = GetSprite("003_icon_goal_ice");
    std::string Coin = GetSprite("004_icon_coin");
    std::string Energy = GetSprite("005_icon_energy");
    std::string Checkmark = GetSprite("006_icon_checkmark");
    std::string Decoration = GetSprite("007_icon_diamond");
    std::string Watch = GetSprite("008_icon_watch");
};

// Built on first use, so no other static's initialiser can see them half made.
const Tags& All() {
    static const Tags tags;
    return tags;
}

}  // namespace

// Inserts the name as given, without escaping, so a double quote in it would end the attribute
// early.
std::string GetSprite(std::string_view name) {
    std::string tag;
    tag.reserve(SheetName.size() + name.size() + 18);
    tag.append("<sprite=\"").append(SheetName).append("\" name=\"").append(name).append("\">");
    return tag;
}

const std::string& Infinite() { return All().Infinite; }
const std::string& Goal() { return All().Goal; }
const std::string& GoalIce() { return All().GoalIce; }
const std::string& Coin() { return All().Coin; }
const std::string& Energy() { return All().Energy; }
const std::string& Checkmark() { return All().Checkmark; }
const std::string& Decoration() { return All().Decoration; }
const std::string& Watch() { return All().Watch; }

}  // namespace qf::InlineSprites
