#pragma once
// Where UI feedback asks for its sound cues ("click" on a press). Until a sound effect manager
// takes the cues over by setting `player`, each cue is logged, so it stays visible in runs.
#include <functional>
#include <string_view>

class UiSound {
public:
    static inline std::function<void(std::string_view id)> player;
    static void Play(std::string_view id);
};
