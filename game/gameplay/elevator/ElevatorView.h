#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine::anim {
class Animator;
}

namespace qf {

// The level's exit. Shut, its enter trigger is switched off; opening shows the trigger and slides
// the door open; closing slides the door back and leaves the trigger as it is. A car opened before
// it first updates stays open.
//
// Authored fields: "_elevatorDoorAnimator" (bool parameter "Open"), "_enterTrigger" (the object
// of the trigger tagged "Elevator"), "_playerInsidePosition".
class ElevatorView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ElevatorView>& fields);

    void OpenDoor();
    void CloseDoor();
    engine::scene::Transform* PlayerInsidePosition() const noexcept { return _playerInsidePosition.Get(); }
    engine::scene::GameObject* EnterTrigger() const noexcept { return _enterTrigger.Get(); }
    bool IsOpen() const;

  private:
    void Start() override;

    engine::scene::Handle<engine::anim::Animator> _elevatorDoorAnimator;
    engine::scene::Handle<engine::scene::GameObject> _enterTrigger;
    engine::scene::Handle<engine::scene::Transform> _playerInsidePosition;
    bool _opened = false;
};

}  // namespace qf
