#include "game/foundation/probes/FPSProvider.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace qf {

namespace {

// Halves go to the even neighbour whatever the floating-point environment says.
int RoundHalfToEven(double value) {
    if (!(value < static_cast<double>(INT_MAX))) return INT_MAX;
    if (!(value > static_cast<double>(INT_MIN))) return INT_MIN;
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<int>(whole);
}

}  // namespace

FPSProvider::FPSProvider(std::shared_ptr<ITimeProvider> timeProvider, std::shared_ptr<IDisposer> disposer)
    : _timeProvider(std::move(timeProvider)), _disposer(std::move(disposer)) {
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
    if (!_disposer) throw std::invalid_argument("disposer");
    _samples->fill(0);
}

void FPSProvider::Initialize() {
    _disposer->Add(_timeProvider->OnUpdate()->Subscribe([this](const TimeData& time) { OnTick(time); }));
}

void FPSProvider::OnTick(const TimeData& time) {
    // A delta of 0 or less has no rate. A tick without unscaled time is not play: it is the resume
    // tick, whose real delta is the whole time away, or a frame run in the background.
    if (!(time.RealDeltaTime > 0.0f) || !(time.UnscaledDeltaTime > 0.0f)) return;
    const int fps = RoundHalfToEven(1.0 / static_cast<double>(time.RealDeltaTime));
    (*_samples)[static_cast<std::size_t>(_index)] = fps;
    _index = (_index + 1) % KBufferFrames;
    Recalculate();
    _currentFps->Set(fps);
}

void FPSProvider::Recalculate() {
    int minimum = 0;
    int maximum = 0;
    std::int64_t sum = 0;
    int count = 0;
    for (int sample : *_samples) {
        if (sample <= 0) continue;
        if (count == 0 || sample < minimum) minimum = sample;
        if (count == 0 || sample > maximum) maximum = sample;
        sum += sample;
        ++count;
    }
    _minFps = minimum;
    _maxFps = maximum;
    _averageFps = count == 0 ? 0 : RoundHalfToEven(static_cast<double>(sum) / count);
}

}  // namespace qf
