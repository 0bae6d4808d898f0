/*
 * Exercises reading JSON into C++ values through Reflect registrations: an enum, a type with its
 * own reader, nested structs, a base struct and two components are registered, then fed good and
 * bad text. ReadStruct, ReadValue and ReadFields work through a ReadContext, which records failure
 * and carries the file name, node path and field path that the messages quote. Further tests cover
 * Resources::LoadData, where a fault must leave the caller's struct as it was, and AssetFolder,
 * which picks the root folder and vets paths. Registrations at namespace scope run before the test
 * bodies that depend on them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/assets.h"
#include "tests/support/asset_dir.h"

using namespace Engine;

namespace {

enum class Kind { ROAD, WATER, STONE };

struct Wheel {
    // The default is part of a test: an empty object among the wheels must come out with this
    // radius, so array elements start out default-constructed.
    float radius = 0.5f;
    std::vector<int> teeth;
};

// A type with its own JSON form: "3..7".
struct Span {
    int from = 0, to = 0;
};

struct BaseSettings {
    int version = 1;
};

// Holds the value kinds under test. A member without a matching Field entry in sampleStruct is
// unknown to the reader, and its key in the JSON is refused with "Sample has no field".
struct Sample : BaseSettings {
    int count = 0;
    // One byte wide, so 255 is the largest value accepted; 256 and -1 must be reported as out of
    // range, not wrapped.
    uint8_t small = 0;
    float speed = 0;
    double precise = 0;
    bool flag = false;
    std::string label;
    Vector2 v2{0};
    Vector3 v3{0};
    Vector4 v4{0};
    // Starts as the identity rotation. In JSON a turn is three Euler angles, and the four-number
    // form is refused.
    Quaternion turn{1, 0, 0, 0};
    Color tint;
    Kind kind = Kind::ROAD;
    std::vector<Kind> kinds;
    std::vector<bool> switches;
    std::vector<Color> palette;
    Wheel wheel;
    std::vector<Wheel> wheels;
    Span span;
    int doubled = 0;  // custom field reader: the file holds half the value
    Ref<Node> target;
};

// Splits at the first ".." and parses each side: in "3..7" the dots are found at 1, giving "3" and
// "7". A value that is no string or has no dots fails through ctx.Fail. std::stoi throws on text
// such as "a", and nothing here catches it; the loader is expected to turn that into an error
// naming the field, which the "Config/Thrown" case checks.
bool ReadSpan(Span& out, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected \"from..to\"");
    const std::string s = j.get<std::string>();
    const size_t dots = s.find("..");
    if (dots == std::string::npos) return ctx.Fail("expected \"from..to\"");
    out.from = std::stoi(s.substr(0, dots));
    out.to = std::stoi(s.substr(dots + 2));
    return true;
}

// The strings are what the JSON must spell, and the first argument is the type name quoted in
// messages such as "Kind has no member".
const auto kindEnum = Reflect::Enum<Kind>(
    "Kind", {{"ROAD", Kind::ROAD}, {"WATER", Kind::WATER}, {"STONE", Kind::STONE}});
const auto spanType = Reflect::Type<Span>("Span", ReadSpan);
// Each entry ties a JSON key to a member pointer. Renaming a member breaks the build here, while
// the key that data files use stays as the string says.
const auto wheelStruct =
    Reflect::Struct<Wheel>("Wheel").Field("radius", &Wheel::radius).Field("teeth", &Wheel::teeth);
const auto sampleStruct = Reflect::Struct<Sample>("Sample")
                              .Base<BaseSettings>()
                              .Field("count", &Sample::count)
                              .Field("small", &Sample::small)
                              .Field("speed", &Sample::speed)
                              .Field("precise", &Sample::precise)
                              .Field("flag", &Sample::flag)
                              .Field("label", &Sample::label)
                              .Field("v2", &Sample::v2)
                              .Field("v3", &Sample::v3)
                              .Field("v4", &Sample::v4)
                              .Field("turn", &Sample::turn)
                              .Field("tint", &Sample::tint)
                              .Field("kind", &Sample::kind)
                              .Field("kinds", &Sample::kinds)
                              .Field("switches", &Sample::switches)
                              .Field("palette", &Sample::palette)
                              .Field("wheel", &Sample::wheel)
                              .Field("wheels", &Sample::wheels)
                              .Field("span", &Sample::span)
                              .Field("doubled", &Sample::doubled,
                                     [](int& out, const Json& j, ReadContext& ctx) {
                                         int half = 0;
                                         // Delegating to ReadValue keeps the usual "expected an
                                         // integer" error for a wrong type. The member is written
                                         // only after that succeeds, so 21 in the file becomes 42
                                         // and a bad value changes nothing.
                                         if (!ReadValue(half, j, ctx)) return false;
                                         out = half * 2;
                                         return true;
                                     })
                              .Field("target", &Sample::target);
// Registered after the struct deriving from it: bases link on first use.
const auto baseStruct =
    Reflect::Struct<BaseSettings>("BaseSettings").Field("version", &BaseSettings::version);

// Parses the text, reads it into the struct and returns whether that worked. On the way it checks
// that three signals of failure agree: the return value, ctx.failed() and an Error entry in the
// log. The log passed in must hold no earlier errors, since the count covers everything captured
// so far.
bool Read(const char* text, Sample& out, LogCapture& log) {
    ReadContext ctx("Config/Sample.json");
    const bool ok = ReadStruct(Json::parse(text), out, ctx);
    EXPECT_EQ(ok, !ctx.failed());
    EXPECT_EQ(ok, log.Count(LogLevel::Error) == 0);
    return ok;
}

}  // namespace

TEST(AssetsReflection, ReadsEveryFieldType) {
    LogCapture log;
    Sample s;
    // The "target" field is left out on purpose of this input, because a node reference is refused
    // outside templates and scenes.
    ASSERT_TRUE(Read(R"({
        "version": 3, "count": -42, "small": 255, "speed": 2.5, "precise": 0.125, "flag": true,
        "label": "Brick", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [0, 90, 0],
        "tint": "#FF800040", "kind": "WATER", "kinds": ["STONE", "ROAD"],
        "switches": [true, false, true], "palette": [[1, 0, 0], [0, 1, 0, 0.5]],
        "wheel": {"radius": 2, "teeth": [1, 2]}, "wheels": [{"radius": 3}, {}],
        "span": "3..7", "doubled": 21
    })",
                     s, log));
    EXPECT_EQ(s.version, 3);
    EXPECT_EQ(s.count, -42);
    EXPECT_EQ(s.small, 255);
    EXPECT_FLOAT_EQ(s.speed, 2.5f);
    EXPECT_DOUBLE_EQ(s.precise, 0.125);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.label, "Brick");
    EXPECT_EQ(s.v2, Vector2(1, 2));
    EXPECT_EQ(s.v3, Vector3(1, 2, 3));
    EXPECT_EQ(s.v4, Vector4(1, 2, 3, 4));
    // Turning +Z by 90 degrees about Y must give +X. This checks the unit and the direction of the
    // rotation without comparing quaternion components, whose signs may differ for the same turn.
    const Vector3 turned = s.turn * Vector3(0, 0, 1);
    EXPECT_NEAR(turned.x, 1, 1e-5);
    EXPECT_NEAR(turned.z, 0, 1e-5);
    EXPECT_FLOAT_EQ(s.tint.r, 1.0f);
    // Hex pairs are divided by 255: 80 is 128 and 40 is 64, with alpha as the fourth pair.
    EXPECT_FLOAT_EQ(s.tint.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(s.tint.b, 0.0f);
    EXPECT_FLOAT_EQ(s.tint.a, 64 / 255.0f);
    EXPECT_EQ(s.kind, Kind::WATER);
    EXPECT_EQ(s.kinds, (std::vector<Kind>{Kind::STONE, Kind::ROAD}));
    EXPECT_EQ(s.switches, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(s.palette.size(), 2u);
    // Three numbers are enough for a colour; alpha then becomes 1.
    EXPECT_EQ(s.palette[0], Color(1, 0, 0, 1));
    EXPECT_EQ(s.palette[1], Color(0, 1, 0, 0.5f));
    EXPECT_FLOAT_EQ(s.wheel.radius, 2.0f);
    EXPECT_EQ(s.wheel.teeth, (std::vector<int>{1, 2}));
    ASSERT_EQ(s.wheels.size(), 2u);
    EXPECT_FLOAT_EQ(s.wheels[0].radius, 3.0f);
    EXPECT_FLOAT_EQ(s.wheels[1].radius, 0.5f);  // left out: the struct's default
    EXPECT_EQ(s.span.from, 3);
    EXPECT_EQ(s.span.to, 7);
    EXPECT_EQ(s.doubled, 42);
}

TEST(AssetsReflection, LeftOutFieldsKeepTheirValues) {
    LogCapture log;
    Sample s;
    // Set away from the defaults, so a reader that reset the struct before filling it would be
    // caught.
    s.count = 9;
    s.label = "kept";
    ASSERT_TRUE(Read(R"({"speed": 1})", s, log));
    EXPECT_EQ(s.count, 9);
    EXPECT_EQ(s.label, "kept");
    EXPECT_FLOAT_EQ(s.speed, 1.0f);
}

// Each case must log exactly one error holding the file name, the full field path and the fault.
// Paths grow as the reader descends, with indexes from zero: the second tooth of the second wheel
// is wheels[1].teeth[1]. A further error logged on the way back out would break the count of 1.
TEST(AssetsReflection, BadValuesNameFileFieldAndFault) {
    struct Case {
        const char* json;
        const char* field;
        const char* fault;
    };
    // Some inputs are nearly right. 1e300 fits a double but not the float it is read into,
    // "#12345" is one digit short, "#GG0000" has the right length but not hex digits, and the
    // "../Camera" reference is well formed but stands in a context that is neither a template nor
    // a scene.
    const Case cases[] = {
        {R"({"count": "7"})", "count", "expected an integer"},
        {R"({"count": 1.5})", "count", "expected an integer"},
        {R"({"small": 256})", "small", "out of range"},
        {R"({"small": -1})", "small", "out of range"},
        {R"({"speed": 1e300})", "speed", "out of range"},
        {R"({"flag": 1})", "flag", "expected true or false"},
        {R"({"label": 3})", "label", "expected a string"},
        {R"({"v3": [1, 2]})", "v3", "expected an array of 3 numbers"},
        {R"({"v2": [1, "a"]})", "v2", "expected an array of 2 numbers"},
        {R"({"turn": [1, 0, 0, 0]})", "turn", "Euler angles"},
        {R"({"tint": "#12345"})", "tint", "expected a colour"},
        {R"({"tint": "#GG0000"})", "tint", "expected a colour"},
        {R"({"tint": [1, 1]})", "tint", "expected a colour"},
        {R"({"kind": "LAVA"})", "kind", "Kind has no member \"LAVA\""},
        {R"({"kind": 1})", "kind", "expected a Kind member name"},
        {R"({"kinds": ["ROAD", "SKY"]})", "kinds[1]", "no member \"SKY\""},
        {R"({"wheel": {"radiuss": 1}})", "wheel.radiuss", "Wheel has no field \"radiuss\""},
        {R"({"wheels": [{}, {"teeth": [1, true]}]})", "wheels[1].teeth[1]", "expected an integer"},
        {R"({"wheels": {}})", "wheels", "expected an array"},
        {R"({"span": 5})", "span", "expected \"from..to\""},
        {R"({"doubled": "x"})", "doubled", "expected an integer"},
        {R"({"speeed": 1})", "speeed", "Sample has no field \"speeed\""},
        {R"({"target": {"ref": "../Camera"}})", "target", "only allowed in templates and scenes"},
        {R"({"target": {"path": "x"}})", "target", "expected a node reference"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Log, struct and context are new for each case, because the error count and the failed
        // state would otherwise carry over.
        LogCapture log;
        Sample s;
        ReadContext ctx("Config/Sample.json");
        EXPECT_FALSE(ReadStruct(Json::parse(c.json), s, ctx));
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string& m = log.entries[0].message;
        EXPECT_NE(m.find("\"Config/Sample.json\""), std::string::npos) << m;
        EXPECT_NE(m.find(std::string("field \"") + c.field + "\""), std::string::npos) << m;
        EXPECT_NE(m.find(c.fault), std::string::npos) << m;
    }
}

TEST(AssetsReflection, TopLevelMustBeAnObject) {
    LogCapture log;
    Sample s;
    ReadContext ctx("Config/Sample.json");
    EXPECT_FALSE(ReadStruct(Json::parse("[1, 2]"), s, ctx));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "expected an object of Sample fields"));
}

// Both types are local and not passed to Reflect, yet the reads compile: registration is looked up
// at run time, and its absence is a logged error. The second read gets its own context because the
// first has already failed.
TEST(AssetsReflection, UnregisteredTypesFailCleanly) {
    struct Unlisted {
        int x = 0;
    };
    enum class Loose { A };
    LogCapture log;
    Unlisted u;
    Loose e = Loose::A;
    ReadContext ctx("x.json");
    EXPECT_FALSE(ReadValue(u, Json::parse("{}"), ctx));
    ReadContext ctx2("x.json");
    EXPECT_FALSE(ReadValue(e, Json::parse("\"A\""), ctx2));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "this field's type is not registered"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "this enum type is not registered"));
}

// Tree holds a vector of itself, so the text alone decides how deep the reader recurses. The 200
// levels are well-formed JSON, which leaves the reader's own limit to stop them; without one, a
// long enough file could exhaust the stack.
TEST(AssetsReflection, SelfNestingStructsStopAtTheDepthLimit) {
    struct Tree {
        std::vector<Tree> children;
    };
    // Registered inside the test because Tree is local to it. As a static it is registered once,
    // even when the test is repeated in the same process.
    [[maybe_unused]] static const auto treeStruct =
        Reflect::Struct<Tree>("Tree").Field("children", &Tree::children);
    std::string text;
    for (int i = 0; i < 200; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < 200; ++i) text += "]}";
    LogCapture log;
    Tree t;
    ReadContext ctx("Config/Tree.json");
    EXPECT_FALSE(ReadStruct(Json::parse(text), t, ctx));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nested too deeply"));
}

// Supplies an asset folder and a log capture to each test. Paths given to Write include the
// ".json" that the load calls leave off.
class AssetsDataFile : public ::testing::Test {
  protected:
    void Write(const std::string& path, const std::string& text) { dir_.Write(path, text); }
    ::Test::AssetDir dir_;
    LogCapture log_;
};

TEST_F(AssetsDataFile, LoadsDesignerDataFromTheConfigFolder) {
    Write("Config/Sample.json", R"({"count": 5, "kind": "STONE"})");
    Sample s;
    s.label = "default";
    ASSERT_TRUE(Resources::LoadData("Config/Sample", s));
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(s.kind, Kind::STONE);
    EXPECT_EQ(s.label, "default");
}

// LoadData is all or nothing. "Config/Half" holds a valid count of 5 beside a bad kind, and count
// must still be 77 afterwards, so a partial read may not reach the caller's struct. In
// "Config/Thrown" an exception escapes the field reader and must come back as an ordinary field
// error. The last two paths must be refused as paths, not reported as files that were not found.
TEST_F(AssetsDataFile, FaultyFilesLeaveTheStructUntouched) {
    struct Case {
        const char* path;
        const char* text;  // null: no file
        const char* message;
    };
    const Case cases[] = {
        {"Config/Missing", nullptr, "Asset \"Config/Missing.json\" not found"},
        {"Config/Broken", R"({"count": )",
         "Bad asset \"Config/Broken.json\": [json.exception.parse_error"},
        {"Config/Half", R"({"count": 5, "kind": "LAVA"})",
         "Bad asset \"Config/Half.json\", field \"kind\": Kind has no member \"LAVA\""},
        {"Config/Thrown", R"({"span": "a..b"})",
         "Bad asset \"Config/Thrown.json\", field \"span\": could not be read: stoi"},
        {"../Config/Sample", nullptr, "Bad asset path \"../Config/Sample\""},
        {"/etc/passwd", nullptr, "Bad asset path \"/etc/passwd\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.text) Write(std::string(c.path) + ".json", c.text);
        log_.Clear();
        Sample s;
        s.count = 77;
        EXPECT_FALSE(Resources::LoadData(c.path, s));
        EXPECT_EQ(s.count, 77);
        EXPECT_TRUE(log_.Contains(LogLevel::Error, c.message))
            << (log_.entries.empty() ? "" : log_.entries[0].message);
    }
}

namespace {
struct ModelSet {
    // In JSON a template field is a path string, or null for none; reading it loads the template.
    std::vector<TemplateRef> models;
    TemplateRef fallback;
};
const auto modelSetStruct = Reflect::Struct<ModelSet>("ModelSet")
                                .Field("models", &ModelSet::models)
                                .Field("fallback", &ModelSet::fallback);
}  // namespace

TEST_F(AssetsDataFile, DataNamesTemplatesByPath) {
    Write("Vehicles/B.json", R"({"name": "B"})");
    Write("Vehicles/H.json", R"({"name": "H"})");
    Write("Config/Models.json", R"({"models": ["Vehicles/B", "Vehicles/H"], "fallback": null})");
    ModelSet set;
    ASSERT_TRUE(Resources::LoadData("Config/Models", set));
    ASSERT_EQ(set.models.size(), 2u);
    EXPECT_EQ(set.models[0], Resources::Load("Vehicles/B"));
    EXPECT_EQ(set.models[1]->name(), "H");
    EXPECT_EQ(set.fallback, nullptr);

    // Rewrites the file loaded above. The next LoadData must see the new text, so data files are
    // read afresh, unlike templates, which stay cached.
    Write("Config/Models.json", R"({"models": ["Vehicles/B", "Vehicles/X"]})");
    ModelSet broken;
    EXPECT_FALSE(Resources::LoadData("Config/Models", broken));
    // The first path is good and only the second fails, yet the caller's vector must stay empty.
    // Two errors are expected: one for the absent template and one for the field that asked for
    // it.
    EXPECT_TRUE(broken.models.empty());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, R"(Asset "Vehicles/X.json" not found)"));
    EXPECT_TRUE(log_.Contains(
        LogLevel::Error,
        R"(Bad asset "Config/Models.json", field "models[1]": template "Vehicles/X" could not be loaded)"));
}

TEST(AssetsFolder, DefaultsToTheEnvironmentsFolder) {
    // The test runner points RACER_ASSETS at the source tree's assets.
    const char* env = std::getenv("RACER_ASSETS");
    if (!env) GTEST_SKIP() << "RACER_ASSETS is not set";
    EXPECT_EQ(AssetFolder::root(), std::filesystem::path(env));
}

TEST(AssetsFolder, TheProgramsOwnFolderGivesWayToTheEnvironments) {
    const char* env = std::getenv("RACER_ASSETS");
    if (!env) GTEST_SKIP() << "RACER_ASSETS is not set";
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // variable is unset.
    const std::string named = env;
    // While the variable is set, this call must not displace its folder. After unsetenv the same
    // call must take effect.
    AssetFolder::SetDefaultRoot("/elsewhere/assets");
    EXPECT_EQ(AssetFolder::root(), std::filesystem::path(named));
    unsetenv("RACER_ASSETS");
    AssetFolder::SetDefaultRoot("/elsewhere/assets");
    EXPECT_EQ(AssetFolder::root(), std::filesystem::path("/elsewhere/assets"));
    // The variable and the root are process-wide, so both are put back; later tests would
    // otherwise look in "/elsewhere/assets". The checks above use EXPECT, so a failed one still
    // gets this far.
    setenv("RACER_ASSETS", named.c_str(), 1);
    AssetFolder::SetRoot(named);
}

// Refused are the empty path, absolute paths, "." and ".." segments, empty segments from a doubled
// or trailing slash, backslashes and drive letters. Dots within a name, as in "a.b", and spaces
// are allowed.
TEST(AssetsFolder, AcceptsOnlyPlainRelativePaths) {
    for (const char* good : {"Levels/Level3", "Config/AppConfig", "UI/Win Menu", "a.b/c"})
        EXPECT_TRUE(AssetFolder::IsSafePath(good)) << good;
    for (const char* bad : {"", "/abs", "a/../b", "..", "a//b", "a/", "./a", "a\\b", "C:x"})
        EXPECT_FALSE(AssetFolder::IsSafePath(bad)) << bad;
}

namespace {
class Mover : public Component {
  public:
    float speed = 1;
};
class Spinner : public Mover {
  public:
    Vector3 axis{0, 1, 0};
};
const auto moverType = Reflect::Component<Mover>("Mover").Field("speed", &Mover::speed);
// Base<Mover>() is what makes "speed" a valid key for a Spinner; its own entry adds only "axis".
const auto spinnerType =
    Reflect::Component<Spinner>("Spinner").Base<Mover>().Field("axis", &Spinner::axis);
}  // namespace

TEST(AssetsReflection, ComponentsAreMadeByNameAndInheritFields) {
    LogCapture log;
    const ComponentType* type = TypeRegistry::FindComponent("Spinner");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(TypeRegistry::FindComponent(typeid(Spinner)), type);
    std::unique_ptr<Component> c = type->create();
    ReadContext ctx("Props/Fan.json");
    ctx.SetNodePath("Fan/Blades");
    std::vector<const FieldInfo*> set;
    // toObject turns the Component pointer into the one the field table works on. The last
    // argument lists keys to pass over, without which "type" would count as an unknown field. The
    // set collects the fields the JSON named, here speed and axis, hence the size of 2 below.
    ASSERT_TRUE(ReadFields(*type, type->toObject(c.get()),
                           Json::parse(R"({"type": "Spinner", "speed": 4, "axis": [1, 0, 0]})"),
                           ctx, &set, {"type"}));
    auto* spinner = dynamic_cast<Spinner*>(c.get());
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->speed, 4.0f);
    EXPECT_EQ(spinner->axis, Vector3(1, 0, 0));
    EXPECT_EQ(set.size(), 2u);

    // Clone receives the fields gathered by the read. Checking speed covers one inherited from
    // Mover.
    auto copy = type->Clone(*c, set);
    EXPECT_FLOAT_EQ(dynamic_cast<Spinner*>(copy.get())->speed, 4.0f);

    // No ignored keys and no set are passed this time. The node path given to the context earlier
    // must appear in the message between file and field.
    EXPECT_FALSE(ReadFields(*type, type->toObject(c.get()), Json::parse(R"({"spin": 1})"), ctx));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             R"(Bad asset "Props/Fan.json", node "Fan/Blades", field "spin": )"
                             R"(Spinner has no field "spin")"));
}
