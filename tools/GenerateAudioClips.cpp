// Synthesises the game's sound clips as WAV files, so the repository carries recipes instead of
// audio binaries. Usage: qf-audio-clips OUTPUT_FOLDER CLIP...   (CLIP without ".wav")

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Sine partials must stay below half this rate, 11025 Hz, or they fold back as wrong pitches. The
// highest, in shells_2, is 6100 * 1.12 = 6832 Hz.
constexpr int SampleRate = 22050;
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

using Samples = std::vector<float>;

// Fixed seeds: a clip is the same bytes on every build.
class Noise {
  public:
    // The seed must not be zero: shifts and xors keep a zero state at zero, and Next would return
    // -1 forever.
    explicit Noise(std::uint32_t seed) : _state(seed) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it on zero,
        // giving -1..1.
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

  private:
    std::uint32_t _state;
};

// Smooths noise into a thud or a hiss; 0 < amount < 1, higher is darker.
class LowPass {
  public:
    explicit LowPass(float amount) : _amount(amount) {}
    float operator()(float input) {
        // Moves a fixed share of the way to the input: with amount 0.9 a first input of 1 gives
        // 0.1, then 0.19. The value carries over between calls, so each burst needs its own
        // filter.
        _value += (1.0f - _amount) * (input - _value);
        return _value;
    }

  private:
    float _amount;
    float _value = 0.0f;
};

// The length is cut to whole samples: 0.05 s gives 1102. The Add functions mix into this buffer
// and never grow it, so it sets the clip's length.
Samples Silence(float seconds) { return Samples(static_cast<std::size_t>(seconds * SampleRate), 0.0f); }

float Time(std::size_t index) { return static_cast<float>(index) / SampleRate; }

// A tone whose frequency glides exponentially from `from` to `to` over the sweep.
void AddSweep(
    Samples& out, float start, float from, float to, float sweepSeconds, float decay, float level,
    const std::function<float(float)>& wave = [](float phase) { return std::sin(phase); }) {
    // Phase is summed sample by sample because the frequency changes; computing it as frequency
    // times time would bend the glide.
    float phase = 0.0f;
    const auto first = static_cast<std::size_t>(start * SampleRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        const float t = Time(i - first);
        // Both frequencies must be positive and sweepSeconds nonzero. From 2200 to 1800 Hz over
        // 0.02 s, the halfway point is about 1990 Hz, the geometric mean. After the sweep, min
        // holds the tone at `to`.
        const float frequency = from * std::pow(to / from, std::min(t / sweepSeconds, 1.0f));
        phase += TwoPi * frequency / SampleRate;
        // Decay is a time constant: after that many seconds about 37% of the level is left. The
        // tail runs on to the end of the buffer.
        out[i] += level * wave(phase) * std::exp(-t / decay);
    }
}

void AddNoiseBurst(Samples& out, float start, float darkness, float decay, float level, std::uint32_t seed) {
    // Generator and filter are local, so a burst depends on its own arguments and not on what was
    // mixed before it.
    Noise noise(seed);
    LowPass filter(darkness);
    const auto first = static_cast<std::size_t>(start * SampleRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        const float t = Time(i - first);
        out[i] += level * filter(noise.Next()) * std::exp(-t / decay);
    }
}

// A tone held for a note's length with a short attack and release, so notes never click.
void AddNote(Samples& out, float start, float seconds, float frequency, float level,
             const std::function<float(float)>& wave) {
    const auto first = static_cast<std::size_t>(start * SampleRate);
    const auto count = static_cast<std::size_t>(seconds * SampleRate);
    // A note that would run past the buffer is cut off there, without its release.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = Time(i);
        // The smallest of the three ramps wins: up over 5 ms, flat at 1, down over the last 20 ms.
        // A note shorter than 25 ms never reaches full level. The exponential also lets it fade to
        // about 29% by its end.
        const float envelope =
            std::min({1.0f, t / 0.005f, (seconds - t) / 0.02f}) * std::exp(-t / (seconds * 0.8f));
        // The frequency is constant here, so the phase can come straight from the time.
        out[first + i] += level * envelope * wave(TwoPi * frequency * t);
    }
}

