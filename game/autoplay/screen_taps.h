#pragma once
// How the bot finds and taps what a person sees: a node of the game's screens, shown and done
// fading in, tapped at its centre.
#include <string>

#include "engine/core/routine.h"

namespace AutoplayTaps {

// The game canvas's node at `screenAndButton` ("FailMenu/DeclineButton").
std::string ScreenPath(const std::string& screenAndButton);
// Shown, and done fading in: a person taps what they can see.
bool IsShown(const std::string& path);
// Press and release at the node's centre; logged when there is no such node.
Engine::Routine TapNode(const std::string& path);
// Waits up to `maxSeconds` of real time for the node to show, then taps it once it settled.
// Logged when it never showed.
Engine::Routine TapWhenShown(const std::string& path, double maxSeconds = 30);
// Waits up to `maxSeconds` of real time for `path` to show; answers through `shown`.
Engine::Routine WaitShown(const std::string& path, double maxSeconds, bool& shown);

}  // namespace AutoplayTaps
