/*
 * Names the remote configuration enums and reads a stored JSON value as an integer or as text.
 * Conversions report an unsuitable value through nullopt rather than by throwing.
 */
#include "engine/services/IRemoteConfig.h"

#include <charconv>
#include <limits>

namespace engine::services {

const char* ToString(FetchStatus status) {
    switch (status) {
        case FetchStatus::Success:
            return "Success";
        case FetchStatus::Failure:
            return "Failure";
        case FetchStatus::Pending:
            return "Pending";
    }
    return "Pending";
}

const char* ToString(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid:
            return "Invalid";
        case FetchFailureReason::Throttled:
            return "Throttled";
        case FetchFailureReason::Error:
            return "Error";
    }
    return "Invalid";
}

const char* ToString(ValueSource source) {
    switch (source) {
        case ValueSource::StaticValue:
            return "StaticValue";
        case ValueSource::DefaultValue:
            return "DefaultValue";
        case ValueSource::RemoteValue:
            return "RemoteValue";
    }
    return "StaticValue";
}

std::optional<std::int64_t> RemoteConfigValue::LongValue() const {
    if (_value.is_number_integer()) {
        // The library counts unsigned numbers as integers too, so they are range-checked before
        // the cast: 9223372036854775807 passes, while 9223372036854775808 gives nullopt instead of
        // turning negative.
        if (_value.is_number_unsigned()) {
            const auto value = _value.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
            return static_cast<std::int64_t>(value);
        }
        return _value.get<std::int64_t>();
    }
    if (_value.is_string()) {
        const auto& text = _value.get_ref<const std::string&>();
        std::int64_t value = 0;
        const char* first = text.data();
        const char* last = first + text.size();
        // from_chars accepts a minus but no plus, so a leading plus is skipped by hand. The second
        // check rejects "+-5", which would otherwise read as -5.
        if (first != last && *first == '+') {
            ++first;
            if (first != last && *first == '-') return std::nullopt;
        }
        auto [end, error] = std::from_chars(first, last, value);
        // The whole text must be consumed: "42" gives 42, but "42x" and "4.2" stop early and fall
        // through to nullopt, as does a number too large for 64 bits.
        if (error == std::errc() && end == last && first != last) return value;
    }
    return std::nullopt;
}

std::string RemoteConfigValue::StringValue() const {
    if (_value.is_null()) return {};
    if (_value.is_string()) return _value.get<std::string>();
    // Other kinds come back as compact JSON, for example true as "true"; strings are handled above
    // because dump would put quotes around them.
    return _value.dump();
}

}  // namespace engine::services
