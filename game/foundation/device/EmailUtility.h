#pragma once

#include <string>
#include <string_view>

namespace qf {

// Opens the device's mail composer on a prepared mail.
class EmailUtility {
  public:
    EmailUtility() = delete;

    // Subject and body are escaped; so is whatever in the address could start another header.
    static void SendEmail(std::string_view email, std::string_view subject, std::string_view body);
};

}  // namespace qf
