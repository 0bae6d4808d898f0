/*
 * Writes an analytics event as one JSON line by appending straight to the caller's string.
 * AppendAnalyticsJsonLine fixes the order of the members and adds those that belong to the event's
 * kind. Texts go through AppendJsonString, which escapes what JSON forbids and checks non-ASCII
 * bytes with Utf8SequenceLength, so broken input still gives a readable line. Nothing here clears
 * the output, so lines can pile up in one buffer.
 */
#include "engine/platform/analytics_json_line.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <iterator>

namespace Engine {

namespace {

// The backslash is itself escaped: six ASCII characters are written, and a JSON reader turns them
// into U+FFFD.
constexpr std::string_view REPLACEMENT = "\\ufffd";

// Length of the valid UTF-8 sequence starting at text[i], or 0.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t min = 0;
    // C0 and C1 could only start overlong forms, and F5 and above would pass U+10FFFF, so neither
    // is accepted as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this also keeps the loop below within
    // bounds.
    if (i + length > text.size()) return 0;
    // The mask keeps the lead byte's payload bits. For E2 82 AC the length is 3 and the mask 0x0F,
    // so code goes 0x2, 0x82, 0x20AC.
    uint32_t code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Well-formed bytes can still be invalid: E0 80 80 gives 0, below the minimum of 0x800, and ED
    // A0 80 gives the surrogate 0xD800.
    return code < min || code > 0x10FFFF || surrogate ? 0 : length;
}

void AppendNumber(std::string& out, double value) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    fmt::format_to(std::back_inserter(out), "{}", value);
}

void AppendTime(std::string& out, UtcTime utc) {
    using namespace std::chrono;
    // Rounding down, not towards zero, keeps the time of day from going negative for dates before
    // 1970.
    const auto day = floor<days>(utc);
    const year_month_day date(sys_days(day.time_since_epoch()));
    const hh_mm_ss time(floor<milliseconds>(utc - day));
    fmt::format_to(std::back_inserter(out), "\"{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z\"",
                   static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                   static_cast<unsigned>(date.day()), time.hours().count(), time.minutes().count(),
                   time.seconds().count(), time.subseconds().count());
}

void AppendField(std::string& out, std::string_view key, std::string_view text) {
    // The leading comma means a field can't come first in the object. The key is written
    // unescaped, so it must be plain text.
    out += ",\"";
    out += key;
    out += "\":";
    AppendJsonString(out, text);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                out += REPLACEMENT;
                // Moving on by one byte lets reading recover at the next good character: E2 82
                // followed by "x" gives two replacements and then the "x".
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20)
                    fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
                else
                    out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

void AppendAnalyticsJsonLine(std::string& out, const AnalyticsEvent& event,
                             const AnalyticsStamp& stamp) {
    out += "{\"time\":";
    AppendTime(out, stamp.time);
    AppendField(out, "session", stamp.session);
    AppendField(out, "kind", ToString(event.kind));
    AppendField(out, "name", event.name);
    out += ",\"value\":";
    AppendNumber(out, event.value);
    switch (event.kind) {
        case AnalyticsEventKind::Design:
            break;
        case AnalyticsEventKind::Progression:
            AppendField(out, "status", ToString(event.status));
            break;
        case AnalyticsEventKind::Resource:
            AppendField(out, "flow", ToString(event.flow));
            AppendField(out, "currency", event.currency);
            AppendField(out, "itemType", event.itemType);
            break;
        case AnalyticsEventKind::Error:
            AppendField(out, "severity", ToString(event.severity));
            break;
    }
    out += ",\"dimensions\":[";
    // Every slot is written, empty or not, so a value's position tells which dimension it is.
    // Without dimensions all the entries are empty strings.
    for (int i = 0; i < AnalyticsSettings::CUSTOM_DIMENSION_COUNT; ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, stamp.dimensions ? (*stamp.dimensions)[static_cast<size_t>(i)]
                                               : std::string_view());
    }
    out += "]}\n";
}

}  // namespace Engine
