#pragma once

#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/task/Task.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/scopes/ITransientDisposer.h"
#include "game/foundation/scopes/TransientDisposer.h"
#include "game/foundation/statemachine/StateMapping.h"
#include "game/foundation/statemachine/StateName.h"

namespace qf {

template <class TState>
class StateDriver;

// A finite state machine whose behaviour lives in one driver per state. Transitions may take
// several frames (an asynchronous Exit, then an asynchronous Enter) and run one at a time, so two
// transitions never interleave their Exit and Enter calls. A request for another state made while
// one runs cancels the per-state scope's token, so the Enter or Exit under way ends at its next
// wait on that token (an Enter that waits until its own state ends would otherwise hold the
// machine for ever); then only the latest request is carried out: a state asked for meanwhile but
// not yet entered is skipped. A driver's Update and LateUpdate run every frame while its state is
// current, also during its Enter, but not while it exits. Everything a driver registers with the
// per-state scope ends after its Exit and before the next Enter. A failing Enter or Exit is
// logged and the machine goes on.
//
// Must be owned by a std::shared_ptr; drivers refer to it weakly.
template <class TState, class TDriver = StateDriver<TState>>
class StateMachine : public std::enable_shared_from_this<StateMachine<TState, TDriver>> {
  public:
    using Mapping = StateMapping<TState, TDriver>;
    using StateTable = std::map<TState, std::shared_ptr<Mapping>>;

    StateMachine(std::shared_ptr<IDispatcher> dispatcher, const std::shared_ptr<IDisposer>& disposer,
                 std::shared_ptr<ILogger> logger)
        : _dispatcher(Require(std::move(dispatcher), "dispatcher")),
          _stateDisposer(TransientDisposer::Create(Require(disposer, "disposer"))),
          _disposer(disposer),
          _logger(Require(std::move(logger), "logger")) {}

    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Takes the state table; the per-frame calls start with the first one.
    void Setup(StateTable states) {
        const bool first = !_states;
        _states = std::make_unique<StateTable>(std::move(states));
        if (!first) return;
        std::weak_ptr<StateMachine> weak = this->weak_from_this();
        if (weak.expired()) throw std::logic_error("A state machine must be owned by a std::shared_ptr");
        _disposer->Add(_dispatcher->OnUpdate()->Subscribe([weak](const engine::rx::Unit&) {
            if (auto self = weak.lock()) self->Tick(false);
        }));
        _disposer->Add(_dispatcher->OnLateUpdate()->Subscribe([weak](const engine::rx::Unit&) {
            if (auto self = weak.lock()) self->Tick(true);
        }));
        OnDisposal(*_disposer, [weak] {
            if (auto self = weak.lock()) self->_stopped = true;
        });
    }

    // Requests a transition and returns at once; with drivers that enter and exit at once the
    // transition has completed on return. Asking for the state already current (or already
    // being entered, while nothing else was asked for meanwhile) does nothing.
    void ChangeState(TState newState) {
        if (!_states) throw std::logic_error("States have not been configured");
        auto found = _states->find(newState);
        if (found == _states->end()) {
            throw std::invalid_argument("No state with the name " + StateName(newState) + " can be found");
        }
        const std::shared_ptr<Mapping>& mapping = found->second;
        if (_stopped) return;
        if (_transitioning) {
            // Once another request has cut the running Enter or Exit short, even the state being
            // entered has to be entered anew.
            if (mapping == _target && !_pending) return;
            _pending = mapping;
            // Set before cancelling: a routine ended by the token may resume inside this call.
            _stateDisposer->Cancel();
            return;
        }
        if (mapping == _current) return;
        Run(this->shared_from_this(), mapping).Forget();
    }

    // The current state; during an asynchronous Exit still the state being left.
    TState State() const {
        if (!_current) {
            throw std::logic_error(
                "State cannot be accessed before ChangeState() has been called at least once");
        }
        return _current->State();
    }

    // Cleared on every transition, after the old driver's Exit and before the new Enter.
    std::shared_ptr<IDisposer> StateDisposer() const { return _stateDisposer; }

  private:
    template <class P>
    static P Require(P pointer, const char* name) {
        if (!pointer) throw std::invalid_argument(name);
        return pointer;
    }

    void Tick(bool late) {
        if (!_current || _exiting) return;
        // The driver may change state from inside its tick; keep it alive for the call.
        std::shared_ptr<Mapping> current = _current;
        if (late) {
            current->Driver()->LateUpdate();
        } else {
            current->Driver()->Update();
        }
    }

    // Works through the requests one transition at a time; `self` keeps the machine alive
    // while a transition waits.
    static engine::task::Task<> Run(std::shared_ptr<StateMachine> self, std::shared_ptr<Mapping> next) {
        self->_transitioning = true;
        while (next && !self->_stopped) {
            self->_target = next;
            if (self->_current) {
                self->_exiting = true;
                auto exiting = self->Step(self->_current, false);
                co_await exiting;
                self->_exiting = false;
                if (self->_stopped) break;
                // Asked for while the old state exited: the state not yet entered is passed over.
                if (self->_pending) {
                    next = std::exchange(self->_pending, nullptr);
                    self->_target = next;
                }
            }
            self->_stateDisposer->Clear();
            self->_current = next;
            auto entering = self->Step(next, true);
            co_await entering;
            next = std::exchange(self->_pending, nullptr);
        }
        self->_transitioning = false;
        self->_target = nullptr;
        self->_pending = nullptr;
    }

    // Cancellation is how a scope ends a waiting driver: not worth a log line.
    engine::task::Task<> Step(std::shared_ptr<Mapping> mapping, bool enter) {
        const char* step = enter ? "Enter" : "Exit";
        try {
            auto running = enter ? mapping->Driver()->Enter() : mapping->Driver()->Exit();
            co_await running;
        } catch (const engine::task::OperationCanceledException&) {
        } catch (const std::exception& error) {
            _logger->Error(std::string(step) + " of state " + StateName(mapping->State()) + " failed",
                           DescribeException(error));
        } catch (...) {
            _logger->Error(std::string(step) + " of state " + StateName(mapping->State()) + " failed",
                           "unknown error");
        }
    }

    std::shared_ptr<IDispatcher> _dispatcher;
    std::shared_ptr<ITransientDisposer> _stateDisposer;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ILogger> _logger;
    std::unique_ptr<StateTable> _states;
    std::shared_ptr<Mapping> _current;
    // The state being entered by the running transition, and the latest request made meanwhile.
    std::shared_ptr<Mapping> _target;
    std::shared_ptr<Mapping> _pending;
    bool _transitioning = false;
    bool _exiting = false;
    // The owner scope has ended: no further transitions start.
    bool _stopped = false;
};

}  // namespace qf

#include "game/foundation/statemachine/StateDriver.h"
