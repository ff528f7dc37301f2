#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweener.h"

// Factories: each tween is registered with TweenManager::Current() and starts playing on its
// next Update. T is deduced from the end value only (write 1.0f, not 1, for a float tween).
namespace engine::tween {

template <class T>
TweenerPtr<T> To(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(const T&)>> setter, T endValue, float duration) {
    auto tween =
        std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), std::move(endValue), duration);
    TweenManager::Current().Add(tween);
    return tween;
}

// A tween of a value with no target: every update hands the value to `onValue`.
template <class T>
TweenerPtr<T> Value(T from, T to, float duration,
                    std::type_identity_t<std::function<void(const T&)>> onValue) {
    auto tween = std::make_shared<Tweener<T>>(nullptr, std::move(onValue), std::move(to), duration);
    tween->From(std::move(from), false);
    TweenManager::Current().Add(tween);
    return tween;
}

// Swings the target around its start value towards start + punch; see Tweener::AsPunch.
// Eases linearly unless told otherwise, as the swing already decays.
template <class T>
TweenerPtr<T> Punch(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(const T&)>> setter, T punch, float duration,
                    int vibrato = 10, float elasticity = 1) {
    auto tween =
        std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), std::move(punch), duration);
    tween->AsPunch(vibrato, elasticity);
    tween->SetEase(Ease::Linear);
    TweenManager::Current().Add(tween);
    return tween;
}

inline SequencePtr Sequence() {
    auto sequence = std::make_shared<TweenSequence>();
    TweenManager::Current().Add(sequence);
    return sequence;
}

// Runs `callback` after `delay` seconds, as a tween (so it can be killed, paused or awaited).
inline SequencePtr DelayedCall(float delay, TweenCallback callback) {
    auto sequence = Sequence();
    sequence->AppendInterval(delay).AppendCallback(std::move(callback));
    return sequence;
}

}  // namespace engine::tween
