/*
 * Keeps the registry of panel presenters by view type and tracks which panels are open. Open and
 * Close forward to the presenter; the open list, the last opened panel and the any-open flag are
 * updated from the events presenters raise, once Initialize has connected the streams to the
 * handlers. OpenAndReturn closes the last opened panel and pushes its type on a return stack, and
 * a later closed event pops that stack and reopens it. The awaited operations hold a
 * ReturnSuspension across their closes, so these do not set off a return.
 */
#include "game/ui/panels/PanelManagementService.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/di/TypeName.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/task/UnobservedError.h"
#include "game/foundation/logging/Logger.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

namespace {

constexpr const char* kTag = "PanelManagementService";

}  // namespace

PanelManagementService::PanelManagementService(std::shared_ptr<IDisposer> disposer,
                                               std::shared_ptr<ILogger> logger)
    : _disposer(std::move(disposer)),
      _onBeforeOpen(std::make_shared<engine::rx::Subject<std::type_index>>()),
      _onOpened(std::make_shared<engine::rx::Subject<std::type_index>>()),
      _onBeforeClose(std::make_shared<engine::rx::Subject<std::type_index>>()),
      _onClosed(std::make_shared<engine::rx::Subject<std::type_index>>()),
      _anyPanelsOpen(std::make_shared<engine::rx::ReactiveProperty<bool>>(false)),
      _anyPanelsOpenView(engine::rx::ToReadOnly(_anyPanelsOpen)) {
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!logger) throw std::invalid_argument("logger");
    _logger = logger->SetTag(kTag);
    _logger->SetIsEnabled(_logsEnabled);
    _openPanels.reserve(8);
    _panelToReturnTo.reserve(8);
}

// Call once: a second call would subscribe the handlers twice, and one closed event could then pop
// two return entries. Until it runs, opening a panel leaves the open list and the flag unchanged.
void PanelManagementService::Initialize() {
    // The streams are the service's own, so the handlers cannot outlive it.
    AddTo(_onOpened->Subscribe([this](const std::type_index& viewType) { HandleOpened(viewType); }),
          *_disposer);
    AddTo(_onBeforeOpen->Subscribe([this](const std::type_index& viewType) { HandleBeforeOpen(viewType); }),
          *_disposer);
    AddTo(_onClosed->Subscribe([this](const std::type_index& viewType) { HandleClosed(viewType); }),
          *_disposer);
    _disposer->Add(_onBeforeOpen);
    _disposer->Add(_onOpened);
    _disposer->Add(_onBeforeClose);
    _disposer->Add(_onClosed);
    _disposer->Add(_anyPanelsOpen);
}

void PanelManagementService::SetLogsEnabled(bool enabled) {
    _logsEnabled = enabled;
    _logger->SetIsEnabled(enabled);
}

// Keeps what follows the last "::", so qf::SomeView becomes PanelType: [SomeView]; a name without
// "::" is used whole.
std::string PanelManagementService::DescribePanelType(std::type_index viewType) {
    std::string name = engine::di::TypeName(viewType);
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return "PanelType: [" + name + "]";
}

IPanelPresenter* PanelManagementService::Find(std::type_index viewType) const {
    for (const Entry& entry : _panelPresenters) {
        if (entry.viewType == viewType) return entry.presenter;
    }
    return nullptr;
}

bool PanelManagementService::IsRegistered(const IPanelPresenter& panelPresenter) const {
    return std::any_of(_panelPresenters.begin(), _panelPresenters.end(),
                       [&panelPresenter](const Entry& entry) { return entry.presenter == &panelPresenter; });
}

bool PanelManagementService::IsOpen(std::type_index viewType) const {
    return std::find(_openPanels.begin(), _openPanels.end(), viewType) != _openPanels.end();
}

// A snapshot, because closing a panel can end its scope and erase entries from the registry while
// a caller is still looping.
std::vector<IPanelPresenter*> PanelManagementService::Presenters() const {
    std::vector<IPanelPresenter*> presenters;
    presenters.reserve(_panelPresenters.size());
    for (const Entry& entry : _panelPresenters) presenters.push_back(entry.presenter);
    return presenters;
}

void PanelManagementService::Open(std::type_index viewType) {
    if (IPanelPresenter* presenter = Find(viewType)) presenter->Open();
}

void PanelManagementService::Close(std::type_index viewType) {
    if (IPanelPresenter* presenter = Find(viewType)) presenter->Close();
}

void PanelManagementService::Register(IPanelPresenter& panelPresenter, IDisposer& disposer) {
    const std::type_index viewType = panelPresenter.ViewType();
    // A refused call attaches nothing to the disposer, so that scope's end cannot remove the
    // registration already there.
    if (IsRegistered(panelPresenter)) {
        _logger->Error("Trying to Add an already registered panel", DescribePanelType(viewType));
        return;
    }
    if (Find(viewType)) {
        // A composition mistake, so it is reported whether or not the service logs.
        Logger::Error("Trying to Add a second panel presenter for the same view type",
                      DescribePanelType(viewType), kTag);
        return;
    }
    _panelPresenters.push_back({viewType, &panelPresenter});
    // After adding: a scope that has already ended runs the callback at once, and then the
    // presenter must be gone again, not left behind. A scope that outlives the service finds it
    // gone and does nothing; the presenter is only compared, never called, as it may be gone too.
    OnDisposal(disposer, [weak = weak_from_this(), self = this, shared = !weak_from_this().expired(),
                          presenter = &panelPresenter, viewType] {
        // An expired weak pointer can mean that the service is gone or that no shared_ptr ever
        // owned it. The flag taken at registration tells these apart; in the second case the raw
        // pointer is used, so the service must outlive the disposer.
        if (shared && weak.expired()) return;
        self->DeRegister(*presenter, viewType);
    });
}

