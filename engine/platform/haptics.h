#pragma once
// The vibration motor. A call is either one pulse (milliseconds at an amplitude from 0 to 255)
// or a waveform: durations with parallel amplitudes, the first duration a pause, repeated from
// `repeat` (-1: played once). A motor without amplitude control ignores the amplitudes.
//
// The desktop has no motor: DesktopHaptics records and logs every call. FakeHaptics records
// them for tests, with the device's answers set by the test.
#include <cstdint>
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
    virtual void Vibrate(std::span<const int64_t> timings, std::span<const int> amplitudes, int repeat) = 0;
};

// Keeps every call in order, pulses and waveforms alike.
class RecordingHaptics : public Haptics {
public:
    void Vibrate(int64_t milliseconds, int amplitude) override;
    void Vibrate(std::span<const int64_t> timings, std::span<const int> amplitudes, int repeat) override;
    const std::vector<HapticCall>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

protected:
    virtual void Record(HapticCall call) { calls_.push_back(std::move(call)); }

private:
    std::vector<HapticCall> calls_;
};

class DesktopHaptics final : public RecordingHaptics {
public:
    // The level of the phones whose calls the desktop stands in for; it takes every amplitude.
    static constexpr int SDK_LEVEL = 34;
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
