#pragma once

#include <string>

namespace qf {

class IUserInfoService {
  public:
    virtual ~IUserInfoService() = default;

    // "<savegame id> / <backend user id>"; either side is empty while unset.
    virtual std::string GetUserId() const = 0;
};

}  // namespace qf
