/*
 * Drives the exit's door animation and enter trigger together on opening, and the door alone on
 * closing. An empty reference just skips its part. The animator's bool parameter holds the door
 * state, while _opened only tells Start that OpenDoor came first.
 */
#include "game/gameplay/elevator/ElevatorView.h"

#include "engine/anim/Animator.h"

namespace qf {

namespace {

constexpr const char* kOpen = "Open";

}  // namespace

void ElevatorView::DescribeFields(engine::scene::FieldList<ElevatorView>& fields) {
    fields.Add("_elevatorDoorAnimator", &ElevatorView::_elevatorDoorAnimator)
        .Add("_enterTrigger", &ElevatorView::_enterTrigger)
        .Add("_playerInsidePosition", &ElevatorView::_playerInsidePosition);
}

void ElevatorView::Start() {
    if (_opened) return;
    if (auto* trigger = _enterTrigger.Get()) trigger->SetActive(false);
}

void ElevatorView::OpenDoor() {
    _opened = true;
    if (auto* trigger = _enterTrigger.Get()) trigger->SetActive(true);
    if (auto* animator = _elevatorDoorAnimator.Get()) animator->SetBool(kOpen, true);
}

void ElevatorView::CloseDoor() {
    if (auto* animator = _elevatorDoorAnimator.Get()) animator->SetBool(kOpen, false);
}

// Without an animator this is false even after OpenDoor, because _opened is not consulted.
bool ElevatorView::IsOpen() const {
    const auto* animator = _elevatorDoorAnimator.Get();
    return animator && animator->GetBool(kOpen);
}

}  // namespace qf
