#pragma once
// A sound held in memory as 16-bit interleaved samples at its own rate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
  public:
    AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Null (and an error in the log) when the file is missing or not a readable WAV.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    size_t sampleFrames() const {
        return channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0;
    }
    float length() const {
        return frequency_ > 0 ? float(sampleFrames()) / float(frequency_) : 0.0f;
    }

    // Backend bookkeeping: the sound converted for the output device, per pitch.
    struct DeviceData {
        virtual ~DeviceData() = default;
    };
    std::unique_ptr<DeviceData> deviceData;

  private:
    std::string name_;
    int frequency_;
    int channels_;
    std::vector<int16_t> samples_;
};

}  // namespace Engine
