/*
 * Stores bindings and turns a requested contract into an object. ResolveRaw walks from the asked
 * container up through its parents, lets Select choose a binding in each, and hands the choice to
 * Produce, which gets the object from Materialize and adjusts its pointer to the contract.
 * Bindings live on the heap, because the contract index and the binders point at them. Single
 * instances are kept in their binding and also listed by the owning container in creation order,
 * which DropInstances follows backwards.
 */
#include "engine/di/Container.h"

#include <algorithm>

#include "engine/di/TypeName.h"

namespace engine::di {

namespace detail {

// Bit i of the mask stands for slot i, which is why callers limit arguments to 32. With three
// slots and a mask of binary 101, slot 1 is the one reported.
void BuildState::CheckAllUsed(std::type_index built) const {
    for (std::size_t i = 0; i < count; ++i) {
        if ((used & (1u << i)) == 0) {
            throw ContainerError("Unused argument of type " + TypeName(slots[i].type) + " for " +
                                 TypeName(built) + BuildScope::DescribeChain());
        }
    }
}

}  // namespace detail

Container::Container(Passkey, std::shared_ptr<Container> parent) : _parent(std::move(parent)) {}

// Objects go last made, first released, like a context's disposal.
Container::~Container() { DropInstances(); }

std::shared_ptr<Container> Container::Create() { return std::make_shared<Container>(Passkey{}, nullptr); }

// Copies a binding's set-up as it is now; edits made later through its binder do not reach the
// child. The copy keeps its origin, even when copied again into a grandchild, so ResolveAllRaw can
// match it to the original.
std::shared_ptr<Container> Container::CreateSubContainer() {
    auto child = std::make_shared<Container>(Passkey{}, shared_from_this());
    for (const auto& binding : _bindings) {
        if (!binding->copyIntoSubContainers) continue;
        auto copy = std::make_unique<detail::Binding>(*binding);
        // Objects built by constructor injection take their dependencies from the owner, and
        // single ones are tracked there, so the copy must belong to the child.
        copy->owner = child.get();
        copy->instance.reset();
        copy->hooks = {};
        child->_bindings.push_back(std::move(copy));
        child->Register(*child->_bindings.back());
    }
    return child;
}

// The upcasts stay null until the binder picks a target. The returned reference stays valid as
// more bindings are added, since only the owning pointers move.
detail::Binding& Container::AddBinding(std::vector<std::type_index> contracts) {
    auto binding = std::make_unique<detail::Binding>();
    binding->owner = this;
    binding->origin = binding.get();
    for (std::type_index contract : contracts) binding->contracts.push_back({contract, nullptr});
    _bindings.push_back(std::move(binding));
    Register(*_bindings.back());
    return *_bindings.back();
}

void Container::Register(detail::Binding& binding) {
    for (std::size_t i = 0; i < binding.contracts.size(); ++i) {
        auto& refs = _contracts[detail::TypeKey(binding.contracts[i].type)];
        // Listing a contract twice (an interface that is also the class) must not make it ambiguous.
        bool listed = std::any_of(refs.begin(), refs.end(),
                                  [&](const ContractRef& ref) { return ref.binding == &binding; });
        if (!listed) refs.push_back({&binding, i});
    }
}

// Returns null when no candidate applies, which sends ResolveRaw on to the parent. One matching
// conditional binding wins over any number of plain ones; two matching conditional ones, or two
// plain ones with no match, throw.
const Container::ContractRef* Container::Select(const std::vector<ContractRef>& candidates,
                                                const detail::TypeKey& contract) {
    // The common case of one unconditional binding needs no context and no counting.
    if (candidates.size() == 1 && !candidates.front().binding->condition) return &candidates.front();
    const InjectContext context{contract.type, detail::BuildScope::CurrentType(), *this};
    const ContractRef* plain = nullptr;
    const ContractRef* conditional = nullptr;
    int plainCount = 0;
    int conditionalCount = 0;
    for (const ContractRef& ref : candidates) {
        if (ref.binding->condition) {
            if (!ref.binding->condition(context)) continue;
            conditional = &ref;
            ++conditionalCount;
        } else {
            plain = &ref;
            ++plainCount;
        }
    }
    // A binding whose condition holds is more specific than an unconditional one.
    if (conditionalCount == 1) return conditional;
    if (conditionalCount == 0 && plainCount <= 1) return plain;
    throw ContainerError("Several bindings for " + TypeName(contract.type) +
                         detail::BuildScope::DescribeChain());
}

Container::Resolved Container::ResolveRaw(const detail::TypeKey& contract, bool required) {
    for (Container* container = this; container; container = container->_parent.get()) {
        auto found = container->_contracts.find(contract);
        if (found == container->_contracts.end()) continue;
        if (const ContractRef* ref = Select(found->second, contract)) {
            // Checks the container that holds the binding, not the one that was asked, so a live
            // child is refused too when the binding sits in a dropped parent.
            container->ThrowIfDropped(contract);
            return Produce(*ref->binding, ref->index);
        }
    }
    if (!required) return {};
    throw ContainerError("No binding for " + TypeName(contract.type) + detail::BuildScope::DescribeChain());
}

std::vector<Container::Resolved> Container::ResolveAllRaw(const detail::TypeKey& contract) {
    std::vector<Resolved> all;
    std::vector<const detail::Binding*> seenOrigins;
    const InjectContext context{contract.type, detail::BuildScope::CurrentType(), *this};
    for (Container* container = this; container; container = container->_parent.get()) {
        auto found = container->_contracts.find(contract);
        if (found == container->_contracts.end()) continue;
        // Only origins seen in nearer containers hide a binding, so the search stops at this mark.
        const std::size_t seenBefore = seenOrigins.size();
        for (const ContractRef& ref : found->second) {
            const detail::Binding& binding = *ref.binding;
            if (std::find(seenOrigins.begin(), seenOrigins.begin() + seenBefore, binding.origin) !=
                seenOrigins.begin() + seenBefore) {
                continue;
            }
            // Recorded before the condition is tested: a copy whose condition fails still hides
            // its original in the parent.
            seenOrigins.push_back(binding.origin);
            if (binding.condition && !binding.condition(context)) continue;
            container->ThrowIfDropped(contract);
            all.push_back(Produce(*ref.binding, ref.index));
        }
    }
    return all;
}

// The concrete type is typeid(void) for a binding that has no target yet.
std::vector<Container::BoundContract> Container::BoundContracts() const {
    std::vector<BoundContract> contracts;
    for (const auto& binding : _bindings) {
        for (const detail::Binding::Contract& contract : binding->contracts)
            contracts.push_back({contract.type, binding->concreteType});
    }
    return contracts;
}

// Looks only at the index, so true does not promise that Resolve succeeds: a condition may fail or
// a target may be missing.
bool Container::HasBindingRaw(const detail::TypeKey& contract) const {
    for (const Container* container = this; container; container = container->_parent.get()) {
        if (container->_contracts.count(contract)) return true;
    }
    return false;
}

Container::Resolved Container::Produce(detail::Binding& binding, std::size_t contractIndex) {
    std::shared_ptr<void> object = binding.instance ? binding.instance : Materialize(binding);
    void* pointer = binding.contracts[contractIndex].upcast(object.get());
    return {std::move(object), pointer};
}

std::shared_ptr<void> Container::Materialize(detail::Binding& binding) {
    if (binding.instance) return binding.instance;
    if (!binding.create) {
        throw ContainerError("The binding of " + TypeName(binding.contracts.front().type) +
                             " has no target: use To, ToSelf, FromInstance or FromMethod" +
                             detail::BuildScope::DescribeChain());
    }
    // Must exist before create runs. A single instance is stored only after create returns, so a
    // cycle would otherwise recurse without end.
    detail::BuildScope scope(&binding, binding.concreteType);
    // The container passed on is the one Resolve was called on, which may be a child of the owner.
    // If create throws, nothing is stored and the next resolution tries again.
    std::shared_ptr<void> object = binding.create(binding, *this);
    if (binding.scope == detail::Scope::Single) {
        binding.instance = object;
        binding.hooks = binding.hooksOf(object.get());
        // Tracked by the owner, so a parent's single object outlives the child that first asked
        // for it. Dependencies resolved during create are tracked earlier and hence released
        // later. Transient objects are not tracked; their callers alone keep them.
        binding.owner->Track(object, binding.hooks);
    }
    return object;
}

void Container::Track(std::shared_ptr<void> instance, detail::Hooks hooks) {
    _created.push_back({std::move(instance), hooks});
}

void Container::ThrowIfDropped(const detail::TypeKey& contract) const {
    if (_dropped) {
        throw ContainerError("Resolving " + TypeName(contract.type) + " from a disposed container" +
                             detail::BuildScope::DescribeChain());
    }
}

void Container::DropInstances() {
    // Set first, so a destructor running below cannot make this container build new instances.
    _dropped = true;
    for (auto& binding : _bindings) {
        // The list of created objects still holds each instance after this, which leaves the
        // release order to the loop at the end. A second call, such as the destructor's after a
        // context's disposal, finds nothing left to release.
        binding->instance.reset();
        binding->hooks = {};
    }
    while (!_created.empty()) _created.pop_back();
}

}  // namespace engine::di
