/*
 * Follows templates from JSON file to living nodes: Resources::Load reads a node tree together
 * with the templates nested in it and caches the result, and Instantiate clones that into the
 * active scene. The tests write files, load them and inspect the clones. They concentrate on
 * references being wired inside each clone, on what an override replaces and what it keeps, and on
 * faults that name file, node and field. A failed load gives an empty TemplateRef and logged
 * errors, never a partly built tree.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "tests/support/asset_dir.h"

using namespace Engine;

namespace {

class TMover : public Component {
  public:
    float speed = 1;
};

// A field type whose reader throws on anything but a number.
struct Fragile {
    double value = 0;
};
// Takes no part in error reporting: the exception leaves this function, and the loader must turn
// it into a "could not be read" error for the field.
bool ReadFragile(Fragile& out, const Json& j, ReadContext&) {
    out.value = j.get<double>();  // nlohmann throws type_error on a string
    return true;
}
const auto fragileType = Reflect::Type<Fragile>("Fragile", ReadFragile);

// Pairs a plain value with a reference, so that an override can name one and must leave the other
// alone. It also puts a reference one level below the component's own fields.
struct Hinge {
    float angle = 0;
    Ref<Node> anchor;
};

// Carries references in several shapes: to a node, to a component, inside a struct, inside a
// vector, and to a template. The counters and targetAtAwake are not registered as fields, so JSON
// cannot set them and they show only what happened to that instance.
class Guard : public Component {
  public:
    Hinge hinge;
    Fragile fragile;
    int hp = 1;
    std::string label;
    Ref<Node> target;
    Ref<TMover> mover;
    std::vector<Ref<Node>> waypoints;
    TemplateRef spawn;
    // What the references read when Awake ran.
    int awakeCount = 0;
    int enableCount = 0;
    bool targetAtAwake = false;
    void Awake() override {
        ++awakeCount;
        targetAtAwake = static_cast<bool>(target);
    }
    void OnEnable() override { ++enableCount; }
};

const auto tMoverType = Reflect::Component<TMover>("TMover").Field("speed", &TMover::speed);
const auto hingeStruct =
    Reflect::Struct<Hinge>("Hinge").Field("angle", &Hinge::angle).Field("anchor", &Hinge::anchor);
const auto guardType = Reflect::Component<Guard>("TGuard")
                           .Field("hinge", &Guard::hinge)
                           .Field("fragile", &Guard::fragile)
                           .Field("hp", &Guard::hp)
                           .Field("label", &Guard::label)
                           .Field("target", &Guard::target)
                           .Field("mover", &Guard::mover)
                           .Field("waypoints", &Guard::waypoints)
                           .Field("spawn", &Guard::spawn);

class AssetsTemplate : public ::testing::Test {
  protected:
    ::Test::TestWorld tw_;
    ::Test::AssetDir assets_;
    Engine::LogCapture& log() { return tw_.log(); }
    // Joins the captured messages, so that a failed load prints its reasons next to the assertion.
    std::string Errors() {
        std::string out;
        for (auto& e : tw_.log().entries) out += e.message + "\n";
        return out;
    }
    ::Test::TestWorld& tw() { return tw_; }
};

// Shared by many tests, whose expected numbers come from here. A reference starts at the node
// holding the component: "." is that node, "Gate" a child and "../Gate" a sibling, while a leading
// "/" starts from the root's name. Wheel is inactive and Flag's component is disabled, so both
// states have to survive loading and cloning.
const char* kTower = R"({
    "name": "Tower", "tag": "Building", "layer": 3, "position": [1, 2, 3], "scale": [2, 2, 2],
    "components": [{"type": "TGuard", "hp": 7, "label": "top", "target": {"ref": "Gate"},
                    "hinge": {"angle": 30, "anchor": {"ref": "Gate"}},
                    "mover": {"ref": "Gate/Wheel"},
                    "waypoints": [{"ref": "."}, {"ref": "Gate"}, {"ref": "/Tower/Gate/Wheel"}]}],
    "children": [
        {"name": "Gate", "rotation": [0, 90, 0],
         "children": [{"name": "Wheel", "active": false,
                       "components": [{"type": "TMover", "speed": 4}]}]},
        {"name": "Flag", "components": [{"type": "TGuard", "enabled": false,
                                         "target": {"ref": "../Gate"}}]}
    ]})";

}  // namespace

TEST_F(AssetsTemplate, CloneCopiesTheTreeAndIsNamedAfterTheTemplate) {
    assets_.Write("Props/Tower.json", kTower);
    TemplateRef tower = Resources::Load("Props/Tower");
    ASSERT_TRUE(tower) << Errors();
    EXPECT_EQ(tower->name(), "Tower");

    Node* clone = Instantiate(tower);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Tower(Clone)");
    EXPECT_EQ(clone->scene(), &tw().world().activeScene());
    EXPECT_EQ(clone->tag(), "Building");
    EXPECT_EQ(clone->layer(), 3);
    EXPECT_EQ(clone->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(clone->localScale(), Vector3(2, 2, 2));
    ASSERT_EQ(clone->childCount(), 2u);
    Node* gate = clone->Find("Gate");
    Node* wheel = clone->Find("Gate/Wheel");
    ASSERT_TRUE(gate && wheel);
    EXPECT_EQ(clone->GetChild(1)->name(), "Flag");
    // The angles pass through a quaternion and back, so the comparison allows a small error.
    EXPECT_NEAR(gate->localEulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(wheel->activeSelf());
    EXPECT_FLOAT_EQ(wheel->GetComponent<TMover>()->speed, 4.0f);

    auto* guard = clone->GetComponent<Guard>();
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->hp, 7);
    EXPECT_EQ(guard->label, "top");
    EXPECT_EQ(guard->awakeCount, 1);
    EXPECT_EQ(guard->enableCount, 1);
    EXPECT_TRUE(guard->targetAtAwake);  // wired before the clone joined the scene
    auto* flag = clone->Find("Flag")->GetComponent<Guard>();
    // The file disables this component, so OnEnable must not run even though its node is active.
    EXPECT_FALSE(flag->enabled());
    EXPECT_EQ(flag->enableCount, 0);
    EXPECT_EQ(flag->target.Get(), gate);
    EXPECT_EQ(flag->hp, 1);  // left out: the constructor's value
}

// Makes two clones of one template and checks each against its own nodes. The last comparison
// rules out both clones pointing at the same node, such as one that belongs to the template.
TEST_F(AssetsTemplate, ReferencesPointIntoTheirOwnClone) {
    assets_.Write("Props/Tower.json", kTower);
    TemplateRef tower = Resources::Load("Props/Tower");
    ASSERT_TRUE(tower) << Errors();
    Node* a = Instantiate(tower);
    Node* b = Instantiate(tower);
    for (Node* clone : {a, b}) {
        auto* guard = clone->GetComponent<Guard>();
        EXPECT_EQ(guard->target.Get(), clone->Find("Gate"));
        EXPECT_EQ(guard->mover.Get(), clone->Find("Gate/Wheel")->GetComponent<TMover>());
        ASSERT_EQ(guard->waypoints.size(), 3u);
        EXPECT_EQ(guard->waypoints[0].Get(), clone);
        EXPECT_EQ(guard->waypoints[1].Get(), clone->Find("Gate"));
        EXPECT_EQ(guard->waypoints[2].Get(), clone->Find("Gate/Wheel"));
    }
    EXPECT_NE(a->GetComponent<Guard>()->target.Get(), b->GetComponent<Guard>()->target.Get());
}

TEST_F(AssetsTemplate, InstantiatePlacesTheCloneInWorldSpace) {
    assets_.Write("Props/Tower.json", kTower);
    TemplateRef tower = Resources::Load("Props/Tower");
    Node* parent = tw().world().CreateNode("Parent");
    parent->SetLocalPosition({10, 0, 0});
    const Quaternion turn = QuaternionFromEuler({0, 45, 0});
    // Position and rotation are in world space and replace the root's own from the file. The
    // parent sits at x = 10, so world (0, 5, 0) is local (-10, 5, 0).
    Node* clone = Instantiate(tower, Vector3(0, 5, 0), turn, parent);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parent(), parent);
    EXPECT_NEAR(glm::distance(clone->position(), Vector3(0, 5, 0)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(clone->localPosition(), Vector3(-10, 5, 0)), 0, 1e-4);
    // A quaternion and its negation are the same turn, so the absolute value of the dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(clone->rotation(), turn)), 1, 1e-5);
    EXPECT_EQ(Instantiate(nullptr), nullptr);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "The Object you want to instantiate is null."));
}

TEST_F(AssetsTemplate, LoadIsCachedUntilUnloaded) {
    assets_.Write("Props/Tower.json", kTower);
    TemplateRef first = Resources::Load("Props/Tower");
    ASSERT_TRUE(first);
    // With the file gone, the next Load can succeed only from the cache.
    std::filesystem::remove(assets_.path() / "Props/Tower.json");
    EXPECT_EQ(Resources::Load("Props/Tower"), first);  // not read again
    EXPECT_EQ(Resources::cachedCount(), 1u);
    // Empties the cache only. The variable first still holds the template, so it can be cloned
    // further down although a fresh Load now fails.
    Resources::UnloadAll();
    EXPECT_EQ(Resources::cachedCount(), 0u);
    EXPECT_FALSE(Resources::Load("Props/Tower"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Asset \"Props/Tower.json\" not found"));
    // The clone outlives the cache.
    Node* clone = Instantiate(first);
    EXPECT_EQ(clone->GetComponent<Guard>()->hp, 7);
}

TEST_F(AssetsTemplate, NestedTemplatesTakeOverrides) {
    assets_.Write("Props/Tower.json", kTower);
    // An entry with "prefab" starts from that template and changes it. Plain keys replace the
    // template's, and a component entry changes the one of the same type or, like TMover on West,
    // is added when there is none. Among the children, "path" reaches a node inside the template,
    // while "name" adds a new one such as Banner.
    assets_.Write("Levels/Castle.json", R"({
        "name": "Castle",
        "children": [
            {"name": "Keep"},
            {"prefab": "Props/Tower", "name": "West", "position": [-5, 0, 0],
             "components": [{"type": "TGuard", "hp": 9, "target": {"ref": "../Keep"}},
                            {"type": "TMover", "speed": 2}],
             "children": [{"path": "Gate/Wheel", "active": true,
                           "components": [{"type": "TMover", "speed": 8}]},
                          {"path": "Flag", "components": [{"type": "TGuard", "label": "west"}]},
                          {"name": "Banner"}]},
            {"prefab": "Props/Tower"}
        ]})");
    TemplateRef castle = Resources::Load("Levels/Castle");
    ASSERT_TRUE(castle) << Errors();
    Node* clone = Instantiate(castle);
    ASSERT_EQ(clone->childCount(), 3u);
    Node* west = clone->GetChild(1);
    EXPECT_EQ(west->name(), "West");
    EXPECT_EQ(west->localPosition(), Vector3(-5, 0, 0));
    EXPECT_EQ(west->tag(), "Building");  // not overridden: the template's
    auto* guard = west->GetComponent<Guard>();
    EXPECT_EQ(guard->hp, 9);
    EXPECT_EQ(guard->label, "top");
    EXPECT_EQ(guard->target.Get(), clone->Find("Keep"));  // the override's reference wins
    // The mover is not overridden, so it still names the Wheel, and it has to be the Wheel of this
    // instance.
    EXPECT_EQ(guard->mover.Get(), west->Find("Gate/Wheel")->GetComponent<TMover>());
    EXPECT_EQ(guard->waypoints[2].Get(), west->Find("Gate/Wheel"));  // "/Tower/..." inside
    ASSERT_NE(west->GetComponent<TMover>(), nullptr);                // added by the instance
    EXPECT_FLOAT_EQ(west->GetComponent<TMover>()->speed, 2.0f);
    Node* wheel = west->Find("Gate/Wheel");
    // The template has Wheel inactive; the override turns it on for this instance.
    EXPECT_TRUE(wheel->activeInHierarchy());
    EXPECT_FLOAT_EQ(wheel->GetComponent<TMover>()->speed, 8.0f);
    EXPECT_EQ(west->Find("Flag")->GetComponent<Guard>()->label, "west");
    EXPECT_EQ(west->Find("Flag")->GetComponent<Guard>()->target.Get(), west->Find("Gate"));
    // Added children follow the template's own two, Gate and Flag, which puts Banner at index 2.
    EXPECT_EQ(west->GetChild(2)->name(), "Banner");

    // A second instance of the same template without overrides, which shows that West's changes
    // did not leak into its neighbour.
    Node* plain = clone->GetChild(2);
    EXPECT_EQ(plain->name(), "Tower");
    EXPECT_EQ(plain->GetComponent<Guard>()->hp, 7);
    EXPECT_FALSE(plain->Find("Gate/Wheel")->activeSelf());
    // The cached inner template is not touched by the outer one's overrides.
    EXPECT_FLOAT_EQ(Instantiate(Resources::Load("Props/Tower"))
                        ->Find("Gate/Wheel")
                        ->GetComponent<TMover>()
                        ->speed,
                    4.0f);
}

TEST_F(AssetsTemplate, ClonesAreNamedAfterTheirTemplate) {
    assets_.Write("Props/Tower.json", kTower);
    // Unnamed roots take the file's name; a template may be a variant of another.
    assets_.Write("Props/Crate.json", R"({"children": [{"components": [{"type": "TMover"}]}]})");
    // The root gives no name, so the variant is called after its own file and not after the tower
    // it builds on. Its scale replaces the tower's [2, 2, 2].
    assets_.Write("Props/BigTower.json", R"({"prefab": "Props/Tower", "scale": [3, 3, 3]})");
    assets_.Write("Props/Yard.json",
                  R"({"name": "Yard", "children": [{"prefab": "Props/BigTower"}]})");
    Node* crate = Instantiate(Resources::Load("Props/Crate"));
    ASSERT_NE(crate, nullptr) << Errors();
    EXPECT_EQ(crate->name(), "Crate(Clone)");
    // Only an unnamed root takes the file's name; an unnamed node below it is called "Node".
    EXPECT_EQ(crate->GetChild(0)->name(), "Node");
    Node* big = Instantiate(Resources::Load("Props/BigTower"));
    ASSERT_NE(big, nullptr) << Errors();
    EXPECT_EQ(big->name(), "BigTower(Clone)");
    EXPECT_EQ(big->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(big->GetComponent<Guard>()->target.Get(), big->Find("Gate"));
    // A path with ".." is refused even though it would lead to a file that exists. Load gives an
    // empty result, for which Instantiate returns null.
    Node* yard = Instantiate(Resources::Load("Levels/../Props/Yard"));
    EXPECT_EQ(yard, nullptr);
    yard = Instantiate(Resources::Load("Props/Yard"));
    ASSERT_NE(yard, nullptr) << Errors();
    // "(Clone)" is added only to the root of what is cloned, so the nested instance keeps the bare
    // name.
    EXPECT_EQ(yard->GetChild(0)->name(), "BigTower");
}

TEST_F(AssetsTemplate, OverridesReplaceOnlyTheReferencesTheyName) {
    assets_.Write("Props/Tower.json", kTower);
    // Row A changes one member of a struct and replaces an array; row B clears references with
    // null and the array with []. A key that is absent keeps the tower's value, whereas null
    // empties it, and the checks below depend on that difference.
    assets_.Write("Levels/Row.json", R"({"name": "Row", "children": [
        {"prefab": "Props/Tower", "name": "A",
         "components": [{"type": "TGuard", "hinge": {"angle": 45}, "waypoints": [{"ref": "Gate"}]}]},
        {"prefab": "Props/Tower", "name": "B",
         "components": [{"type": "TGuard", "hinge": {"anchor": null}, "target": null, "waypoints": []}]}
    ]})");
    TemplateRef row = Resources::Load("Levels/Row");
    ASSERT_TRUE(row) << Errors();
    Node* clone = Instantiate(row);
    Node* a = clone->Find("A");
    Node* b = clone->Find("B");
    auto* ga = a->GetComponent<Guard>();
    EXPECT_FLOAT_EQ(ga->hinge.angle, 45.0f);
    EXPECT_EQ(ga->hinge.anchor.Get(), a->Find("Gate"));  // the struct kept what it did not name
    ASSERT_EQ(ga->waypoints.size(), 1u);                 // arrays are replaced whole
    EXPECT_EQ(ga->waypoints[0].Get(), a->Find("Gate"));
    auto* gb = b->GetComponent<Guard>();
    // The override named only the anchor, so the angle is still the tower's 30.
    EXPECT_FLOAT_EQ(gb->hinge.angle, 30.0f);
    EXPECT_FALSE(gb->hinge.anchor);
    EXPECT_FALSE(gb->target);
    EXPECT_TRUE(gb->waypoints.empty());
    EXPECT_EQ(gb->mover.Get(), b->Find("Gate/Wheel")->GetComponent<TMover>());
}

TEST_F(AssetsTemplate, TemplateFieldsHoldLoadedTemplates) {
    assets_.Write("Props/Tower.json", kTower);
    assets_.Write(
        "Props/Spawner.json",
        R"({"name": "Spawner", "components": [{"type": "TGuard", "spawn": "Props/Tower"}]})");
    TemplateRef spawner = Resources::Load("Props/Spawner");
    ASSERT_TRUE(spawner) << Errors();
    Node* clone = Instantiate(spawner);
    const TemplateRef& spawn = clone->GetComponent<Guard>()->spawn;
    // The field compares equal to a direct Load, which returns the cached template, so spawning
    // from it and loading by path give the same thing.
    EXPECT_EQ(spawn, Resources::Load("Props/Tower"));
    EXPECT_EQ(Instantiate(spawn)->name(), "Tower(Clone)");
}

// Each text is saved as Levels/L.json and must fail to load with all of its messages logged. Two
// messages are listed where the cause is reported first and then again by the file or field that
// asked for the broken template.
TEST_F(AssetsTemplate, FaultyTemplatesNameFileNodeAndField) {
    struct Case {
        const char* text;
        std::vector<const char*> messages;
    };
    assets_.Write("Props/Tower.json", kTower);
    // Loop holds itself directly. Ping and Pong hold each other, one through a component's
    // template field and the other through a nested child, so both kinds of link must be followed
    // when looking for a cycle; unchecked, loading would recurse without end.
    assets_.Write("Props/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Props/Loop"}]})");
    assets_.Write("Props/Ping.json",
                  R"({"name": "Ping", "components": [{"type": "TGuard", "spawn": "Props/Pong"}]})");
    assets_.Write("Props/Pong.json", R"({"name": "Pong", "children": [{"prefab": "Props/Ping"}]})");
    // Messages locate a node by the names above it. An instance without a name goes by its
    // template's, as in "L/Tower", and "?" stands in when the prefab value is not a path. A field
    // is prefixed by its component's type, as in "TGuard.hp", but a component whose type is
    // unknown or left out is given by index, as in "components[0]".
    const Case cases[] = {
        {R"({"name": "L", "children": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {R"(Bad asset "Levels/L.json", node "L/A", field "components[0]": unknown component type "Nope")"}},
        {R"({"name": "L", "components": [{"type": "TGuard", "hpp": 1}]})",
         {R"(Bad asset "Levels/L.json", node "L", field "TGuard.hpp": TGuard has no field "hpp")"}},
        {R"({"name": "L", "children": [{"name": "B", "components": [{"type": "TGuard", "hp": "x"}]}]})",
         {R"(Bad asset "Levels/L.json", node "L/B", field "TGuard.hp": expected an integer)"}},
        {R"({"name": "L", "components": [{"hp": 1}]})",
         {R"(node "L", field "components[0]": a component needs its "type")"}},
        {R"({"name": "L", "children": [{"prefab": "Props/Missing", "name": "M"}]})",
         {R"(Asset "Props/Missing.json" not found)",
          R"(Bad asset "Levels/L.json", node "L/M", field "prefab": template "Props/Missing" could not be loaded)"}},
        {R"({"name": "L", "components": [{"type": "TGuard", "target": {"ref": "../Nope"}}]})",
         {R"(Bad asset "Levels/L.json", node "L", field "TGuard.target": reference "../Nope" names no node)"}},
        {R"({"name": "L", "children": [{"name": "C", "components": [{"type": "TGuard", "waypoints": [{"ref": "."}, {"ref": "D"}]}]}]})",
         {R"(node "L/C", field "TGuard.waypoints[1]": reference "D" names no node)"}},
        {R"({"name": "L", "components": [{"type": "TGuard", "mover": {"ref": "."}}]})",
         {R"(node "L", field "TGuard.mover": node "L" has no TMover component)"}},
        {R"({"name": "L", "components": [{"type": "TGuard", "spawn": "Props/Missing"}]})",
         {R"(Bad asset "Levels/L.json", node "L", field "TGuard.spawn": template "Props/Missing" could not be loaded)"}},
        {R"({"name": "L", "children": [{"prefab": "Props/Loop"}]})",
         {R"(Template "Props/Loop" contains itself)",
          R"(Bad asset "Levels/L.json", node "L/Loop", field "prefab": template "Props/Loop" could not be loaded)"}},
        {R"({"name": "L", "children": [{"prefab": "Props/Ping"}]})",
         {R"(Template "Props/Ping" contains itself)",
          R"(Bad asset "Props/Ping.json", node "Ping", field "TGuard.spawn": template "Props/Pong" could not be loaded)"}},
        {R"({"name": "L", "children": [{"prefab": "Props/Tower", "children": [{"path": "Gate/Nope"}]}]})",
         {R"(node "L/Tower", field "children": no node "Gate/Nope" to override)"}},
        {R"({"name": "L", "children": [{"prefab": "Props/Tower", "color": 1}]})",
         {R"(node "L/Tower": unknown key "color" in an override)"}},
        {R"({"name": "L", "children": [{"name": "E", "colour": 1}]})",
         {R"(Bad asset "Levels/L.json", node "L/E": unknown node key "colour")"}},
        {R"({"name": "L", "children": [{"name": "F", "position": [1, 2]}]})",
         {R"(node "L/F", field "position": expected an array of 3 numbers)"}},
        {R"({"name": "L", "children": [{"prefab": 3}]})",
         {R"(node "L/?", field "prefab": expected a template path)"}},
        {R"({"name": "L", "children": 3})",
         {R"(node "L", field "children": expected an array of nodes)"}},
        {R"([{"name": "L"}])", {R"(Bad asset "Levels/L.json": a template is a node object)"}},
        {R"({"name": "L", )", {R"(Bad asset "Levels/L.json": [json.exception.parse_error)"}},
        {R"({"name": "L", "children": [{"name": "G", "components": [{"type": "TGuard", "fragile": "x"}]}]})",
         {R"(Bad asset "Levels/L.json", node "L/G", field "TGuard.fragile": could not be read: [json.exception.type_error)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same path is rewritten for each case without emptying the cache. That works because
        // a failed load leaves nothing cached under its path; otherwise later cases would not be
        // read.
        assets_.Write("Levels/L.json", c.text);
        log().Clear();
        EXPECT_FALSE(Resources::Load("Levels/L"));
        for (const char* m : c.messages)
            EXPECT_TRUE(log().Contains(LogLevel::Error, m)) << Errors();
    }
    // None of the failed loads may leave nodes behind in the active scene.
    EXPECT_EQ(tw().world().activeScene().rootCount(), 0u);
}

TEST_F(AssetsTemplate, DeepNestingIsRefused) {
    std::string text;
    // Each round opens an object and an array, and "]}" closes them again, so the JSON is valid
    // and it is the loader's limit of 64 that refuses the 100 levels.
    for (int i = 0; i < 100; ++i) text += R"({"name": "N", "children": [)";
    text += "{}";
    for (int i = 0; i < 100; ++i) text += "]}";
    assets_.Write("Levels/Deep.json", text);
    EXPECT_FALSE(Resources::Load("Levels/Deep"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "nodes nested deeper than 64"));

    // A chain of templates each holding the next.
    for (int i = 0; i < 20; ++i)
        assets_.Write("Chain/T" + std::to_string(i) + ".json",
                      R"({"name": "T", "children": [{"prefab": "Chain/T)" + std::to_string(i + 1) +
                          R"("}]})");
    // Ends the chain: T0 holds T1 and so on up to T19, which holds this one. Nothing repeats among
    // the 21 files, so the refusal must come from the depth limit of 16 and not from the check for
    // cycles.
    assets_.Write("Chain/T20.json", R"({"name": "End"})");
    log().Clear();
    EXPECT_FALSE(Resources::Load("Chain/T0"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "templates nested deeper than 16"));
}

TEST_F(AssetsTemplate, DamagedFilesNeverBreakTheLoader) {
    // Every single-character damage of a good file either loads or fails with an error.
    const std::string good = kTower;
    const char damage[] = {'"', '{', ']', '0', 'x', ',', '/'};
    // The former level is kept so that it can be put back after the loop.
    const LogLevel console = Log::consoleLevel();
    Log::SetConsoleLevel(LogLevel::Exception);  // hundreds of expected errors
    int failures = 0;
    for (size_t at = 0; at < good.size(); at += 7) {
        std::string text = good;
        text[at] = damage[at % sizeof(damage)];
        assets_.Write("Props/Damaged.json", text);
        log().Clear();
        // Empties the cache between rounds. A file that loaded despite its damage would otherwise
        // be returned again for the same path, and the next text would go unread.
        Resources::UnloadAll();
        TemplateRef t = Resources::Load("Props/Damaged");
        // Either outcome is accepted, since a changed character inside a name can leave a valid
        // file. A refusal must come with at least one logged error, and a template that loads must
        // also survive being cloned.
        if (!t) {
            ++failures;
            EXPECT_GE(log().Count(LogLevel::Error), 1u) << text;
            continue;
        }
        Node* clone = Instantiate(t);
        ASSERT_NE(clone, nullptr);
        // Removed at once, so that clones do not pile up in the scene over the rounds.
        tw().world().DestroyImmediate(clone);
    }
    Log::SetConsoleLevel(console);
    // With no failures at all, the check for a logged error would not have run once, and the test
    // would prove little.
    EXPECT_GT(failures, 0);
}
