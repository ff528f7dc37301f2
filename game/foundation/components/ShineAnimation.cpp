/*
 * Creates three unlit materials, moves the shine position of two of them, and publishes all three
 * through a static record that the class-wide getters read. Awake has to run before LateUpdate,
 * which uses the shine materials without a null check. With a positive cycle length, Sweep
 * overwrites both progress values before they reach the materials; otherwise values set from
 * elsewhere pass through unchanged.
 */
#include "game/foundation/components/ShineAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/components/ShaderHash.h"

namespace qf {

namespace {

struct Published {
    std::shared_ptr<engine::render::Material> defaultSprite;
    std::shared_ptr<engine::render::Material> defaultShine;
    std::shared_ptr<engine::render::Material> infrequentShine;
};

// Holds null pointers until the first Awake. The getters return references into this record, so a
// reference kept by a caller follows a later Awake.
Published& Shared() {
    static Published published;
    return published;
}

// Share of a cycle the sweep takes.
constexpr float kSweepShare = 0.4f;

}  // namespace

void ShineAnimation::DescribeFields(engine::scene::FieldList<ShineAnimation>& fields) {
    fields.Add("_defaultShineProgress", &ShineAnimation::_defaultShineProgress)
        .Add("_infrequentShineProgress", &ShineAnimation::_infrequentShineProgress)
        .Add("_cycleSeconds", &ShineAnimation::_cycleSeconds);
}

const std::shared_ptr<engine::render::Material>& ShineAnimation::DefaultSprite() {
    return Shared().defaultSprite;
}
const std::shared_ptr<engine::render::Material>& ShineAnimation::DefaultShine() {
    return Shared().defaultShine;
}
const std::shared_ptr<engine::render::Material>& ShineAnimation::InfrequentShine() {
    return Shared().infrequentShine;
}

void ShineAnimation::Awake() {
    _defaultSprite = std::make_shared<engine::render::Material>(engine::render::ShaderKind::Unlit);
    _defaultShine = std::make_shared<engine::render::Material>(engine::render::ShaderKind::Unlit);
    _infrequentShine = std::make_shared<engine::render::Material>(engine::render::ShaderKind::Unlit);
    _defaultShine->SetFloat(ShaderHash::ShineLocation(), 0);
    _infrequentShine->SetFloat(ShaderHash::ShineLocation(), 0);
    Shared() = {_defaultSprite, _defaultShine, _infrequentShine};
}

// With _cycleSeconds 5 and _clock 11, cycles is 2.2, within is 0.2 and sweep is 0.2 / 0.4 = 0.5.
// The cycle index 2 gives 2 % 3 == 2, so the infrequent shine moves too.
void ShineAnimation::Sweep(float deltaTime) {
    _clock += deltaTime;
    const float cycles = _clock / _cycleSeconds;
    const float within = cycles - std::floor(cycles);
    const float sweep = within < kSweepShare ? within / kSweepShare : 0.0f;
    _defaultShineProgress = sweep;
    _infrequentShineProgress = static_cast<long long>(std::floor(cycles)) % 3 == 2 ? sweep : 0.0f;
}

void ShineAnimation::LateUpdate() {
    if (_cycleSeconds > 0) Sweep(Manager().Loop().UnscaledDeltaTime());
    _defaultShine->SetFloat(ShaderHash::ShineLocation(), _defaultShineProgress);
    _infrequentShine->SetFloat(ShaderHash::ShineLocation(), _infrequentShineProgress);
}

void ShineAnimation::OnDestroy() {
    // The null checks cover an instance whose Awake never ran. The shared record can keep the
    // materials alive after this component, so the highlight is put back to 0 instead of staying
    // in mid-sweep.
    if (_defaultShine) _defaultShine->SetFloat(ShaderHash::ShineLocation(), 0);
    if (_infrequentShine) _infrequentShine->SetFloat(ShaderHash::ShineLocation(), 0);
}

}  // namespace qf
