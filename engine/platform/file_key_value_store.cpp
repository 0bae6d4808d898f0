#include "engine/platform/file_key_value_store.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

namespace Engine {

FileKeyValueStore::FileKeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void FileKeyValueStore::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    auto corrupt = [&](std::string_view why) {
        Log::Error("Key-value store \"{}\" is damaged ({}); starting empty", file_.string(), why);
        values_.clear();
    };
    const auto size = std::filesystem::file_size(file_, ec);
    if (ec) return corrupt(ec.message());
    if (size > MAX_FILE_SIZE) return corrupt("too large");
    std::ifstream in(file_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return corrupt("unreadable");

    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return corrupt("not a JSON object");
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
                   value <= std::numeric_limits<int>::max()) {
            values_.emplace(key, value.get<int>());
        } else {
            Log::Warning("Key-value store \"{}\": ignoring the value of \"{}\"", file_.string(),
                         key);
        }
    }
}

bool FileKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string FileKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : std::string(fallback);
}

int FileKeyValueStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* i = std::get_if<int>(&it->second);
    return i ? *i : fallback;
}

void FileKeyValueStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

void FileKeyValueStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), Value(value));
}

void FileKeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void FileKeyValueStore::Save() {
    ReportFinishedWrite();
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        std::visit([&, &k = key](const auto& v) { doc[k] = v; }, value);
    // Invalid UTF-8 in a value is replaced rather than thrown on.
    const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    FileWriteJob job{file_, std::vector<uint8_t>(text.begin(), text.end()), {}};
    lastWrite_ = Platform::fileWriter().Submit(std::move(job));
}

void FileKeyValueStore::ReportFinishedWrite() {
    if (lastWrite_.done() && !lastWrite_.result().ok)
        Log::Error("Could not save the key-value store: {}", lastWrite_.result().error);
    if (lastWrite_.done()) lastWrite_ = {};
}

}  // namespace Engine
