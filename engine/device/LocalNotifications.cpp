#include "engine/device/LocalNotifications.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/device/AtomicFile.h"
#include "engine/device/Console.h"
#include "engine/device/DataFolder.h"

namespace engine::device {

namespace {

using Json = nlohmann::ordered_json;

struct Shared {
    std::mutex mutex;
    std::unique_ptr<LocalNotificationCentre> instance;
    std::shared_ptr<const LocalNotificationCentre::ToastHandler> toast;
};

Shared& State() {
    static Shared state;
    return state;
}

Json ToJson(const NotificationChannel& channel) {
    return Json{{"id", channel.Id},
                {"name", channel.Name},
                {"description", channel.Description},
                {"importance", channel.Importance},
                {"canBypassDnd", channel.CanBypassDnd},
                {"canShowBadge", channel.CanShowBadge},
                {"enableLights", channel.EnableLights},
                {"enableVibration", channel.EnableVibration},
                {"lockScreenVisibility", channel.LockScreenVisibility}};
}

Json ToJson(int id, const std::string& channel, const LocalNotification& notification) {
    return Json{{"id", id},
                {"channel", channel},
                {"title", notification.Title},
                {"text", notification.Text},
                {"smallIcon", notification.SmallIcon},
                {"largeIcon", notification.LargeIcon},
                {"intentData", notification.IntentData},
                {"fireTime", notification.FireTime.ToString()}};
}

Json ToJson(const NotificationIntent& intent) {
    return Json{{"id", intent.Id},
                {"channel", intent.Channel},
                {"title", intent.Title},
                {"text", intent.Text},
                {"intentData", intent.IntentData}};
}

NotificationIntent IntentOf(int id, const std::string& channel, const LocalNotification& notification) {
    return NotificationIntent{id, channel, notification.Title, notification.Text, notification.IntentData};
}

}  // namespace

LocalNotificationCentre::LocalNotificationCentre(std::filesystem::path dataFolder) {
    Open(std::move(dataFolder));
}

void LocalNotificationCentre::Open(std::filesystem::path dataFolder) {
    _file = std::move(dataFolder) / FileName;
    _channels.clear();
    _pending.clear();
    _pendingChannels.clear();
    _displayed.clear();
    _lastIntent.reset();
    _nextId = 1;
    Load();
}

LocalNotificationCentre& LocalNotificationCentre::Instance() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.instance) state.instance = std::make_unique<LocalNotificationCentre>(DataFolder::Path());
    return *state.instance;
}

void LocalNotificationCentre::ConfigureInstance(const std::filesystem::path& dataFolder) {
    auto& state = State();
    std::unique_lock lock(state.mutex);
    if (!state.instance) {
        state.instance = std::make_unique<LocalNotificationCentre>(dataFolder);
        return;
    }
    // Reopened in place: connections hold the centre by reference.
    LocalNotificationCentre& instance = *state.instance;
    lock.unlock();
    instance.Open(dataFolder);
}

void LocalNotificationCentre::RegisterChannel(const NotificationChannel& channel) {
    _channels[channel.Id] = channel;
    std::string error;
    if (!Write(&error)) Console::Error("The notification channel could not be stored: " + error);
}

int LocalNotificationCentre::Schedule(const LocalNotification& notification, std::string_view channelId) {
    if (!_channels.contains(std::string(channelId)))
        throw std::runtime_error("No notification channel \"" + std::string(channelId) + "\" is registered");
    const int id = _nextId;
    _pending[id] = notification;
    _pendingChannels[id] = std::string(channelId);
    ++_nextId;
    std::string error;
    if (!Write(&error)) {
        _pending.erase(id);
        _pendingChannels.erase(id);
        --_nextId;
        throw std::runtime_error("The notification schedule " + _file.string() +
                                 " could not be written: " + error);
    }
    return id;
}

void LocalNotificationCentre::Cancel(int id) {
    if (_pending.erase(id) == 0) return;
    _pendingChannels.erase(id);
    std::string error;
    if (!Write(&error)) Console::Error("The notification schedule could not be written: " + error);
}

void LocalNotificationCentre::CancelAllDisplayed() {
    if (_displayed.empty()) return;
    _displayed.clear();
    std::string error;
    if (!Write(&error)) Console::Error("The notification schedule could not be written: " + error);
}

std::vector<NotificationChannel> LocalNotificationCentre::Channels() const {
    std::vector<NotificationChannel> channels;
    for (const auto& [id, channel] : _channels) channels.push_back(channel);
    return channels;
}

std::vector<NotificationIntent> LocalNotificationCentre::DeliverDueAtLaunch(const time::DateTimeOffset& now) {
    auto due = TakeDue(now);
    if (!due.empty()) _lastIntent = due.back();
    return due;
}

std::vector<NotificationIntent> LocalNotificationCentre::DeliverDue(const time::DateTimeOffset& now) {
    auto due = TakeDue(now);
    if (due.empty()) return due;
    // Copied: a listener may remove itself or others while it runs.
    const auto listeners = *_listeners;
    for (const auto& intent : due) {
        for (const auto& [id, listener] : listeners) listener(intent);
    }
    return due;
}

