/*
 * Gives each fixed term its own function that looks the text up in the shared LocalizationManager.
 * A call passes the matching TermKeys constant to one local helper, which asks the manager for the
 * translation and returns it by value. No text is kept here, so each call asks the manager again
 * and the result belongs to the caller. A screen that stays up while the language changes has to
 * call again to get the new text.
 */
#include "game/ui/formatting/LocalizedTerms.h"

#include "engine/localization/LocalizationManager.h"
#include "game/ui/formatting/TermKeys.h"

namespace qf::LocalizedTerms {

namespace {

// The one path from these functions to the manager, so a change to how terms are looked up is made
// here. Returning std::string by value leaves the caller with a text that does not depend on the
// manager's storage.
std::string Translate(std::string_view key) {
    return engine::localization::LocalizationManager::Shared().GetTranslation(key);
}

}  // namespace

// Texts come back unfilled: a placeholder in a translation, for a level number for example, is
// still there, and the caller has to put the value in.
std::string you_completed_level_x() { return Translate(TermKeys::you_completed_level_x); }
std::string level_failed_ice_tiles_left_body() {
    return Translate(TermKeys::level_failed_ice_tiles_left_body);
}
std::string level_failed_ice_tiles_left_title() {
    return Translate(TermKeys::level_failed_ice_tiles_left_title);
}
std::string level_failed_full_matchbar_title() {
    return Translate(TermKeys::level_failed_full_matchbar_title);
}
std::string level_failed_full_matchbar_body() { return Translate(TermKeys::level_failed_full_matchbar_body); }
std::string full() { return Translate(TermKeys::full); }
std::string finished_last_level_body() { return Translate(TermKeys::finished_last_level_body); }
std::string finished_last_level_title() { return Translate(TermKeys::finished_last_level_title); }
std::string victory() { return Translate(TermKeys::victory); }
std::string level_x() { return Translate(TermKeys::level_x); }
std::string settings() { return Translate(TermKeys::settings); }
std::string level_failed_no_lives_body() { return Translate(TermKeys::level_failed_no_lives_body); }
std::string level_failed_no_more_moves_title() {
    return Translate(TermKeys::level_failed_no_more_moves_title);
}
std::string ad_video_state_message_no_ads() { return Translate(TermKeys::ad_video_state_message_no_ads); }
std::string ad_video_state_message_no_internet() {
    return Translate(TermKeys::ad_video_state_message_no_internet);
}
std::string level_failed_bomb_exploded_title() {
    return Translate(TermKeys::level_failed_bomb_exploded_title);
}
std::string level_failed_bomb_exploded_body() { return Translate(TermKeys::level_failed_bomb_exploded_body); }
std::string loading() { return Translate(TermKeys::loading); }
std::string difficulty_hard() { return Translate(TermKeys::difficulty_hard); }
std::string difficulty_normal() { return Translate(TermKeys::difficulty_normal); }
std::string offer_banner_best_value() { return Translate(TermKeys::offer_banner_best_value); }
std::string offer_banner_popular() { return Translate(TermKeys::offer_banner_popular); }
std::string timer_ends_in() { return Translate(TermKeys::timer_ends_in); }
std::string quest_progress_collected_items() { return Translate(TermKeys::quest_progress_collected_items); }
std::string quest_progress_collect_or_buy() { return Translate(TermKeys::quest_progress_collect_or_buy); }
std::string level_failed_time_up_title() { return Translate(TermKeys::level_failed_time_up_title); }
std::string play_on() { return Translate(TermKeys::play_on); }
std::string day_x() { return Translate(TermKeys::day_x); }
std::string revive_play_on() { return Translate(TermKeys::revive_play_on); }
std::string timer_unlocks_in() { return Translate(TermKeys::timer_unlocks_in); }

}  // namespace qf::LocalizedTerms
