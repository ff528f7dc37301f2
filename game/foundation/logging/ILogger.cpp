/*
 * Routes the error and exception helpers into the virtual Log that each logger implements, and
 * builds the text that describes an exception.
 */
#include "game/foundation/logging/ILogger.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace qf {

void ILogger::Error(std::string_view message, LogContext context) {
    Log(LogKind::Error, message, {}, context);
}

void ILogger::Error(std::string_view message, std::string_view description, LogContext context) {
    Log(LogKind::Error, message, description, context);
}

void ILogger::Exception(const std::exception& exception, LogContext context) {
    Log(LogKind::Exception, exception.what(), DescribeException(exception), context);
}

std::string DescribeException(const std::exception& exception) {
    // typeid on a reference to a polymorphic class gives the dynamic type, so a std::runtime_error
    // is named as such here.
    const char* mangled = typeid(exception).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string typeName = status == 0 && demangled != nullptr ? demangled : mangled;
    // __cxa_demangle allocates with malloc, so the buffer is released with free, after the name
    // was copied; free accepts null.
    std::free(demangled);
    return typeName + ": " + exception.what();
}

}  // namespace qf
