/*
 * Assigns the player a variant for each active test and keeps the choices in a save file. Awake
 * copies the tests from the config and validates them, and it has to precede Initialize, which
 * skips whatever is not active. Initialize draws for a player without a file, or loads the file
 * and fills the gaps, then sets the custom dimensions. The Init event later sends the events for a
 * new player. A test's position in `tests` matters throughout, since both kinds of report are
 * numbered by it.
 */
#include "framework/core/remote_config/ab_test.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "framework/core/analytics/analytics.h"
#include "framework/core/config/data_asset_field.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/remote_config/ab_test_config.h"
#include "framework/core/save/game_save.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/utils/d_random.h"

namespace {

// A damaged count cannot make the reader spin: no player has more entries than this.
constexpr int32_t MAX_SAVED_ENTRIES = 256;

// The first failing rule's text, "" when the test is valid or has no key.
std::string_view FirstFailure(const AbTest::Test& test) {
    const auto& values = test.values;
    const auto count = static_cast<int32_t>(values.size());
    if (values.empty()) return "Values not defined!";
    if (std::any_of(values.begin(), values.end(), [](const auto& v) {
            return v.id < AbTest::MIN_VARIANT_ID || v.id > AbTest::MAX_VARIANT_ID;
        }))
        return "Id must be between 1 and 20!";
    // The group name sent to analytics contains only the id, so two variants sharing one could not
    // be told apart there.
    std::set<int32_t> ids;
    for (const auto& v : values)
        if (!ids.insert(v.id).second) return "Same id is not allowed!";
    // -1 means that no default is set, so with two variants -1, 0 and 1 pass and 2 fails.
    // Initialize relies on this check when it indexes `values`.
    if (test.defaultIndexForNonParticipants < -1 || test.defaultIndexForNonParticipants >= count)
        return "Default index is not valid!";
    if (test.overrideIndex < -1 || test.overrideIndex >= count)
        return "Override index is not valid!";
    if (std::any_of(values.begin(), values.end(), [](const auto& v) { return v.variant.empty(); }))
        return "Variant must not be empty!";
    return {};
}

}  // namespace

// Loaded by Initialize, which the analytics facility calls while it starts.
AbTest::AbTest() : PersistentManager("AbTest", SAVE_FILE_NAME, SAVE_FILE_VERSION, ANY_SIZE) {
    queuesInit = false;
}

void AbTest::Awake() {
    Singleton::SetInstance(this, instance);
    tests.clear();
    // The order here decides the numbers used in reports. Without a config the list stays empty,
    // and Initialize then still saves a file for a new player.
    if (config) tests = {config->Test1(), config->Test2(), config->Test3()};
    for (Test& test : tests) Validate(test);
}

void AbTest::RegisterListeners() {
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnInit(); });
}

void AbTest::Validate(Test& test) {
    test.isInitialized = true;
    test.isActive = false;
    // An empty key marks an unused slot: the test stays inactive and no error is logged.
    if (test.key.empty()) return;
    const std::string_view failure = FirstFailure(test);
    if (!failure.empty()) {
        Engine::Log::Error(failure);
        return;
    }
    test.isActive = true;
}

bool AbTest::IsUsable(const Test& test) {
    if (test.isInitialized && test.isActive) return true;
    Engine::Log::Error("Test is not initialized!");
    return false;
}

std::optional<std::string> AbTest::Draw(const Test& test) {
    // Weights are relative: 1 and 3 make the second variant three times as likely as the first.
    // They are collected in the order of `values`, so the drawn index fits both.
    std::vector<int32_t> weights;
    for (const auto& v : test.values) weights.push_back(v.probability);
    const int32_t index = Utils::DRandom::Index(std::span<const int32_t>(weights));
    if (index < 0) {
        // Every weight 0: nobody can be drawn; the player stays out of the test.
        Engine::Log::Warning("AbTest: test \"{}\" has no variant with a weight", test.key);
        return std::nullopt;
    }
    return test.values[static_cast<size_t>(index)].variant;
}

bool AbTest::HasVariant(const Test& test, std::string_view variant) {
    return std::any_of(test.values.begin(), test.values.end(),
                       [&](const auto& v) { return v.variant == variant; });
}

int32_t AbTest::GetVariantId(const Test& test, std::string_view variant) {
    for (const auto& v : test.values)
        if (v.variant == variant) return v.id;
    Engine::Log::Error("Variant id not found!");
    // 0 lies below MIN_VARIANT_ID, so it cannot be mistaken for the id of a valid variant.
    return 0;
}

std::string AbTest::GetGroupName(int32_t id) {
    return fmt::format("Group_{:02}", id);
}

std::optional<std::string> AbTest::GetVariant(std::string_view key) const {
    // A configured test that is not active yields nothing, even when the file holds a value for
    // it. A key that no configured test carries passes this loop, so the saved assignment of a
    // test since removed is still returned.
    for (const Test& test : tests)
        if (test.key == key && !IsUsable(test)) return std::nullopt;
    const auto it = savedValues.find(key);
    if (it == savedValues.end()) return std::nullopt;
    return it->second.variant;
}

