#pragma once

namespace engine::di {

class Container;

// Fills a container with bindings; a context runs its installers in the order they were added.
class IInstaller {
  public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine::di
