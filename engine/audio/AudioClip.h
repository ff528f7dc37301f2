#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

// Decoded 16-bit PCM, interleaved, mono or stereo. Immutable once made, so backends may share
// one clip between any number of voices.
class AudioClip {
  public:
    // Throws std::invalid_argument for a rate of 0, a channel count other than 1 or 2, or a
    // sample count that is not a whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    // Decodes a WAV or OGG file (anything libsndfile reads). A missing or unreadable file, or
    // one with more than two channels, is logged on the Console and gives null.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    std::size_t FrameCount() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate); }
    const std::vector<std::int16_t>& Samples() const { return _samples; }

  private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
};

}  // namespace engine::audio
