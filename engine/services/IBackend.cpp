/*
 * Converts dependency statuses to their names and back through one table, so both directions agree
 * on the spelling.
 */
#include "engine/services/IBackend.h"

#include <array>
#include <utility>

namespace engine::services {

namespace {

// The size is fixed at 8: a new status needs its own row and a larger count, or it prints as the
// fallback and cannot be parsed.
constexpr std::array<std::pair<DependencyStatus, const char*>, 8> StatusNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

}  // namespace

const char* ToString(DependencyStatus status) {
    for (const auto& [value, name] : StatusNames) {
        if (value == status) return name;
    }
    return "UnavailableOther";
}

// The match is exact and case-sensitive: "Available" parses, "available" gives nullopt.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (const auto& [value, text] : StatusNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

}  // namespace engine::services
