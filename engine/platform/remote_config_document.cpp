/*
 * Turns untrusted JSON text into a flat map of strings. Faults of the whole document end the parse
 * with an error, while a bad member is only skipped and noted, so one wrong entry does not cost
 * the rest.
 */
#include "engine/platform/remote_config_document.h"

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

// Appends to one line, parted by "; ". The key is cut to 64 bytes so that an overlong one cannot
// swamp the message.
void Note(std::string* warnings, std::string_view key, std::string_view why) {
    if (!warnings) return;
    if (!warnings->empty()) *warnings += "; ";
    *warnings += std::string(key.substr(0, 64)) + ": " + std::string(why);
}

}  // namespace

std::optional<RemoteValues> RemoteConfigDocument::Parse(std::string_view text, std::string& error,
                                                        std::string* warnings) {
    // Checked before parsing, so an oversized text costs no parsing work.
    if (text.size() > MAX_BYTES) {
        error = "remote values larger than " + std::to_string(MAX_BYTES) + " bytes";
        return std::nullopt;
    }
    // The false turns exceptions off: bad syntax gives a discarded value, tested next.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "remote values are not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = "remote values are not a JSON object";
        return std::nullopt;
    }
    if (document.size() > MAX_KEYS) {
        error = "more than " + std::to_string(MAX_KEYS) + " remote values";
        return std::nullopt;
    }
    RemoteValues values;
    for (const auto& [key, member] : document.items()) {
        std::string value;
        if (member.is_string())
            value = member.get<std::string>();
        else if (member.is_number() || member.is_boolean())
            value = member.dump();
        else {
            Note(warnings, key, "not a text, number or boolean");
            continue;
        }
        // An empty key is dropped here as well.
        if (key.empty() || key.size() > MAX_KEY_LENGTH || value.size() > MAX_VALUE_LENGTH) {
            Note(warnings, key, "key or value too long");
            continue;
        }
        values.emplace(key, std::move(value));
    }
    return values;
}

}  // namespace Engine
