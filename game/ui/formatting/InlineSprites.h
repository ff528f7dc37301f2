#pragma once

#include <string>
#include <string_view>

// Rich-text tags that put one icon of the "InlineSprites" sheet into a line of text.
namespace qf::InlineSprites {

inline constexpr std::string_view SheetName = "InlineSprites";

// <sprite="InlineSprites" name="<name>">
std::string GetSprite(std::string_view name);

const std::string& Infinite();
const std::string& Goal();
const std::string& GoalIce();
const std::string& Coin();
const std::string& Energy();
const std::string& Checkmark();
const std::string& Decoration();
const std::string& Watch();

}  // namespace qf::InlineSprites
