#pragma once

namespace qf {

// Shakes the gameplay camera on hits.
class IGameplayCameraPresenter {
  public:
    virtual ~IGameplayCameraPresenter() = default;

    // An enemy hit ignores the stealth flag.
    virtual void AddShake(bool isPlayer, bool stealthHit) = 0;
};

}  // namespace qf
