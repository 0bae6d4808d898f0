#pragma once
// How Preferences tells analytics about a change: the preference's name ("Sound", "Language")
// and its new value ("On", "Off", or the language). Analytics installs the sink when it starts;
// until then a report goes nowhere, and nothing depends on it.
#include <functional>
#include <string_view>

class PreferenceChangeReport {
  public:
    using Sink = std::function<void(std::string_view preference, std::string_view value)>;
    static void SetSink(Sink sink) { sink_() = std::move(sink); }

    static void Switch(std::string_view preference, bool on) {
        Send(preference, on ? "On" : "Off");
    }
    static void Language(std::string_view language) { Send("Language", language); }

  private:
    static void Send(std::string_view preference, std::string_view value) {
        if (sink_()) sink_()(preference, value);
    }
    static Sink& sink_() {
        static Sink sink;
        return sink;
    }
};
