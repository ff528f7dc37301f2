#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/debugpanel/DebugOption.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace engine::debugpanel {

// A set of options registered with the panel as one: options can come and go while it is
// registered. A value option's displayed value is read again when the container announces a
// change of that option's name.
class OptionContainer {
  public:
    void Add(std::shared_ptr<DebugOption> option);
    // False when the option is not in this container.
    bool Remove(const std::shared_ptr<DebugOption>& option);
    void Clear();

    const std::vector<std::shared_ptr<DebugOption>>& Options() const noexcept { return _options; }
    bool Empty() const noexcept { return _options.empty(); }
    // Bumped at every add and remove.
    std::uint64_t Version() const noexcept { return _version; }

    // Tells the panel that the value behind the option of this name changed.
    void NotifyPropertyChanged(const std::string& name) { _propertyChanged->OnNext(name); }
    rx::Observable<std::string> OnPropertyChanged() const { return _propertyChanged; }

  private:
    std::vector<std::shared_ptr<DebugOption>> _options;
    std::uint64_t _version = 0;
    std::shared_ptr<rx::Subject<std::string>> _propertyChanged = std::make_shared<rx::Subject<std::string>>();
};

}  // namespace engine::debugpanel
