#pragma once

#include <string>
#include <typeindex>

namespace engine::di::detail {

struct Binding;

// Marks one object under construction for as long as it lives on the stack. The chain of
// scopes names what was being built in error messages and exposes cycles.
class BuildScope {
  public:
    // Throws ContainerError when the binding is already being built further up the chain.
    BuildScope(const Binding* binding, std::type_index type);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

    // The innermost type under construction; typeid(void) when nothing is being built.
    static std::type_index CurrentType();
    // " (while building Bar <- Baz)", innermost first; empty outside any construction.
    static std::string DescribeChain();

  private:
    const Binding* _binding;
    std::type_index _type;
    const BuildScope* _outer;
};

}  // namespace engine::di::detail
