#include "engine/task/UnobservedError.h"

#include <iostream>
#include <utility>

namespace engine::task {

namespace {

void PrintToStderr(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::cerr << "Unobserved error: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "Unobserved error of unknown type\n";
    }
}

std::function<void(std::exception_ptr)>& Handler() {
    static std::function<void(std::exception_ptr)> handler = PrintToStderr;
    return handler;
}

}  // namespace

void SetUnobservedErrorHandler(std::function<void(std::exception_ptr)> handler) {
    Handler() = handler ? std::move(handler) : PrintToStderr;
}

void ReportUnobservedError(std::exception_ptr error) noexcept {
    if (!error) return;
    try {
        // A copy, so a handler that replaces itself does not destroy the function it runs in.
        auto handler = Handler();
        handler(error);
    } catch (...) {
    }
}

}  // namespace engine::task
