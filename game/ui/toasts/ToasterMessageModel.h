/*
 * Passes toast requests straight to the current subscribers through one subject. No message is
 * stored, so a request made before anyone has subscribed is not shown later.
 */
#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "game/ui/toasts/IToasterMessageModel.h"

namespace qf {

class ToasterMessageModel final : public IToasterMessageModel, public engine::rx::IDisposable {
  public:
    using Interfaces = std::tuple<IToasterMessageModel, engine::rx::IDisposable>;

    engine::rx::Observable<ToasterMessageData> OnShow() const override { return _onShow; }
    void Show(const std::string& message, float secondsDuration) override {
        _onShow->OnNext({message, secondsDuration});
    }
    void Dispose() override { _onShow->Dispose(); }

  private:
    // Shared because OnShow hands out this same subject as the observable.
    std::shared_ptr<engine::rx::Subject<ToasterMessageData>> _onShow =
        std::make_shared<engine::rx::Subject<ToasterMessageData>>();
};

}  // namespace qf