rx::DisposablePtr LocalNotificationCentre::AddReceivedListener(Listener listener) {
    const int id = _nextListener++;
    (*_listeners)[id] = std::move(listener);
    return rx::Disposable::Create([weak = std::weak_ptr(_listeners), id] {
        if (auto listeners = weak.lock()) listeners->erase(id);
    });
}

std::vector<NotificationIntent> LocalNotificationCentre::TakeDue(const time::DateTimeOffset& now) {
    std::vector<NotificationIntent> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->second.FireTime > now) {
            ++it;
            continue;
        }
        due.push_back(IntentOf(it->first, _pendingChannels[it->first], it->second));
        _pendingChannels.erase(it->first);
        it = _pending.erase(it);
    }
    if (due.empty()) return due;
    for (const auto& intent : due) {
        _displayed.push_back(intent);
        Show(intent);
    }
    std::string error;
    if (!Write(&error)) Console::Error("The notification schedule could not be written: " + error);
    return due;
}

void LocalNotificationCentre::Show(const NotificationIntent& intent) {
    Console::Info("Notification " + std::to_string(intent.Id) + " on " + intent.Channel + ": " +
                  intent.Title + " - " + intent.Text);
    std::shared_ptr<const ToastHandler> toast;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        toast = state.toast;
    }
    if (toast) (*toast)(intent);
}

LocalNotificationCentre::ToastHandler LocalNotificationCentre::SetToastHandler(ToastHandler handler) {
    auto next = handler ? std::make_shared<const ToastHandler>(std::move(handler)) : nullptr;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto previous = std::exchange(state.toast, std::move(next));
    return previous ? *previous : ToastHandler{};
}

void LocalNotificationCentre::Load() {
    const auto text = AtomicFile::ReadAllText(_file);
    if (!text) return;
    try {
        const Json document = Json::parse(*text);
        int nextId = document.at("nextId").get<int>();
        std::map<std::string, NotificationChannel> channels;
        for (const auto& item : document.at("channels")) {
            NotificationChannel channel;
            channel.Id = item.at("id").get<std::string>();
            channel.Name = item.at("name").get<std::string>();
            channel.Description = item.at("description").get<std::string>();
            channel.Importance = item.at("importance").get<int>();
            channel.CanBypassDnd = item.at("canBypassDnd").get<bool>();
            channel.CanShowBadge = item.at("canShowBadge").get<bool>();
            channel.EnableLights = item.at("enableLights").get<bool>();
            channel.EnableVibration = item.at("enableVibration").get<bool>();
            channel.LockScreenVisibility = item.at("lockScreenVisibility").get<int>();
            channels[channel.Id] = channel;
        }
        std::map<int, LocalNotification> pending;
        std::map<int, std::string> pendingChannels;
        for (const auto& item : document.at("scheduled")) {
            const int id = item.at("id").get<int>();
            LocalNotification notification;
            notification.Title = item.at("title").get<std::string>();
            notification.Text = item.at("text").get<std::string>();
            notification.SmallIcon = item.at("smallIcon").get<std::string>();
            notification.LargeIcon = item.at("largeIcon").get<std::string>();
            notification.IntentData = item.at("intentData").get<std::string>();
            const auto fireTime = time::DateTimeOffset::TryParse(item.at("fireTime").get<std::string>());
            if (!fireTime)
                throw std::runtime_error("notification " + std::to_string(id) + " has no valid fireTime");
            notification.FireTime = *fireTime;
            pending[id] = notification;
            pendingChannels[id] = item.at("channel").get<std::string>();
            if (id >= nextId) nextId = id + 1;
        }
        std::vector<NotificationIntent> displayed;
        for (const auto& item : document.at("displayed")) {
            displayed.push_back(
                NotificationIntent{item.at("id").get<int>(), item.at("channel").get<std::string>(),
                                   item.at("title").get<std::string>(), item.at("text").get<std::string>(),
                                   item.at("intentData").get<std::string>()});
        }
        if (nextId < 1) throw std::runtime_error("nextId must be at least 1");
        _nextId = nextId;
        _channels = std::move(channels);
        _pending = std::move(pending);
        _pendingChannels = std::move(pendingChannels);
        _displayed = std::move(displayed);
    } catch (const std::exception& error) {
        Console::Error("The notification schedule " + _file.string() +
                       " is damaged and was ignored: " + error.what());
    }
}

bool LocalNotificationCentre::Write(std::string* error) const {
    Json channels = Json::array();
    for (const auto& [id, channel] : _channels) channels.push_back(ToJson(channel));
    Json scheduled = Json::array();
    for (const auto& [id, notification] : _pending) {
        const auto channel = _pendingChannels.find(id);
        scheduled.push_back(
            ToJson(id, channel == _pendingChannels.end() ? "" : channel->second, notification));
    }
    Json displayed = Json::array();
    for (const auto& intent : _displayed) displayed.push_back(ToJson(intent));
    const Json document{
        {"nextId", _nextId}, {"channels", channels}, {"scheduled", scheduled}, {"displayed", displayed}};
    if (!DataFolder::EnsureExists(_file.parent_path())) {
        if (error) *error = "the folder cannot be created";
        return false;
    }
    return AtomicFile::WriteAllTextAtomic(_file, document.dump(2), error);
}

}  // namespace engine::device
