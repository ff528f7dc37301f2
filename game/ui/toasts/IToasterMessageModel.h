#pragma once

#include <string>

#include "engine/rx/Observable.h"
#include "game/ui/toasts/ToasterMessageData.h"

namespace qf {

// Where any code asks for a toast; one presenter shows them, the newest replacing the one on
// screen at once.
class IToasterMessageModel {
  public:
    virtual ~IToasterMessageModel() = default;

    virtual engine::rx::Observable<ToasterMessageData> OnShow() const = 0;
    virtual void Show(const std::string& message, float secondsDuration) = 0;
};

}  // namespace qf
