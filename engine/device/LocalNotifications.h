#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/time/DateTimeOffset.h"

namespace engine::device {

// A notification channel as the phone's system settings show it.
struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    // 3 is the default importance of the phone platform.
    int Importance = 3;
    bool CanBypassDnd = false;
    bool CanShowBadge = false;
    bool EnableLights = false;
    bool EnableVibration = false;
    // 0: private, the contents are hidden on the lock screen.
    int LockScreenVisibility = 0;
};

// One notification to schedule; empty texts mean none.
struct LocalNotification {
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string LargeIcon;
    std::string IntentData;
    time::DateTimeOffset FireTime;
};

// A notification that was shown, as the app hears of it.
struct NotificationIntent {
    int Id = 0;
    std::string Channel;
    std::string Title;
    std::string Text;
    std::string IntentData;
};

// The desktop's local notification centre. The schedule lives in dataFolder/notifications.json, so
// what the game scheduled before it closed is still due at the next start: notifications that fell
// due while the game was closed are shown then (a toast and a Console line) and the newest of them
// becomes the launch intent, as if the player had opened the game from it. While the game runs,
// due notifications are shown the same way and passed to the listeners. Main thread only.
class LocalNotificationCentre {
  public:
    static constexpr const char* FileName = "notifications.json";

    using ToastHandler = std::function<void(const NotificationIntent&)>;
    using Listener = std::function<void(const NotificationIntent&)>;

    // Reads the schedule kept in the folder; a damaged file is reported and the schedule starts empty.
    explicit LocalNotificationCentre(std::filesystem::path dataFolder);

    // The game's centre, on DataFolder::Path() unless ConfigureInstance chose another folder.
    static LocalNotificationCentre& Instance();
    // Reopens the game's centre on that folder; its listeners stay.
    static void ConfigureInstance(const std::filesystem::path& dataFolder);

    // Registering a channel again replaces it.
    void RegisterChannel(const NotificationChannel& channel);
    // The new notification's id (1, 2, ... per data folder). Throws std::runtime_error for a channel
    // nobody registered and when the schedule cannot be written; nothing is scheduled then.
    int Schedule(const LocalNotification& notification, std::string_view channelId);
    // An unknown id is ignored.
    void Cancel(int id);
    // Empties the tray.
    void CancelAllDisplayed();

    // The notification the game was opened from at this start, if any.
    std::optional<NotificationIntent> LastIntent() const { return _lastIntent; }

    // Shows what fell due while the game was closed; the newest becomes the launch intent.
    std::vector<NotificationIntent> DeliverDueAtLaunch(const time::DateTimeOffset& now);
    // Shows what is due now and passes it to the listeners. Nothing due: nothing allocated.
    std::vector<NotificationIntent> DeliverDue(const time::DateTimeOffset& now);
    // Until the returned object is disposed.
    rx::DisposablePtr AddReceivedListener(Listener listener);

    std::map<int, LocalNotification> Pending() const { return _pending; }
    std::vector<NotificationIntent> Displayed() const { return _displayed; }
    std::vector<NotificationChannel> Channels() const;

    // How a shown notification is presented; the default writes it on the Console only. An empty
    // handler puts the default back. Returns the previous handler (empty for the default).
    static ToastHandler SetToastHandler(ToastHandler handler);

  private:
    void Open(std::filesystem::path dataFolder);
    std::vector<NotificationIntent> TakeDue(const time::DateTimeOffset& now);
    void Load();
    bool Write(std::string* error) const;
    static void Show(const NotificationIntent& intent);

    std::filesystem::path _file;
    std::map<std::string, NotificationChannel> _channels;
    std::map<int, LocalNotification> _pending;
    std::map<int, std::string> _pendingChannels;
    std::vector<NotificationIntent> _displayed;
    std::optional<NotificationIntent> _lastIntent;
    int _nextId = 1;
    int _nextListener = 0;
    // Shared with the listeners' disposables, which may outlive a centre made for a test.
    std::shared_ptr<std::map<int, Listener>> _listeners = std::make_shared<std::map<int, Listener>>();
};

}  // namespace engine::device