void AbTest::Initialize() {
    // A missing file is what marks a new player.
    if (!GameSave::Exists(SAVE_FILE_NAME)) {
        savedValues.clear();
        bool anyActive = false;
        for (const Test& test : tests) {
            if (!test.isActive) continue;
            anyActive = true;
            if (auto variant = Draw(test)) savedValues[test.key] = {*variant, true};
        }
        if (anyActive) initializedFirstTime = true;
        // Saved even when no test is active, so that the player counts as existing from now on and
        // a test added later treats them as a late joiner.
        Save();
    } else {
        Load();
        bool stored = false;
        for (const Test& test : tests) {
            if (!test.isActive) continue;
            const auto it = savedValues.find(test.key);
            // An assignment stands as long as its variant is still in the test, whatever weight
            // that variant has now.
            if (it != savedValues.end() && HasVariant(test, it->second.variant)) continue;
            // A late joiner, or a variant a designer has since removed.
            const int32_t index = test.defaultIndexForNonParticipants;
            // With the variants slow and fast, a default index of 0 gives slow to every late
            // joiner, while -1 draws by weight.
            auto variant = index != -1
                               ? std::optional(test.values[static_cast<size_t>(index)].variant)
                               : Draw(test);
            if (!variant) continue;
            // The false keeps this player out of the group dimensions. initializedFirstTime is not
            // set on this path, so no ABTest event follows either.
            savedValues[test.key] = {*variant, false};
            stored = true;
        }
        if (stored) Save();
    }
    ReportDimensions();
}

void AbTest::ReportDimensions() const {
    for (size_t p = 0; p < tests.size(); ++p) {
        const Test& test = tests[p];
        // Skipping an inactive test does not shift the others: the third test uses dimension 3
        // even when the first two are off.
        if (!test.isActive) continue;
        const auto it = savedValues.find(test.key);
        if (it == savedValues.end()) {
            Engine::Log::Error("Test is not Initialized!");
            continue;
        }
        if (!HasVariant(test, it->second.variant)) {
            Engine::Log::Error("Variant is not Reinitialized!");
            continue;
        }
        // Late joiners are never tagged with a group.
        if (it->second.newUser)
            Engine::Platform::analytics().SetCustomDimension(
                static_cast<int>(p) + 1, GetGroupName(GetVariantId(test, it->second.variant)));
    }
}

// Sends one event per assignment drawn in this run. Tests are counted from 0 here but from 1 for
// dimensions: the first test, with the key speed and the drawn variant fast of id 2, gives
// "00_speed" and "02_fast".
void AbTest::OnInit() {
    if (!initializedFirstTime) return;
    for (size_t p = 0; p < tests.size(); ++p) {
        const Test& test = tests[p];
        if (!test.isActive) continue;
        const auto it = savedValues.find(test.key);
        if (it == savedValues.end()) continue;
        const std::string& variant = it->second.variant;
        Analytics::SendCustomEvent("ABTest", fmt::format("{:02}_{}", p, test.key),
                                   fmt::format("{:02}_{}", GetVariantId(test, variant), variant));
    }
    // Cleared so that another Init event in the same run sends nothing.
    initializedFirstTime = false;
}

void AbTest::Serialize(SaveArchive& archive) {
    if (!archive.Has(1)) {
        std::string unused;  // older files begin with a text nobody reads
        archive.String("legacy text", unused, ANY_TEXT);
    }
    // The keys inside a map are const, so the archive works on a vector of pairs, whose keys it
    // can also fill when reading.
    std::vector<std::pair<std::string, SavedValue>> entries(savedValues.begin(), savedValues.end());
    archive.List("entry count", entries,
                 [&](std::pair<std::string, SavedValue>& entry) {
                     archive.String("key", entry.first, ANY_TEXT);
                     archive.String("variant", entry.second.variant, ANY_TEXT);
                     archive.Bool("newUser", entry.second.newUser, {.since = 1});
                     return !entry.first.empty();
                 },
                 {.fallback = 0, .initial = 0, .min = 0, .max = MAX_SAVED_ENTRIES});
    // Writing leaves the map as it is; only reading rebuilds it from the entries.
    if (archive.IsWriting()) return;
    // A key met twice keeps its last entry.
    savedValues.clear();
    for (auto& [key, value] : entries) savedValues[std::move(key)] = std::move(value);
}

void RegisterAbTestTypes() {
    Engine::Reflect::Struct<AbTest::Test::Value>("AbTestValue")
        .Field("variant", &AbTest::Test::Value::variant)
        .Field("probability", &AbTest::Test::Value::probability)
        .Field("id", &AbTest::Test::Value::id);
    Engine::Reflect::Struct<AbTest::Test>("AbTestTest")
        .Field("key", &AbTest::Test::key)
        .Field("values", &AbTest::Test::values)
        .Field("defaultIndexForNonParticipants", &AbTest::Test::defaultIndexForNonParticipants)
        .Field("overrideIndex", &AbTest::Test::overrideIndex);
    Engine::Reflect::Struct<AbTestConfig>("AbTestConfig")
        .Field("test1", &AbTestConfig::test1)
        .Field("test2", &AbTestConfig::test2)
        .Field("test3", &AbTestConfig::test3);
    Engine::Reflect::Component<AbTest>("AbTest").Field("config", &AbTest::config,
                                                       ReadDataAsset<AbTestConfig>);
}
