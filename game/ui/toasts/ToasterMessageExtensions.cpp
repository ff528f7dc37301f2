/*
 * Picks the localized message for a video state and hands it to the toast model, staying silent
 * when a video is available.
 */
#include "game/ui/toasts/ToasterMessageExtensions.h"

#include <stdexcept>
#include <string>

#include "game/ui/formatting/LocalizedTerms.h"

namespace qf::ToasterMessageExtensions {

void ShowForVideoState(IToasterMessageModel& model, VideoAdState videoAdState) {
    switch (videoAdState) {
        case VideoAdState::Loading:
        case VideoAdState::NotAvailable:
            model.Show(LocalizedTerms::ad_video_state_message_no_ads(), VideoStateToastSeconds);
            return;
        case VideoAdState::NoInternet:
            model.Show(LocalizedTerms::ad_video_state_message_no_internet(), VideoStateToastSeconds);
            return;
        case VideoAdState::Available:
            return;
    }
    // Reached only by a value that matches none of the cases. With no default label, compilers can
    // warn about an enumerator left out.
    throw std::out_of_range("videoAdState: " + std::to_string(static_cast<int>(videoAdState)));
}

}  // namespace qf::ToasterMessageExtensions
