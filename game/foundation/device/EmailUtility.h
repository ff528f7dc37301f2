#pragma once

#include <string>
#include <string_view>

namespace qf {

// Opens the device's mail composer on a prepared mail.
class EmailUtility {
  public:
    EmailUtility() = delete;

    // The address goes into the link as given; subject and body are escaped.
    static void SendEmail(std::string_view email, std::string_view subject, std::string_view body);
};

}  // namespace qf