float Square(float phase) { return std::sin(phase) >= 0.0f ? 0.6f : -0.6f; }
// asin folds the phase into -pi/2..pi/2, and the factor stretches that to -1..1.
float Triangle(float phase) { return 2.0f / std::numbers::pi_v<float> * std::asin(std::sin(phase)); }
// tanh flattens the peaks of the sine, which adds the overtones that make it rasp.
float Buzz(float phase) { return std::tanh(3.0f * std::sin(phase)); }

// Twelve semitones double the frequency: 0 gives 440 Hz, -24 gives 110 Hz.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

Samples Click() {
    auto out = Silence(0.05f);
    AddSweep(out, 0.0f, 2200.0f, 1800.0f, 0.02f, 0.006f, 0.5f);
    AddNoiseBurst(out, 0.0f, 0.2f, 0.002f, 0.3f, 11);
    return out;
}

// Both decays scale with the length, so a longer shot fades in proportion. The tone drops from
// three times `low` to `low` in 80 ms, 270 to 90 Hz for the player's shot.
Samples Shot(float low, float darkness, float length, std::uint32_t seed) {
    auto out = Silence(length);
    AddNoiseBurst(out, 0.0f, darkness, length * 0.2f, 0.8f, seed);
    AddSweep(out, 0.0f, low * 3.0f, low, 0.08f, length * 0.3f, 0.6f);
    return out;
}

Samples Death(float from, std::uint32_t seed) {
    auto out = Silence(0.7f);
    AddSweep(out, 0.0f, from, from * 0.3f, 0.6f, 0.25f, 0.45f, Buzz);
    AddNoiseBurst(out, 0.0f, 0.85f, 0.1f, 0.4f, seed);
    return out;
}

// The two layers can add up to more than 1; Write clamps the peaks.
Samples Hit(float from, std::uint32_t seed) {
    auto out = Silence(0.2f);
    AddSweep(out, 0.0f, from, from * 0.45f, 0.12f, 0.05f, 0.8f);
    AddNoiseBurst(out, 0.0f, 0.7f, 0.02f, 0.6f, seed);
    return out;
}

Samples Shell(float pitch) {
    auto out = Silence(0.32f);
    for (float bounce : {0.0f, 0.09f, 0.16f}) {
        // Later bounces are quieter: 0.25, then 0.25 / 2.8 = 0.089, then 0.25 / 4.2 = 0.06.
        const float level = bounce == 0.0f ? 0.25f : 0.25f / (1.0f + bounce * 20.0f);
        // Start and end frequency are equal, so the pitch stays put and the sweep time of 1 s only
        // has to be nonzero.
        for (float partial : {3200.0f, 4750.0f, 6100.0f})
            AddSweep(out, bounce, partial * pitch, partial * pitch, 1.0f, 0.035f, level);
    }
    return out;
}

// Two steps in a loop of 0.8 s; each dies away well before the next, so the loop has no seam.
Samples Footsteps() {
    auto out = Silence(0.8f);
    AddNoiseBurst(out, 0.0f, 0.9f, 0.03f, 1.2f, 21);
    AddSweep(out, 0.0f, 110.0f, 70.0f, 0.05f, 0.04f, 0.5f);
    // The second step starts at half the loop, which keeps the gap at 0.4 s across the loop point
    // too. Its slightly different values keep the steps from sounding identical.
    AddNoiseBurst(out, 0.4f, 0.88f, 0.03f, 1.1f, 22);
    AddSweep(out, 0.4f, 100.0f, 65.0f, 0.05f, 0.04f, 0.45f);
    return out;
}

// Four bars at 120 beats per minute over A minor, F, C and G: bass in eighths, an arpeggio in
// sixteenths. Every note ends inside its slot, so the loop point is silent on both sides.
Samples Music() {
    constexpr float Beat = 0.5f;
    auto out = Silence(16 * Beat);
    // Semitones from A4, with the root first because the bass plays chord[0] two octaves down.
    const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};
    for (int bar = 0; bar < 4; ++bar) {
        const float barStart = static_cast<float>(bar) * 4 * Beat;
        const auto& chord = chords[bar];
        for (int eighth = 0; eighth < 8; ++eighth) {
            AddNote(out, barStart + static_cast<float>(eighth) * Beat / 2, Beat / 2 * 0.9f,
                    Note(chord[0] - 24), 0.35f, Triangle);
        }
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            // Climbs the chord, then repeats it an octave higher: 0, 3, 7, 12, 15, 19 for A minor.
            // Six does not divide sixteen, so the bar breaks off on the fourth tone and the next
            // bar starts over.
            const int tone = chord[sixteenth % 3] + (sixteenth % 6 < 3 ? 0 : 12);
            AddNote(out, barStart + static_cast<float>(sixteenth) * Beat / 4, Beat / 4 * 0.8f, Note(tone),
                    0.12f, Square);
        }
    }
    return out;
}

