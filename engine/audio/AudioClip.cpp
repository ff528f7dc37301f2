/*
 * Turns sound files into checked blocks of 16-bit samples. Load decodes through libsndfile and
 * passes the result to the constructor, whose checks apply equally to clips built by hand. A file
 * that cannot be opened or has too many channels yields null, while bad constructor arguments
 * throw.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <stdexcept>
#include <utility>

#include "engine/device/Console.h"

namespace engine::audio {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {
    if (_sampleRate <= 0) throw std::invalid_argument("AudioClip: sampleRate must be positive");
    if (_channels != 1 && _channels != 2) throw std::invalid_argument("AudioClip: channels must be 1 or 2");
    // Tests the member, because the parameter was already moved from in the initializer list.
    if (_samples.size() % static_cast<std::size_t>(_channels) != 0)
        throw std::invalid_argument("AudioClip: samples must hold whole frames");
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // With no handle to ask, libsndfile reports the error of the last failed open.
        device::Console::Error("Audio clip " + path.string() + " could not be read: " + sf_strerror(nullptr));
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    if (info.channels != 1 && info.channels != 2) {
        device::Console::Error("Audio clip " + path.string() + " has " + std::to_string(info.channels) +
                               " channels; only mono and stereo are played");
    } else {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) *
                                          static_cast<std::size_t>(info.channels));
        const sf_count_t frames = sf_readf_short(file, samples.data(), info.frames);
        // Decoding may deliver fewer frames than the header announced: 1000 stereo frames
        // announced but 900 read leaves 1800 samples, not 2000 with a silent tail.
        samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels));
        clip = std::make_shared<AudioClip>(path.stem().string(), info.samplerate, info.channels,
                                           std::move(samples));
    }
    sf_close(file);
    return clip;
}

}  // namespace engine::audio
