#include "game/foundation/extensions/TweenUtilityExtensions.h"

#include <memory>

#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf::TweenUtilityExtensions {

glm::vec3 EasedValue(const glm::vec3& from, const glm::vec3& to, float lifetimePercentage,
                     engine::tween::Ease easeType) {
    const float eased = engine::tween::Evaluate(easeType, lifetimePercentage);
    return from + (to - from) * eased;
}

engine::tween::TweenPtr AddTo(engine::tween::TweenPtr tween, IDisposer& disposer) {
    // Weak: the scope must not keep a finished tween and its captures alive.
    std::weak_ptr<engine::tween::Tween> weak = tween;
    OnDisposal(disposer, [weak] {
        if (auto alive = weak.lock(); alive && alive->IsActive()) alive->Kill();
    });
    return tween;
}

}  // namespace qf::TweenUtilityExtensions
