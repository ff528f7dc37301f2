#pragma once

#include <memory>
#include <typeindex>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace qf {

class IDisposer;
class IPanelPresenter;

// Opens and closes panels by the type of their view, so callers need not hold the presenter.
// A type without a registered presenter is ignored, silently.
class IPanelManagementService {
  public:
    using PanelEvents = std::shared_ptr<engine::rx::Subject<std::type_index>>;

    virtual ~IPanelManagementService() = default;

    virtual void Open(std::type_index viewType) = 0;
    virtual void Close(std::type_index viewType) = 0;
    // Closes the panel opened last, opens this one, and reopens the first when this one closes.
    virtual void OpenAndReturn(std::type_index viewType) = 0;
    // The presenter stays registered until `disposer` ends.
    virtual void Register(IPanelPresenter& panelPresenter, IDisposer& disposer) = 0;
    // Anyone may listen; only presenters raise them.
    virtual const PanelEvents& OnBeforeClose() const = 0;
    virtual const PanelEvents& OnBeforeOpen() const = 0;
    virtual const PanelEvents& OnClosed() const = 0;
    virtual const PanelEvents& OnOpened() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> AnyPanelsOpen() const = 0;
    virtual void ClearPanelStack() = 0;
    virtual void CloseAllPanels() = 0;
    // Closes every panel, one after the other, then opens this one.
    virtual void CloseAllPanelsAndOpen(std::type_index viewType) = 0;

    template <class TView>
    void Open() {
        Open(std::type_index(typeid(TView)));
    }
    template <class TView>
    void Close() {
        Close(std::type_index(typeid(TView)));
    }
    template <class TView>
    void OpenAndReturn() {
        OpenAndReturn(std::type_index(typeid(TView)));
    }
    template <class TView>
    void CloseAllPanelsAndOpen() {
        CloseAllPanelsAndOpen(std::type_index(typeid(TView)));
    }
};

}  // namespace qf
