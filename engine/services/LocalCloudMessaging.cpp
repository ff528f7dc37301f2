#include "engine/services/LocalCloudMessaging.h"

#include <stdexcept>
#include <utility>

#include "engine/device/AtomicFile.h"
#include "engine/device/Console.h"
#include "engine/device/SecureRandom.h"
#include "engine/services/StandInScript.h"

namespace engine::services {

namespace {

bool IsTokenText(const std::string& text) {
    if (text.empty() || text.size() > 256) return false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) return false;
    }
    return true;
}

}  // namespace

LocalCloudMessaging::LocalCloudMessaging(std::shared_ptr<IJournal> calls,
                                         std::optional<std::filesystem::path> folder,
                                         std::string scriptedToken, int latencyFrames)
    : _calls(std::move(calls)), _folder(std::move(folder)) {
    if (!_calls) throw std::invalid_argument("calls");
    _state->latencyFrames = latencyFrames;
    if (!scriptedToken.empty()) {
        _state->token = std::move(scriptedToken);
        return;
    }
    if (_folder) {
        const auto file = *_folder / TokenFileName;
        if (auto text = device::AtomicFile::ReadAllText(file); text && IsTokenText(*text)) {
            _state->token = *text;
            return;
        }
    }
    _state->token = NewToken();
}

std::string LocalCloudMessaging::NewToken() const {
    std::string token = "local-" + device::RandomHexString(16);
    if (_folder) {
        std::string error;
        if (!device::AtomicFile::WriteAllTextAtomic(*_folder / TokenFileName, token, &error))
            device::Console::Error("The messaging token could not be kept: " + error);
    }
    return token;
}

rx::DisposablePtr LocalCloudMessaging::SubscribeTokenReceived(TokenHandler handler) {
    const int id = _state->nextId++;
    _state->tokenHandlers[id] = std::move(handler);
    _calls->Record("Messaging.SubscribeTokenReceived");
    DeliverToken(id);
    return rx::Disposable::Create([weak = std::weak_ptr(_state), id] {
        if (auto state = weak.lock()) state->tokenHandlers.erase(id);
    });
}

rx::DisposablePtr LocalCloudMessaging::SubscribeMessageReceived(MessageHandler handler) {
    const int id = _state->nextId++;
    _state->messageHandlers[id] = std::move(handler);
    _calls->Record("Messaging.SubscribeMessageReceived");
    return rx::Disposable::Create([weak = std::weak_ptr(_state), id] {
        if (auto state = weak.lock()) state->messageHandlers.erase(id);
    });
}

void LocalCloudMessaging::RefreshToken() {
    _state->token = NewToken();
    // The token itself stays out of the journal: it addresses this device.
    _calls->Record("Messaging.TokenRefreshed");
    for (const auto& [id, handler] : _state->tokenHandlers) DeliverToken(id);
}

void LocalCloudMessaging::Deliver(const CloudMessage& message) {
    AfterFrames(_state->latencyFrames, [weak = std::weak_ptr(_state), message] {
        auto state = weak.lock();
        if (!state) return;
        const auto handlers = state->messageHandlers;
        for (const auto& [id, handler] : handlers) handler(message);
    });
}

void LocalCloudMessaging::DeliverToken(int handlerId) {
    AfterFrames(_state->latencyFrames, [weak = std::weak_ptr(_state), handlerId, token = _state->token] {
        auto state = weak.lock();
        if (!state) return;
        const auto handler = state->tokenHandlers.find(handlerId);
        if (handler != state->tokenHandlers.end()) handler->second(token);
    });
}

}  // namespace engine::services
