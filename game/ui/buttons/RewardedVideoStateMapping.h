#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/ads/VideoAdState.h"

namespace qf {

// One entry of an ad button's state table: the object shown while the ad is in that state.
//
// Authored fields: "StateObject" (none: this component's own object), "VideoAdState".
class RewardedVideoStateMapping : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<RewardedVideoStateMapping>& fields) {
        fields.Add("StateObject", &RewardedVideoStateMapping::_stateObject)
            .Add("VideoAdState", &RewardedVideoStateMapping::_videoAdState);
    }

    engine::scene::GameObject& StateObject() const {
        engine::scene::GameObject* object = _stateObject.Get();
        return object ? *object : GetGameObject();
    }
    void SetStateObject(engine::scene::GameObject* object) { _stateObject = object; }
    qf::VideoAdState VideoAdState() const noexcept { return _videoAdState; }
    void SetVideoAdState(qf::VideoAdState state) noexcept { _videoAdState = state; }

  private:
    engine::scene::Handle<engine::scene::GameObject> _stateObject;
    qf::VideoAdState _videoAdState = qf::VideoAdState::Available;
};

}  // namespace qf
