/*
 * Declares one function per localized term, so a misspelt term fails to compile instead of missing
 * at run time. Each returns its own std::string, which the caller may keep or change freely.
 */
#pragma once

#include <string>

// Each term's text in the current language, English where the language lacks it.
namespace qf::LocalizedTerms {

// A new term needs a declaration here, a definition that passes its key on, and the key itself in
// TermKeys, both as a constant and in the All array.
std::string you_completed_level_x();
std::string level_failed_ice_tiles_left_body();
std::string level_failed_ice_tiles_left_title();
std::string level_failed_full_matchbar_title();
std::string level_failed_full_matchbar_body();
std::string full();
std::string finished_last_level_body();
std::string finished_last_level_title();
std::string victory();
std::string level_x();
std::string settings();
std::string level_failed_no_lives_body();
std::string level_failed_no_more_moves_title();
std::string ad_video_state_message_no_ads();
std::string ad_video_state_message_no_internet();
std::string level_failed_bomb_exploded_title();
std::string level_failed_bomb_exploded_body();
std::string loading();
std::string difficulty_hard();
std::string difficulty_normal();
std::string offer_banner_best_value();
std::string offer_banner_popular();
std::string timer_ends_in();
std::string quest_progress_collected_items();
std::string quest_progress_collect_or_buy();
std::string level_failed_time_up_title();
std::string play_on();
std::string day_x();
std::string revive_play_on();
std::string timer_unlocks_in();

}  // namespace qf::LocalizedTerms
