#pragma once

#include <string>

namespace qf {

// One paid impression, as the mediation service reports it.
struct AdRevenueDto {
    double Revenue = 0;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;

    bool operator==(const AdRevenueDto&) const = default;
};

}  // namespace qf
