#pragma once
// How Preferences tells analytics about a change: the preference's name ("Sound", "Language")
// and its new value ("On", "Off", or the language). Analytics installs the sink when it starts;
// until then a report goes nowhere, and nothing depends on it. The sink is the current world's,
// and a report with no world goes nowhere either.
#include <functional>
#include <string_view>

#include "framework/core/singleton/world_state.h"

class PreferenceChangeReport {
  public:
    using Sink = std::function<void(std::string_view preference, std::string_view value)>;
    static void SetSink(Sink sink) {
        if (Engine::World::CurrentOrNull()) Singleton::WorldState<Holder>().sink = std::move(sink);
    }

    static void Switch(std::string_view preference, bool on) {
        Send(preference, on ? "On" : "Off");
    }
    static void Language(std::string_view language) { Send("Language", language); }

  private:
    static void Send(std::string_view preference, std::string_view value) {
        if (!Engine::World::CurrentOrNull()) return;
        if (const Sink& sink = Singleton::WorldState<Holder>().sink) sink(preference, value);
    }
    struct Holder {
        Sink sink;
    };
};
