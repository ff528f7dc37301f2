/*
 * Holds the keys under which translations are looked up, as compile-time constants plus an array
 * that lists them. Code that wants one text names its constant, so a typing error stops the build,
 * while code that has to cover the whole set walks the array. The array is built from the
 * constants, so a key's text is spelt out in one place. Nothing here is initialised at run time,
 * so the keys can be used from the initialisers of other statics.
 */
#pragma once

#include <array>
#include <string_view>

// The localized term keys the game knows; each constant is named after its own key.
namespace qf::TermKeys {

// The views point at string literals, which live as long as the program, so they can be stored and
// passed on without a copy. The text in quotes is what the lookup uses: changing it alone still
// compiles, but asks for a different translation.
inline constexpr std::string_view you_completed_level_x = "you_completed_level_x";
inline constexpr std::string_view level_failed_ice_tiles_left_body = "level_failed_ice_tiles_left_body";
inline constexpr std::string_view level_failed_ice_tiles_left_title = "level_failed_ice_tiles_left_title";
inline constexpr std::string_view level_failed_full_matchbar_title = "level_failed_full_matchbar_title";
inline constexpr std::string_view level_failed_full_matchbar_body = "level_failed_full_matchbar_body";
inline constexpr std::string_view full = "full";
inline constexpr std::string_view finished_last_level_body = "finished_last_level_body";
inline constexpr std::string_view finished_last_level_title = "finished_last_level_title";
inline constexpr std::string_view victory = "victory";
inline constexpr std::string_view level_x = "level_x";
inline constexpr std::string_view settings = "settings";
inline constexpr std::string_view level_failed_no_lives_body = "level_failed_no_lives_body";
inline constexpr std::string_view level_failed_no_more_moves_title = "level_failed_no_more_moves_title";
inline constexpr std::string_view ad_video_state_message_no_ads = "ad_video_state_message_no_ads";
inline constexpr std::string_view ad_video_state_message_no_internet = "ad_video_state_message_no_internet";
inline constexpr std::string_view level_failed_bomb_exploded_title = "level_failed_bomb_exploded_title";
inline constexpr std::string_view level_failed_bomb_exploded_body = "level_failed_bomb_exploded_body";
inline constexpr std::string_view loading = "loading";
inline constexpr std::string_view difficulty_hard = "difficulty_hard";
inline constexpr std::string_view difficulty_normal = "difficulty_normal";
inline constexpr std::string_view offer_banner_best_value = "offer_banner_best_value";
inline constexpr std::string_view offer_banner_popular = "offer_banner_popular";
inline constexpr std::string_view timer_ends_in = "timer_ends_in";
inline constexpr std::string_view quest_progress_collected_items = "quest_progress_collected_items";
inline constexpr std::string_view quest_progress_collect_or_buy = "quest_progress_collect_or_buy";
inline constexpr std::string_view level_failed_time_up_title = "level_failed_time_up_title";
inline constexpr std::string_view play_on = "play_on";
inline constexpr std::string_view day_x = "day_x";
inline constexpr std::string_view revive_play_on = "revive_play_on";
// The array below does not follow these constants by itself. A new key needs an entry there and
// the size raised from 30 to 31: an extra entry without the new size fails to compile, while the
// new size without an entry compiles and leaves an empty view at the end.
inline constexpr std::string_view timer_unlocks_in = "timer_unlocks_in";

// Every key above, in the same order, so content checks can walk them.
inline constexpr std::array<std::string_view, 30> All{
    you_completed_level_x,
    level_failed_ice_tiles_left_body,
    level_failed_ice_tiles_left_title,
    level_failed_full_matchbar_title,
    level_failed_full_matchbar_body,
    full,
    finished_last_level_body,
    finished_last_level_title,
    victory,
    level_x,
    settings,
    level_failed_no_lives_body,
    level_failed_no_more_moves_title,
    ad_video_state_message_no_ads,
    ad_video_state_message_no_internet,
    level_failed_bomb_exploded_title,
    level_failed_bomb_exploded_body,
    loading,
    difficulty_hard,
    difficulty_normal,
    offer_banner_best_value,
    offer_banner_popular,
    timer_ends_in,
    quest_progress_collected_items,
    quest_progress_collect_or_buy,
    level_failed_time_up_title,
    play_on,
    day_x,
    revive_play_on,
    timer_unlocks_in,
};

}  // namespace qf::TermKeys
