#pragma once
// A/B tests: the player is assigned once and for good to one variant of each of up to three
// tests a designer configures (AbTestConfig), and the assignment is kept in "test.bin",
// reported to analytics as custom dimensions and as one "ABTest" event.
//
//   if (AbTest::instance && AbTest::instance->GetVariant("speed") == "fast") ...
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "framework/core/save/persistent_manager.h"
#include "framework/core/singleton/singleton.h"

struct AbTestConfig;

class AbTest final : public PersistentManager {
  public:
    struct Test {
        struct Value {
            std::string variant;
            int32_t probability = 0;  // relative weight of the random draw
            int32_t id = 0;           // 1 to 20, the variant's number in reports
        };
        std::string key;
        std::vector<Value> values;
        // Given to players who had an assignment file before the test existed; -1: a draw.
        int32_t defaultIndexForNonParticipants = -1;
        int32_t overrideIndex = -1;
        bool isActive = false;
        bool isInitialized = false;
    };
    struct SavedValue {
        std::string variant;
        bool newUser = false;  // drawn when the player had no assignment file at all
    };

    static constexpr int32_t SAVE_FILE_VERSION = 1;
    static constexpr std::string_view SAVE_FILE_NAME = "test.bin";
    static constexpr int32_t MAX_TESTS = 3;
    static constexpr int32_t MIN_VARIANT_ID = 1;
    static constexpr int32_t MAX_VARIANT_ID = 20;

    static inline Singleton::Instance<AbTest> instance;

    std::shared_ptr<const AbTestConfig> config;

    AbTest();

    void Awake() override;

    // Loads or makes the assignments and sets the custom dimensions. The analytics facility
    // calls it while it starts, before any event.
    void Initialize();
    // The variant assigned for the test `key`, or nothing.
    std::optional<std::string> GetVariant(std::string_view key) const;
    // "Group_03" for 3.
    static std::string GetGroupName(int32_t id);

    const std::vector<Test>& GetTests() const { return tests; }
    const std::map<std::string, SavedValue, std::less<>>& GetSavedValues() const {
        return savedValues;
    }

  private:
    void RegisterListeners() override;
    // Either version; entries with an empty key are dropped.
    void Serialize(SaveArchive& archive) override;
    static void Validate(Test& test);
    // Whether the test's check ran and passed; logs "Test is not initialized!" otherwise.
    static bool IsUsable(const Test& test);
    static std::optional<std::string> Draw(const Test& test);
    static bool HasVariant(const Test& test, std::string_view variant);
    static int32_t GetVariantId(const Test& test, std::string_view variant);
    void ReportDimensions() const;
    void OnInit();

    std::vector<Test> tests;
    std::map<std::string, SavedValue, std::less<>> savedValues;
    // Assignments were drawn for a brand-new player in this run and not yet reported.
    bool initializedFirstTime = false;
};
