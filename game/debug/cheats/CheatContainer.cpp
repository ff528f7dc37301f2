/*
 * Connects a cheat container to the debug panel while its context lives: Initialize registers the
 * options and a change handler, and Dispose takes them out. Handlers sit in an immutable list
 * behind an atomic pointer, which adding and removing replace and OnPropertyChanged reads.
 */
#include "game/debug/cheats/CheatContainer.h"

#include <algorithm>

#include "engine/debugpanel/DebugPanel.h"

namespace qf {

void CheatContainer::Initialize() {
    std::shared_ptr<engine::debugpanel::DebugPanel> panel = engine::debugpanel::DebugPanel::Instance();
    if (!panel) return;
    // The options survive Dispose, so describing them again on a second Initialize would list them
    // twice.
    if (_members->Empty()) {
        CheatMembers members(*_members, CategoryName());
        DescribeMembers(members);
    }
    panel->AddContainer(_members);
    // Held weakly, so the handler does not keep the options alive and does nothing once they are
    // gone.
    std::weak_ptr<engine::debugpanel::OptionContainer> members = _members;
    _panelHandler = AddPropertyChangedHandler([members](const CheatContainer&, const std::string& name) {
        if (auto alive = members.lock()) alive->NotifyPropertyChanged(name);
    });
    // Options added later stay out of the panel: the container is registered only if it has any now.
    if (!_container->Empty()) {
        panel->AddContainer(_container);
        _containerRegistered = true;
    }
}

void CheatContainer::Dispose() {
    // Ids start at 1, so 0 means not subscribed. This precedes the panel check so that the handler
    // goes even if the panel no longer exists.
    if (_panelHandler != 0) RemovePropertyChangedHandler(std::exchange(_panelHandler, 0));
    std::shared_ptr<engine::debugpanel::DebugPanel> panel = engine::debugpanel::DebugPanel::Instance();
    if (!panel) return;
    if (std::exchange(_containerRegistered, false)) panel->RemoveContainer(_container);
    panel->RemoveContainer(_members);
}

CheatContainer::HandlerId CheatContainer::AddPropertyChangedHandler(PropertyChangedHandler handler) {
    const HandlerId id = _nextHandler++;
    std::shared_ptr<const HandlerList> current = _handlers.load();
    std::shared_ptr<const HandlerList> next;
    // A failed exchange loads the list another thread put in place, so the next pass copies that
    // one and loses no entry. The handler is copied, not moved, because a retry needs it again.
    do {
        auto copy = std::make_shared<HandlerList>(*current);
        copy->push_back({id, handler});
        next = std::move(copy);
    } while (!_handlers.compare_exchange_weak(current, next));
    return id;
}

void CheatContainer::RemovePropertyChangedHandler(HandlerId id) {
    std::shared_ptr<const HandlerList> current = _handlers.load();
    std::shared_ptr<const HandlerList> next;
    do {
        auto copy = std::make_shared<HandlerList>(*current);
        std::erase_if(*copy, [id](const Handler& entry) { return entry.id == id; });
        next = std::move(copy);
    } while (!_handlers.compare_exchange_weak(current, next));
}

// Walks one snapshot, so handlers may add or remove handlers meanwhile; one removed during the
// walk can still be called.
void CheatContainer::OnPropertyChanged(const std::string& propertyName) {
    std::shared_ptr<const HandlerList> handlers = _handlers.load();
    for (const Handler& entry : *handlers) entry.handler(*this, propertyName);
}

std::shared_ptr<engine::debugpanel::DebugOption> CheatContainer::AddMethod(std::string name,
                                                                           std::function<void()> callback,
                                                                           int sortPriority) {
    auto option = engine::debugpanel::DebugOption::Button(std::move(name), CategoryName(), sortPriority,
                                                          std::move(callback));
    _container->Add(option);
    return option;
}

}  // namespace qf
