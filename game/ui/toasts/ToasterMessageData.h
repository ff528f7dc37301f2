#pragma once

#include <string>

namespace qf {

// One toast request.
struct ToasterMessageData {
    std::string Message;
    float SecondsDuration = 0;
};

}  // namespace qf
