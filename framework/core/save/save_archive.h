#pragma once
// One description of a save record, walked three ways: writing every field into a new record,
// reading them back from a loaded file, and setting every field to its initial value (a new
// player). A persisting manager writes its record once, as a Serialize function:
//
//   void GemManager::Serialize(SaveArchive& archive) {
//       archive.Int("gemCount", gemCount, {.fallback = 0, .initial = 0, .min = 0});
//   }
//
// A field that a later version added names that version in `since`: a record of an older
// version does not hold it, and reading it gives its initial value. On reading, a field that
// cannot be read takes its fallback and one outside its range takes its initial value; both
// mark the record as not whole, so the caller can turn to the backup.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GameSave;

// How one field is read back: outside a class so that its defaults can serve as default
// arguments inside SaveArchive.
template <class T>
struct SaveNumber {
    T fallback{};  // what a read that fails gives
    T initial{};   // a new player's value, and what replaces an out-of-range one
    T min = std::numeric_limits<T>::lowest();
    T max = std::numeric_limits<T>::max();
    int32_t since = 0;  // the record version that added the field
};
struct SaveFlag {
    bool fallback = false;
    bool initial = false;
    int32_t since = 0;
};
struct SaveText {
    std::string_view fallback;
    std::string_view initial;
    size_t maxLength = 1024;  // in UTF-8 bytes
    int32_t since = 0;
};

class SaveArchive {
  public:
    enum class Mode { READ, WRITE, DEFAULTS };

    template <class T>
    using Number = SaveNumber<T>;
    using Flag = SaveFlag;
    using Text = SaveText;

    // READ and WRITE go through `save`; DEFAULTS needs none. `version` is the record version
    // being written (WRITE, DEFAULTS); a READ takes the loaded file's.
    SaveArchive(Mode mode, GameSave* save, int32_t version);

    Mode mode() const { return mode_; }
    bool IsReading() const { return mode_ == Mode::READ; }
    bool IsWriting() const { return mode_ == Mode::WRITE; }
    int32_t GetVersion() const { return version_; }
    // Whether the record holds the fields that version `since` added.
    bool Has(int32_t since) const { return mode_ != Mode::READ || version_ >= since; }

    void Bool(std::string_view name, bool& value, const Flag& field = {});
    void Int(std::string_view name, int32_t& value, const Number<int32_t>& field = {});
    void Long(std::string_view name, int64_t& value, const Number<int64_t>& field = {});
    void Float(std::string_view name, float& value, const Number<float>& field = {});
    void Double(std::string_view name, double& value, const Number<double>& field = {});
    void String(std::string_view name, std::string& value, const Text& field = {});
    // A count, then that many entries, each described by `entry(T&)`. On reading, an entry
    // for which `entry` answers false is dropped without harm to the record (a value it
    // cannot use), and reading stops once the record is not whole (an entry cut off).
    // Setting defaults empties the list.
    template <class T, class Entry>
    void List(std::string_view name, std::vector<T>& items, Entry entry,
              const Number<int32_t>& count = {.min = 0});

    // Reading: whether every field was there and in range. What was wrong first, if not.
    bool Whole() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    // Marks the record as not whole (a manager's own check across fields).
    void Reject(std::string why);

  private:
    template <class T, class Field>
    void Walk(std::string_view name, T& value, const Field& field);

    Mode mode_;
    GameSave* save_;
    int32_t version_;
    std::string problem_;
};

template <class T, class Entry>
void SaveArchive::List(std::string_view name, std::vector<T>& items, Entry entry,
                       const Number<int32_t>& count) {
    auto size = static_cast<int32_t>(items.size());
    Int(name, size, count);
    if (mode_ == Mode::WRITE) {
        for (T& item : items) entry(item);
        return;
    }
    std::vector<T> read;
    for (int32_t i = 0; mode_ == Mode::READ && i < size && Whole(); ++i) {
        T item{};
        if (entry(item) && Whole()) read.push_back(std::move(item));
    }
    items = std::move(read);
}