void PanelManagementService::DeRegister(IPanelPresenter& panelPresenter) {
    DeRegister(panelPresenter, panelPresenter.ViewType());
}

void PanelManagementService::DeRegister(IPanelPresenter& panelPresenter, std::type_index viewType) {
    // The open entry goes too, so a panel whose scope ends while it is open does not keep the flag
    // true. HandleClosed is not called on this path, so nothing is reopened by it.
    RemoveOpenPanel(viewType);
    const auto it =
        std::find_if(_panelPresenters.begin(), _panelPresenters.end(),
                     [&panelPresenter](const Entry& entry) { return entry.presenter == &panelPresenter; });
    if (it == _panelPresenters.end()) {
        _logger->Error("Can't de-register panel", DescribePanelType(viewType));
        return;
    }
    _panelPresenters.erase(it);
}

void PanelManagementService::RemoveOpenPanel(std::type_index viewType) {
    if (const auto it = std::find(_openPanels.begin(), _openPanels.end(), viewType); it != _openPanels.end())
        _openPanels.erase(it);
    _anyPanelsOpen->Set(!_openPanels.empty());
}

// Kept after the panel closes, so readers must also check IsOpen.
void PanelManagementService::HandleOpened(std::type_index viewType) { _lastOpenedPanel = viewType; }

void PanelManagementService::HandleBeforeOpen(std::type_index viewType) {
    // Listed on the before-open event rather than the opened one, so the flag is already true
    // while the panel animates in.
    if (!IsOpen(viewType)) _openPanels.push_back(viewType);
    _anyPanelsOpen->Set(!_openPanels.empty());
}

void PanelManagementService::HandleClosed(std::type_index viewType) {
    RemoveOpenPanel(viewType);
    if (_panelToReturnTo.empty() || !PanelToReturnEnabled()) return;
    // Popped before Open, since opening can raise events that come back into these handlers. If
    // the presenter has left the registry, the entry is used up and nothing opens.
    const std::type_index returnTo = _panelToReturnTo.back();
    _panelToReturnTo.pop_back();
    if (IPanelPresenter* presenter = Find(returnTo)) presenter->Open();
}

void PanelManagementService::OpenAndReturn(std::type_index viewType) {
    OpenAndReturnAsync(viewType).Forget();
}

engine::task::Task<> PanelManagementService::OpenAndReturnAsync(std::type_index viewType) {
    // Holds the service across the awaits if a shared_ptr owns it; lock() gives null instead of
    // throwing if none does. Declared before the suspension, it is released after the suspension
    // has ended.
    const std::shared_ptr<PanelManagementService> keepAlive = weak_from_this().lock();
    ReturnSuspension suspension(*this);
    // With A open, a request for B closes A, stores A and opens B; when B closes, A is reopened.
    // If nothing was opened before, or the last panel is B itself or already closed, B opens with
    // nothing stored.
    if (!_lastOpenedPanel) {
        _logger->Error("No open panels to return to.");
    } else if (const std::type_index last = *_lastOpenedPanel; last != viewType && IsOpen(last)) {
        if (IPanelPresenter* presenter = Find(last)) {
            bool closed = false;
            try {
                auto closing = presenter->CloseAsync();
                co_await closing;
                closed = true;
            } catch (...) {
                engine::task::ReportUnobservedError(std::current_exception());
            }
            // Stored only after the close has succeeded, as a panel whose close threw may still be
            // showing. The requested panel opens either way.
            if (closed) _panelToReturnTo.push_back(last);
        }
    }
    Open(viewType);
}

void PanelManagementService::CloseAllPanelsAndOpen(std::type_index viewType) {
    CloseAllPanelsAndOpenAsync(viewType).Forget();
}

engine::task::Task<> PanelManagementService::CloseAllPanelsAndOpenAsync(std::type_index viewType) {
    const std::shared_ptr<PanelManagementService> keepAlive = weak_from_this().lock();
    ReturnSuspension suspension(*this);
    for (IPanelPresenter* presenter : Presenters()) {
        // One that left the registry while an earlier one closed is skipped.
        if (!IsRegistered(*presenter)) continue;
        // Caught per presenter, so one failing close stops neither the others nor the final Open.
        try {
            auto closing = presenter->CloseAsync();
            co_await closing;
        } catch (...) {
            engine::task::ReportUnobservedError(std::current_exception());
        }
    }
    Open(viewType);
}

void PanelManagementService::CloseAllPanels() {
    ReturnSuspension suspension(*this);
    // Calls Close in registration order without awaiting it; the registry check skips presenters
    // removed by an earlier close.
    for (IPanelPresenter* presenter : Presenters()) {
        if (IsRegistered(*presenter)) presenter->Close();
    }
}

}  // namespace qf
