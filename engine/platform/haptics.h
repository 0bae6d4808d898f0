#pragma once
// The vibration motor. A call is either one pulse (milliseconds at an amplitude from 0 to 255)
// or a waveform: durations with parallel amplitudes, the first duration a pause, repeated from
// `repeat` (-1: played once). A motor without amplitude control ignores the amplitudes.
//
// The desktop has no motor: DesktopHaptics logs every call and keeps the latest ones. FakeHaptics
// records them all for tests, with the device's answers set by the test.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct HapticCall {
    std::vector<int64_t> timings;  // one entry for a pulse
    std::vector<int> amplitudes;
    int repeat = -1;
    bool waveform = false;
    bool operator==(const HapticCall&) const = default;
};

class Haptics {
  public:
    virtual ~Haptics() = default;
    // The operating system's SDK level, as the phone's platform counts it.
    virtual int sdkLevel() const = 0;
    virtual bool hasAmplitudeControl() const = 0;
    virtual void Vibrate(int64_t milliseconds, int amplitude) = 0;
    virtual void Vibrate(std::span<const int64_t> timings, std::span<const int> amplitudes,
                         int repeat) = 0;
};

// Keeps the calls in order, pulses and waveforms alike: all of them, or the latest `kept`.
class RecordingHaptics : public Haptics {
  public:
    explicit RecordingHaptics(size_t kept = std::numeric_limits<size_t>::max()) : kept_(kept) {}
    void Vibrate(int64_t milliseconds, int amplitude) override;
    void Vibrate(std::span<const int64_t> timings, std::span<const int> amplitudes,
                 int repeat) override;
    const std::deque<HapticCall>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

  protected:
    virtual void Record(HapticCall call);

  private:
    size_t kept_;
    std::deque<HapticCall> calls_;
};

class DesktopHaptics final : public RecordingHaptics {
  public:
    // The level of the phones whose calls the desktop stands in for; it takes every amplitude.
    static constexpr int SDK_LEVEL = 34;
    // A whole play session vibrates thousands of times; the log has them all.
    static constexpr size_t KEPT_CALLS = 64;
    DesktopHaptics() : RecordingHaptics(KEPT_CALLS) {}
    int sdkLevel() const override { return SDK_LEVEL; }
    bool hasAmplitudeControl() const override { return true; }

    // "haptic pulse 30 ms at 127", "haptic waveform 0/0 40/255 ... repeat -1"
    static std::string Describe(const HapticCall& call);

  protected:
    void Record(HapticCall call) override;
};

class FakeHaptics final : public RecordingHaptics {
  public:
    int sdkLevel() const override { return level; }
    bool hasAmplitudeControl() const override { return amplitudeControl; }

    int level = DesktopHaptics::SDK_LEVEL;
    bool amplitudeControl = true;
};

}  // namespace Engine
