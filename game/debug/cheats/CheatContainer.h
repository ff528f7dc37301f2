#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/debugpanel/DebugOption.h"
#include "engine/debugpanel/OptionContainer.h"
#include "engine/di/Lifecycle.h"
#include "engine/rx/Disposable.h"

namespace qf {

class CheatContainer;

// The members a cheat container shows in the debug options panel under its category, as fields
// and methods of the container: what the panel lists when the container registers itself.
class CheatMembers {
  public:
    // The panel's order for members without a sort mark: declaration order, before marked ones.
    static constexpr int NoSortMark = 0;

    CheatMembers(engine::debugpanel::OptionContainer& target, std::string category)
        : _target(target), _category(std::move(category)) {}

    void Method(std::string name, std::function<void()> callback, int sortPriority = NoSortMark) {
        _target.Add(engine::debugpanel::DebugOption::Button(std::move(name), _category, sortPriority,
                                                            std::move(callback)));
    }
    // A null setter makes the value read only.
    template <class T>
    void Property(std::string name, std::function<T()> getter, std::function<void(T)> setter,
                  int sortPriority = NoSortMark) {
        _target.Add(engine::debugpanel::DebugOption::Property<T>(std::move(name), _category, sortPriority,
                                                                 std::move(getter), std::move(setter)));
    }
    // A method without a category mark, listed in the panel's default category.
    void UncategorisedMethod(std::string name, std::function<void()> callback,
                             int sortPriority = NoSortMark) {
        _target.Add(
            engine::debugpanel::DebugOption::Button(std::move(name), "", sortPriority, std::move(callback)));
    }

  private:
    engine::debugpanel::OptionContainer& _target;
    std::string _category;
};

// Base of the debug options containers of development builds. A container lives with the context
// that binds it: it registers its members with the panel when the context starts and its dynamic
// options too when it has any by then, and takes both out again when the context ends.
class CheatContainer : public engine::di::IInitializable, public engine::rx::IDisposable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable, engine::rx::IDisposable>;
    using PropertyChangedHandler =
        std::function<void(const CheatContainer& sender, const std::string& propertyName)>;
    using HandlerId = std::uint64_t;

    CheatContainer() = default;
    ~CheatContainer() override = default;
    CheatContainer(const CheatContainer&) = delete;
    CheatContainer& operator=(const CheatContainer&) = delete;

    void Initialize() override;
    void Dispose() override;

    // Safe from any thread: the handler list is swapped whole.
    HandlerId AddPropertyChangedHandler(PropertyChangedHandler handler);
    void RemovePropertyChangedHandler(HandlerId id);

    virtual std::string CategoryName() const = 0;

    // The dynamic options, built at run time.
    const std::shared_ptr<engine::debugpanel::OptionContainer>& Container() const noexcept {
        return _container;
    }
    // The container's own members; filled when it registers.
    const std::shared_ptr<engine::debugpanel::OptionContainer>& Members() const noexcept { return _members; }

  protected:
    std::shared_ptr<engine::debugpanel::DebugOption> AddMethod(std::string name,
                                                               std::function<void()> callback,
                                                               int sortPriority);
    template <class T>
    std::shared_ptr<engine::debugpanel::DebugOption> AddProperty(std::string name, std::function<T()> getter,
                                                                 std::function<void(T)> setter,
                                                                 int sortPriority) {
        auto option = engine::debugpanel::DebugOption::Property<T>(
            std::move(name), CategoryName(), sortPriority, std::move(getter), std::move(setter));
        _container->Add(option);
        return option;
    }

    // The panel reads that member's value again.
    void OnPropertyChanged(const std::string& propertyName);

    // Lists the members the panel shows; called once, at registration.
    virtual void DescribeMembers(CheatMembers& members) = 0;

  private:
    struct Handler {
        HandlerId id;
        PropertyChangedHandler handler;
    };
    using HandlerList = std::vector<Handler>;

    std::shared_ptr<engine::debugpanel::OptionContainer> _container =
        std::make_shared<engine::debugpanel::OptionContainer>();
    std::shared_ptr<engine::debugpanel::OptionContainer> _members =
        std::make_shared<engine::debugpanel::OptionContainer>();
    std::atomic<std::shared_ptr<const HandlerList>> _handlers{std::make_shared<const HandlerList>()};
    std::atomic<HandlerId> _nextHandler{1};
    HandlerId _panelHandler = 0;
    bool _containerRegistered = false;
};

}  // namespace qf
