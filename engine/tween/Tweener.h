#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenValueTraits.h"

namespace engine::tween {

// Drives one value of type T through a getter and a setter. The start value is read through
// the getter when the tween starts (after its delay), unless From fixed it.
template <class T>
class Tweener final : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Traits = TweenValueTraits<T>;

    // Prefer the factories of Tweens.h: a tween built here is driven by no manager.
    Tweener(Getter getter, Setter setter, T endValue, float duration)
        : _getter(std::move(getter)), _setter(std::move(setter)), _endArgument(std::move(endValue)) {
        SetDurationInternal(std::max(0.0f, duration));
    }

    // Starts from `value` instead of the value read at start; setImmediately writes it now,
    // so that nothing shows the old value during the delay.
    Tweener& From(T value, bool setImmediately = true) {
        _start = std::move(value);
        _hasFixedStart = true;
        if (setImmediately && _setter && !IsStarted()) _setter(_start);
        return *this;
    }

    // A punch swings around the start value towards start + punch and back, `vibrato` half
    // swings in all, shrinking to rest at the start; elasticity 0..1 scales the swings that go
    // back past the start.
    Tweener& AsPunch(int vibrato, float elasticity) {
        _punch = true;
        _vibrato = std::max(1, vibrato);
        _elasticity = std::clamp(elasticity, 0.0f, 1.0f);
        return *this;
    }

    const T& StartValue() const { return _start; }
    const T& EndValue() const { return _end; }

  protected:
    void Startup() override {
        if (!_hasFixedStart && _getter) _start = _getter();
        _end = _punch || !IsRelative() ? _endArgument : Traits::Offset(_start, _endArgument, 1);
        _change = Traits::Difference(_start, _end);
    }

    bool ApplyLoop(int loopIndex, float localTime, bool) override {
        const float duration = Duration();
        float progress = duration > 0 ? localTime / duration : 1;
        if (LoopIsMirrored(loopIndex)) progress = 1 - progress;
        if (!_setter) return true;
        if (_punch) {
            _setter(progress >= 1
                        ? _start
                        : Traits::Offset(_start, _endArgument, PunchShape(EasedProgress(progress))));
            return true;
        }
        if (GetLoopType() == LoopType::Incremental && loopIndex > 0) {
            const T from = Traits::Offset(_start, _change, static_cast<float>(loopIndex));
            const T to = Traits::Offset(_start, _change, static_cast<float>(loopIndex + 1));
            _setter(Blend(from, to, progress));
        } else {
            _setter(Blend(_start, _end, progress));
        }
        return true;
    }

    void ReleaseResources() override {
        Tween::ReleaseResources();
        _getter = nullptr;
        _setter = nullptr;
    }

  private:
    // The ends are written exactly, whatever rounding the curve has there.
    T Blend(const T& from, const T& to, float progress) const {
        if (progress <= 0) return from;
        if (progress >= 1) return to;
        return Traits::Lerp(from, to, EasedProgress(progress));
    }

    float PunchShape(float t) const {
        constexpr float kPi = 3.14159265358979323846f;
        const float swing = std::sin(t * static_cast<float>(_vibrato) * kPi) * (1 - t);
        return swing < 0 ? swing * _elasticity : swing;
    }

    Getter _getter;
    Setter _setter;
    T _endArgument;
    T _start{};
    T _end{};
    T _change{};
    bool _hasFixedStart = false;
    bool _punch = false;
    int _vibrato = 10;
    float _elasticity = 1;
};

template <class T>
using TweenerPtr = std::shared_ptr<Tweener<T>>;

}  // namespace engine::tween
