#pragma once

#include <exception>
#include <vector>

#include "engine/task/OperationCanceledException.h"
#include "engine/task/Task.h"

namespace engine::task {

namespace detail {

// A fault wins over a cancellation; among equals the earliest task in the list wins.
inline void KeepFirstError(std::exception_ptr& fault, std::exception_ptr& cancel) {
    try {
        throw;
    } catch (const OperationCanceledException&) {
        if (!cancel) cancel = std::current_exception();
    } catch (...) {
        if (!fault) fault = std::current_exception();
    }
}

}  // namespace detail

// Completes when every task has; then fails with the first fault, else the first cancellation.
inline Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr fault;
    std::exception_ptr cancel;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            detail::KeepFirstError(fault, cancel);
        }
    }
    if (fault) std::rethrow_exception(fault);
    if (cancel) std::rethrow_exception(cancel);
}

// The results in the order of the tasks.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr fault;
    std::exception_ptr cancel;
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& task : tasks) {
        try {
            T value = co_await std::move(task);
            results.push_back(std::move(value));
        } catch (...) {
            detail::KeepFirstError(fault, cancel);
        }
    }
    if (fault) std::rethrow_exception(fault);
    if (cancel) std::rethrow_exception(cancel);
    co_return results;
}

}  // namespace engine::task
