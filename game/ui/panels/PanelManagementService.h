#pragma once

#include <memory>
#include <optional>
#include <tuple>
#include <typeindex>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/task/Task.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/ui/panels/IPanelManagementService.h"
#include "game/ui/panels/IPanelPresenter.h"

namespace qf {

// The app-wide panel registry, the list of open panels and the return stack.
//
// Where it is firmer than a plain registry:
// - a panel opened while already open is listed once, so one close clears AnyPanelsOpen;
// - a second presenter for a view type already registered is refused with an error, and the
//   first keeps the type;
// - OpenAndReturn only remembers the last opened panel while it is open and still registered;
// - a failing close inside the flows is reported and the flow goes on, and the return switch is
//   back on after every flow, however it ends.
class PanelManagementService : public IPanelManagementService,
                               public engine::di::IInitializable,
                               public std::enable_shared_from_this<PanelManagementService> {
  public:
    using Interfaces = std::tuple<IPanelManagementService, engine::di::IInitializable>;

    // `disposer` is the root scope: the event streams and AnyPanelsOpen end with it.
    PanelManagementService(std::shared_ptr<IDisposer> disposer, std::shared_ptr<ILogger> logger);

    // The bookkeeping subscriptions, first on each stream, so they run before later listeners.
    void Initialize() override;

    using IPanelManagementService::Close;
    using IPanelManagementService::CloseAllPanelsAndOpen;
    using IPanelManagementService::Open;
    using IPanelManagementService::OpenAndReturn;

    void Open(std::type_index viewType) override;
    void Close(std::type_index viewType) override;
    void OpenAndReturn(std::type_index viewType) override;
    void Register(IPanelPresenter& panelPresenter, IDisposer& disposer) override;
    const PanelEvents& OnBeforeClose() const override { return _onBeforeClose; }
    const PanelEvents& OnBeforeOpen() const override { return _onBeforeOpen; }
    const PanelEvents& OnClosed() const override { return _onClosed; }
    const PanelEvents& OnOpened() const override { return _onOpened; }
    engine::rx::ReadOnlyReactiveProperty<bool> AnyPanelsOpen() const override { return _anyPanelsOpenView; }
    void ClearPanelStack() override { _panelToReturnTo.clear(); }
    void CloseAllPanels() override;
    void CloseAllPanelsAndOpen(std::type_index viewType) override;

    // Reached through the disposal callback of Register.
    void DeRegister(IPanelPresenter& panelPresenter);

    // For tests and the debug tools.
    IPanelPresenter* Find(std::type_index viewType) const;
    const std::vector<std::type_index>& OpenPanels() const noexcept { return _openPanels; }
    const std::vector<std::type_index>& PanelStack() const noexcept { return _panelToReturnTo; }
    const std::optional<std::type_index>& LastOpenedPanel() const noexcept { return _lastOpenedPanel; }
    bool PanelToReturnEnabled() const noexcept { return _returnSuspensions == 0; }
    std::size_t RegisteredCount() const noexcept { return _panelPresenters.size(); }
    void SetLogsEnabled(bool enabled);

    // "PanelType: [ShopPanelView]".
    static std::string DescribePanelType(std::type_index viewType);

  private:
    struct Entry {
        std::type_index viewType;
        IPanelPresenter* presenter;
    };

    // Holds the return switch off for as long as it lives.
    class ReturnSuspension {
      public:
        explicit ReturnSuspension(PanelManagementService& service) : _service(service) {
            ++_service._returnSuspensions;
        }
        ~ReturnSuspension() { --_service._returnSuspensions; }
        ReturnSuspension(const ReturnSuspension&) = delete;
        ReturnSuspension& operator=(const ReturnSuspension&) = delete;

      private:
        PanelManagementService& _service;
    };

    engine::task::Task<> OpenAndReturnAsync(std::type_index viewType);
    engine::task::Task<> CloseAllPanelsAndOpenAsync(std::type_index viewType);

    void HandleOpened(std::type_index viewType);
    void HandleBeforeOpen(std::type_index viewType);
    void HandleClosed(std::type_index viewType);
    void DeRegister(IPanelPresenter& panelPresenter, std::type_index viewType);
    bool IsRegistered(const IPanelPresenter& panelPresenter) const;
    bool IsOpen(std::type_index viewType) const;
    void RemoveOpenPanel(std::type_index viewType);
    std::vector<IPanelPresenter*> Presenters() const;

    std::vector<Entry> _panelPresenters;
    std::vector<std::type_index> _openPanels;
    std::vector<std::type_index> _panelToReturnTo;
    std::optional<std::type_index> _lastOpenedPanel;
    // The return switch: on while no flow holds it off. A count, so overlapping flows cannot
    // switch it back on under each other.
    int _returnSuspensions = 0;
    bool _logsEnabled = false;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ILogger> _logger;
    PanelEvents _onBeforeOpen;
    PanelEvents _onOpened;
    PanelEvents _onBeforeClose;
    PanelEvents _onClosed;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _anyPanelsOpen;
    engine::rx::ReadOnlyReactiveProperty<bool> _anyPanelsOpenView;
};

}  // namespace qf