// One-shots get a 1 ms attack and a 15 ms release so neither end clicks; loops are left as they
// are, since their ends meet each other.
Samples Edged(Samples samples) {
    const std::size_t attack = SampleRate / 1000;
    // Multiplying before dividing keeps the precision in integer arithmetic: 330 samples, where 15
    // / 1000 first would give 0.
    const std::size_t release = SampleRate * 15 / 1000;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t fromEnd = samples.size() - 1 - i;
        float gain = 1.0f;
        if (i < attack) gain = static_cast<float>(i) / attack;
        // In a clip short enough for the ramps to overlap, the lower gain wins. The first and last
        // samples come out as exactly zero.
        if (fromEnd < release) gain = std::min(gain, static_cast<float>(fromEnd) / release);
        samples[i] *= gain;
    }
    return samples;
}

// The map holds functions, so a clip is synthesised only when its recipe is called. Its keys serve
// as command-line names and as file names, and loops go in without Edged.
const std::map<std::string, std::function<Samples()>>& Recipes() {
    static const std::map<std::string, std::function<Samples()>> recipes = {
        {"ui_click", [] { return Edged(Click()); }},
        {"player_shoot", [] { return Edged(Shot(90.0f, 0.55f, 0.25f, 31)); }},
        {"enemy_shoot", [] { return Edged(Shot(70.0f, 0.75f, 0.3f, 32)); }},
        {"enemy_die_1", [] { return Edged(Death(440.0f, 41)); }},
        {"enemy_die_2", [] { return Edged(Death(330.0f, 42)); }},
        {"enemy_die_3", [] { return Edged(Death(550.0f, 43)); }},
        {"character_hit_1", [] { return Edged(Hit(140.0f, 51)); }},
        {"character_hit_2", [] { return Edged(Hit(210.0f, 52)); }},
        {"shells_1", [] { return Edged(Shell(1.0f)); }},
        {"shells_2", [] { return Edged(Shell(1.12f)); }},
        {"footsteps_loop", Footsteps},
        {"music_loop", Music},
    };
    return recipes;
}

bool Write(const std::filesystem::path& path, const Samples& samples) {
    std::vector<short> pcm(samples.size());
    // Clamping comes before scaling because a mixed sample may exceed 1 and would not fit a short:
    // 1.4 becomes 32767.
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float sample) {
        return static_cast<short>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    });
    SF_INFO info{};
    info.samplerate = SampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        // No handle exists after a failed open, so passing null asks the library for the error of
        // that open.
        std::fprintf(stderr, "qf-audio-clips: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    const auto written = sf_writef_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(file);
    // With one channel a frame is one sample, so a smaller count means a partial write and is
    // reported as failure.
    return written == static_cast<sf_count_t>(pcm.size());
}

}  // namespace

// Returns 2 for wrong usage, 1 for a failed folder, name or write, and 0 when every clip was
// written.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Usage: qf-audio-clips OUTPUT_FOLDER CLIP...\nClips:");
        for (const auto& [name, recipe] : Recipes()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    // A folder that already exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "qf-audio-clips: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    // Clips are handled in the order given and the first failure stops the run; files written
    // before it stay on disk.
    for (int i = 2; i < argc; ++i) {
        auto recipe = Recipes().find(argv[i]);
        if (recipe == Recipes().end()) {
            std::fprintf(stderr, "qf-audio-clips: no recipe for clip \"%s\"\n", argv[i]);
            return 1;
        }
        if (!Write(folder / (recipe->first + ".wav"), recipe->second())) return 1;
    }
    return 0;
}
