/*
 * Keeps string and integer settings in a map that Load fills from the JSON file or its backup and
 * that changes only in memory until Save. LoadFrom sorts a read into an Outcome, and Load turns it
 * into two flags that steer later saves: writable_ blocks them and keepBackup_ spares the backup.
 * Save submits the whole map as one job and holds its ticket, so a failure known by the next Save
 * is logged there.
 */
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

std::filesystem::path FileKeyValueStore::backupFile() const {
    std::filesystem::path backup = file_;
    // += extends the file name itself; /= would start a new path component.
    backup += BACKUP_SUFFIX;
    return backup;
}

// UNREADABLE means the contents are unknown, DAMAGED that they were judged unusable; Load protects
// the file in the first case and replaces it in the second. `problem` is set only for these two.
FileKeyValueStore::Outcome FileKeyValueStore::LoadFrom(const std::filesystem::path& path,
                                                       std::string* problem) {
    // Clearing first leaves the map empty after any outcome but LOADED and keeps values of the
    // main file from mixing with the backup's.
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Outcome::MISSING;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        *problem = ec.message();
        return Outcome::UNREADABLE;
    }
    // Checked before reading, so an oversized file is never pulled into memory. Exactly 1048576
    // bytes still pass.
    if (size > MAX_FILE_SIZE) {
        *problem = "too large";
        return Outcome::DAMAGED;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        *problem = "cannot be opened";
        return Outcome::UNREADABLE;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        *problem = "unreadable";
        return Outcome::UNREADABLE;
    }
    // With exceptions off, a syntax error gives a discarded value, which is not an object either,
    // so broken or empty text ends as DAMAGED below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        *problem = "not a JSON object";
        return Outcome::DAMAGED;
    }
    for (const auto& [key, value] : doc.items()) {
        // Only strings and whole numbers that fit an int are kept. 3000000000 is above 2147483647,
        // so it is skipped with a warning, as are fractions, booleans and nested values; the next
        // Save then writes the file without them.
        if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
                   value <= std::numeric_limits<int>::max()) {
            values_.emplace(key, value.get<int>());
        } else {
            Log::Warning("Key-value store \"{}\": ignoring the value of \"{}\"", path.string(),
                         key);
        }
    }
    return Outcome::LOADED;
}

void FileKeyValueStore::Load() {
    std::string problem;
    std::string backupProblem;
    switch (LoadFrom(file_, &problem)) {
        case Outcome::LOADED:
            return;
        case Outcome::UNREADABLE:
            // The file may hold good settings that could not be read this time, so Save must not
            // replace them with this empty map.
            writable_ = false;
            values_.clear();
            Log::Error(
                "Key-value store \"{}\" cannot be read ({}); settings are not saved in this "
                "run",
                file_.string(), problem);
            return;
        case Outcome::MISSING:
            // The next save writes the file again and leaves the backup as it is.
            if (LoadFrom(backupFile(), &backupProblem) == Outcome::LOADED)
                Log::Error("Key-value store \"{}\" is missing; it was restored from its backup",
                           file_.string());
            else
                values_.clear();
            return;
        case Outcome::DAMAGED:
            // Makes the next Save submit an empty backup path; otherwise the writer would copy the
            // damaged file over the backup that is about to be read.
            keepBackup_ = true;
            if (LoadFrom(backupFile(), &backupProblem) == Outcome::LOADED) {
                Log::Error("Key-value store \"{}\" is damaged ({}); its backup was used",
                           file_.string(), problem);
                return;
            }
            values_.clear();
            Log::Error("Key-value store \"{}\" is damaged ({}); starting empty", file_.string(),
                       problem);
            return;
    }
}

// True for a value of either type, so a key can exist while the getter of the other type still
// answers its fallback.
bool FileKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string FileKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    // A stored int is not converted to text; a type mismatch answers the fallback, as in GetInt.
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
    // Replaces an earlier value whatever its type, so a key can change from int to string.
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
    // Runs first because the ticket of the previous write is overwritten below.
    ReportFinishedWrite();
    if (!writable_) return;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        std::visit([&, &k = key](const auto& v) { doc[k] = v; }, value);
    // Invalid UTF-8 in a value is replaced rather than thrown on.
    const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    // The job owns its copy of the text, so later Set calls cannot alter a write in progress. The
    // backup limit matches the one in LoadFrom, which would reject a larger backup anyway.
    FileWriteJob job{.target = file_,
                     .data = std::vector<uint8_t>(text.begin(), text.end()),
                     .backup = keepBackup_ ? std::filesystem::path() : backupFile(),
                     .backupLimit = MAX_FILE_SIZE};
    keepBackup_ = false;
    lastWrite_ = Platform::fileWriter().Submit(std::move(job));
}

void FileKeyValueStore::ReportFinishedWrite() {
    // result() may only be read once done() is true; an empty ticket is never done.
    if (lastWrite_.done() && !lastWrite_.result().ok)
        Log::Error("Could not save the key-value store: {}", lastWrite_.result().error);
    // Dropping the finished ticket keeps one failure from being logged twice.
    if (lastWrite_.done()) lastWrite_ = {};
}

}  // namespace Engine
