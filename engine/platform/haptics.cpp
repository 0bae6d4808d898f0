/*
 * Turns both kinds of vibration into a HapticCall and hands it to the virtual Record, where the
 * base class stores it and the desktop class logs it before storing.
 */
#include "engine/platform/haptics.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace Engine {

void RecordingHaptics::Vibrate(int64_t milliseconds, int amplitude) {
    Record({{milliseconds}, {amplitude}, -1, false});
}

void RecordingHaptics::Vibrate(std::span<const int64_t> timings, std::span<const int> amplitudes,
                               int repeat) {
    Record(
        {{timings.begin(), timings.end()}, {amplitudes.begin(), amplitudes.end()}, repeat, true});
}

void RecordingHaptics::Record(HapticCall call) {
    // Needed before the size test: with nothing kept, the empty deque would match kept_ and be
    // popped.
    if (kept_ == 0) return;
    // Drops the oldest call; with 64 kept, the 65th pushes out the first.
    if (calls_.size() == kept_) calls_.pop_front();
    calls_.push_back(std::move(call));
}

std::string DesktopHaptics::Describe(const HapticCall& call) {
    if (!call.waveform)
        return fmt::format("haptic pulse {} ms at {}", call.timings.empty() ? 0 : call.timings[0],
                           call.amplitudes.empty() ? 0 : call.amplitudes[0]);
    std::string steps;
    // Each step brings its own leading space, so a waveform without steps reads "haptic waveform
    // repeat -1". A missing amplitude prints as 0.
    for (size_t i = 0; i < call.timings.size(); ++i)
        steps += fmt::format(" {}/{}", call.timings[i],
                             i < call.amplitudes.size() ? call.amplitudes[i] : 0);
    return fmt::format("haptic waveform{} repeat {}", steps, call.repeat);
}

void DesktopHaptics::Record(HapticCall call) {
    // Described before the move below empties the call.
    Log::Info(Describe(call));
    RecordingHaptics::Record(std::move(call));
}

}  // namespace Engine
