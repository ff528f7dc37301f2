/*
 * Links the constructions in progress on a thread into a list running through their stack frames,
 * newest first. A scope joins at construction and leaves at destruction, so scopes must nest
 * strictly. The error texts and the cycle check both walk that list outwards.
 */
#include "engine/di/BuildStack.h"

#include <algorithm>
#include <vector>

#include "engine/di/ContainerError.h"
#include "engine/di/TypeName.h"

namespace engine::di::detail {

namespace {
thread_local const BuildScope* t_innermost = nullptr;
}

BuildScope::BuildScope(const Binding* binding, std::type_index type)
    : _binding(binding), _type(type), _outer(t_innermost) {
    // Instantiate passes a null binding: its type still appears in the chain, but it takes no part
    // in cycle detection.
    if (binding) {
        for (const BuildScope* scope = _outer; scope; scope = scope->_outer) {
            if (scope->_binding != binding) continue;
            std::vector<std::string> names{TypeName(type)};
            for (const BuildScope* s = _outer; s != scope->_outer; s = s->_outer)
                names.push_back(TypeName(s->_type));
            std::reverse(names.begin(), names.end());
            std::string message = "Circular dependency: ";
            for (std::size_t i = 0; i < names.size(); ++i) message += (i ? " -> " : "") + names[i];
            throw ContainerError(message);
        }
    }
    // Linked last, because a throwing constructor gets no destructor call and would leave a
    // dangling head.
    t_innermost = this;
}

BuildScope::~BuildScope() { t_innermost = _outer; }

std::type_index BuildScope::CurrentType() {
    return t_innermost ? t_innermost->_type : std::type_index(typeid(void));
}

std::string BuildScope::DescribeChain() {
    if (!t_innermost) return {};
    std::string chain = " (while building ";
    for (const BuildScope* scope = t_innermost; scope; scope = scope->_outer) {
        chain += TypeName(scope->_type);
        if (scope->_outer) chain += " <- ";
    }
    return chain + ")";
}

}  // namespace engine::di::detail
