#pragma once
// Sound and haptic cues of the race. They answer nothing; the sound and haptics managers take
// them over once they exist, until then each cue is written to the log.
#include <string_view>

namespace Feedback {

enum class Haptic { Win, Fail, Selection, Faint };

void PlaySound(std::string_view name);
void Vibrate(Haptic kind);

}  // namespace Feedback
