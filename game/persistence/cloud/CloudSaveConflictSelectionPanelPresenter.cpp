/*
 * Words the age of a savegame and drives the panel that asks which copy to keep. Initialize waits
 * for a scene to be initialised and then watches the model's pending conflict; a conflict fills in
 * both dates and opens the panel. InitializeView wires the buttons, which pass the choice to the
 * model and close the panel. The callbacks hold the presenter weakly, so a subscription does not
 * keep it alive.
 */
#include "game/persistence/cloud/CloudSaveConflictSelectionPanelPresenter.h"

#include "engine/time/TimeSpan.h"
#include "game/foundation/extensions/StringExtensions.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/ui/formatting/Colors.h"

namespace qf {

namespace {

// Zero gets the singular text as well as one. The plural text must contain "{0}": without it find
// returns npos and replace throws std::out_of_range.
std::string Count(int count, const char* one, const char* many) {
    if (count <= 1) return one;
    std::string text = many;
    return text.replace(text.find("{0}"), 3, std::to_string(count));
}

}  // namespace

std::string TimeAgo(const engine::time::DateTimeOffset& date, const engine::time::DateTimeOffset& now) {
    using engine::time::TimeSpan;
    const TimeSpan span = now - date;
    if (span <= TimeSpan::FromSeconds(60))
        return span.Seconds() < 2 ? "1 second ago" : std::to_string(span.Seconds()) + " seconds ago";
    if (span <= TimeSpan::FromMinutes(60))
        return Count(span.Minutes(), "about a minute ago", "about {0} minutes ago");
    if (span <= TimeSpan::FromHours(24))
        return Count(span.Hours(), "about an hour ago", "about {0} hours ago");
    if (span <= TimeSpan::FromDays(30)) return Count(span.Days(), "yesterday", "about {0} days ago");
    // Months are counted as 30 whole days, rounded down: 75 days gives 75 / 30 = 2, "about 2
    // months ago". A span of 30 days and some hours has passed the 30-day test above but still
    // counts 30 days, so it reads as one month.
    if (span <= TimeSpan::FromDays(365))
        return span.Days() <= 30 ? "about a month ago"
                                 : Count(span.Days() / 30, "about a month ago", "about {0} months ago");
    // Years are 365 whole days, rounded down: 800 / 365 = 2 gives "about 2 years ago".
    return span.Days() <= 365 ? "about a year ago"
                              : Count(span.Days() / 365, "about a year ago", "about {0} years ago");
}

CloudSaveConflictSelectionPanelPresenter::CloudSaveConflictSelectionPanelPresenter(
    const std::shared_ptr<engine::di::Container>& container, std::shared_ptr<IDisposer> disposer,
    std::shared_ptr<ICloudSaveModel> cloudSaveModel, std::shared_ptr<ISavegameService> savegameService,
    std::shared_ptr<ISceneManagementService> sceneManagementService,
    std::shared_ptr<ITimeProvider> timeProvider)
    : PanelPresenter(container, std::move(disposer)),
      _cloudSaveModel(std::move(cloudSaveModel)),
      _savegameService(std::move(savegameService)),
      _sceneManagementService(std::move(sceneManagementService)),
      _timeProvider(std::move(timeProvider)) {}

void CloudSaveConflictSelectionPanelPresenter::Initialize() {
    std::weak_ptr<CloudSaveConflictSelectionPanelPresenter> weak =
        std::static_pointer_cast<CloudSaveConflictSelectionPanelPresenter>(shared_from_this());
    // Registered once, while still empty; the watches put into it later then need no registration
    // of their own.
    Disposer()->Add(_watch);
    // Each scene initialisation starts a new watch, which the next one replaces.
    Disposer()->Add(_sceneManagementService->OnSceneInitialized()->Subscribe([weak](const engine::rx::Unit&) {
        auto self = weak.lock();
        if (!self) return;
        self->_watch->SetDisposable(
            self->_cloudSaveModel->PendingConflict()->Subscribe([weak](const CloudSaveConflict& conflict) {
                if (auto presenter = weak.lock(); presenter && conflict)
                    presenter->OpenForConflict(*conflict);
            }));
    }));
}

void CloudSaveConflictSelectionPanelPresenter::InitializeView() {
    std::weak_ptr<CloudSaveConflictSelectionPanelPresenter> weak =
        std::static_pointer_cast<CloudSaveConflictSelectionPanelPresenter>(shared_from_this());
    auto& view = View();
    // Closing resolves nothing: the conflict stays pending in the model, whose Save does nothing
    // while there is one.
    if (auto* close = view.CloseButton()) {
        Disposer()->Add(close->OnButtonClicked()->Subscribe([weak](const engine::rx::Unit&) {
            if (auto self = weak.lock()) self->Close();
        }));
    }
    // The lambda may capture by reference because it runs only inside this method. The click
    // callback outlives the method, so it takes the weak pointer and the flag by value.
    const auto choose = [&](CloudSavegameConflictSelectionView* entry, bool cloud) {
        if (!entry || !entry->Button()) return;
        Disposer()->Add(entry->Button()->OnButtonClicked()->Subscribe([weak, cloud](const engine::rx::Unit&) {
            auto self = weak.lock();
            if (!self) return;
            (cloud ? self->_cloudSaveModel->ResolveConflictWithCloud()
                   : self->_cloudSaveModel->ResolveConflictWithLocal())
                .Forget();
            // The panel closes without waiting for the result. The model logs a failure itself,
            // and a failed backup leaves the conflict pending.
            self->Close();
        }));
    };
    choose(view.Cloud(), true);
    choose(view.Local(), false);
}

std::string CloudSaveConflictSelectionPanelPresenter::LastPlayed(
    const engine::time::DateTimeOffset& date) const {
    return LastPlayedPrefix +
           StringExtensions::Colorize(TimeAgo(date, _timeProvider->UtcNow()), Colors::HighLightCloudSave);
}

// Needs a conflict with a loaded cloud savegame, which the model ensures before it publishes one.
// The local date is read from the current savegame at this moment. A missing entry or text is
// skipped and the panel still opens.
void CloudSaveConflictSelectionPanelPresenter::OpenForConflict(const CloudSaveConflictData& conflict) {
    auto& view = View();
    if (auto* cloud = view.Cloud(); cloud && cloud->LastSavedText())
        cloud->LastSavedText()->SetText(LastPlayed(conflict.CloudSavegame->Metadata->UpdatedUtc));
    if (auto* local = view.Local(); local && local->LastSavedText())
        local->LastSavedText()->SetText(LastPlayed(_savegameService->Savegame()->Metadata->UpdatedUtc));
    Open();
}

}  // namespace qf
