// Instantiating a 200-node template with 300 components: time per clone and heap
// allocations per node and component, against building the same tree by hand.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "bench/support/allocation_count.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"

namespace {

using namespace Engine;

// Holds only plain values, so its fields need no heap memory of their own.
class Spin : public Component {
  public:
    float speed = 1;
    Vector3 axis{0, 1, 0};
    bool local = true;
};

// Adds the harder fields to clone: a string, and a reference to another node of the same tree.
class Marker : public Component {
  public:
    std::string label;
    Color tint;
    int score = 0;
    Ref<Node> anchor;
};

// Registration happens during static initialisation, before any benchmark loads the template. The
// type and field names must match the strings NodeJson writes.
const auto spinType = Reflect::Component<Spin>("BenchSpin")
                          .Field("speed", &Spin::speed)
                          .Field("axis", &Spin::axis)
                          .Field("local", &Spin::local);
const auto markerType = Reflect::Component<Marker>("BenchMarker")
                            .Field("label", &Marker::label)
                            .Field("tint", &Marker::tint)
                            .Field("score", &Marker::score)
                            .Field("anchor", &Marker::anchor);

constexpr int kNodes = 200;
// Follows from kNodes: 200 Spins plus a Marker on each of the 100 even numbers from 0 to 198.
// Change the two together, since Report divides by their sum.
constexpr int kComponents = 300;
constexpr int kGroups = 10;  // root -> 10 groups -> leaves

// Node i gets a Spin; every even node also a Marker pointing at its parent (the root at itself).
std::string NodeJson(int i, const std::string& children) {
    std::string json = R"({"name": "N)";
    json += std::to_string(i);
    json += R"(", "position": [1, 2, 3], "components": [)";
    json += R"({"type": "BenchSpin", "speed": 2, "axis": [1, 0, 0]})";
    if (i % 2 == 0) {
        json +=
            R"(, {"type": "BenchMarker", "label": "m", "tint": "#FF0000FF", "score": 3, "anchor": )";
        json += i == 0 ? R"({"ref": "."})" : R"({"ref": ".."})";
        json += "}";
    }
    json += R"(], "children": [)";
    // Inserted as it stands, so the caller must put commas between the children and none after the
    // last.
    json += children;
    json += "]}";
    return json;
}

// Spreads the remainder over the first groups: 189 leaves over 10 groups give 18 each with 9 left,
// so groups 0 to 8 hold 19 and group 9 holds 18.
int LeavesOfGroup(int g) {
    constexpr int leaves = kNodes - 1 - kGroups;
    return leaves / kGroups + (g < leaves % kGroups ? 1 : 0);
}

std::string TreeJson() {
    // 1 root + 10 groups + 189 leaves = 200 nodes; 200 + 100 components.
    int next = 1 + kGroups;
    std::string groups;
    for (int g = 0; g < kGroups; ++g) {
        std::string leaves;
        for (int l = 0; l < LeavesOfGroup(g); ++l) {
            if (l) leaves += ',';
            leaves += NodeJson(next++, "");
        }
        if (g) groups += ',';
        // Groups take numbers 1 to 10 and leaves start at 11, so each number from 0 to 199 is used
        // once.
        groups += NodeJson(1 + g, leaves);
    }
    return NodeJson(0, groups);
}

// Writes the tree to a temporary folder, makes that the asset root and loads the template from it.
// The process id in the folder's name keeps simultaneous runs apart.
struct Fixture {
    Fixture() {
        dir =
            std::filesystem::temp_directory_path() / ("racer-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Props");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(dir / "Props/Tree.json") << TreeJson();
        AssetFolder::SetRoot(dir);
        tree = Resources::Load("Props/Tree");
    }
    ~Fixture() {
        // Gives up its own reference first, then unloads the assets, and only then deletes the
        // files.
        tree.reset();
        Resources::UnloadAll();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    TemplateRef tree;
};

// Divides by the clones made, then by 500 nodes and components: 1,000 allocations per clone would
// show as 2 each.
void Report(benchmark::State& state, long allocations) {
    const double clones = static_cast<double>(state.iterations());
    state.counters["allocs_per_clone"] = static_cast<double>(allocations) / clones;
    state.counters["allocs_per_node_and_component"] =
        static_cast<double>(allocations) / clones / (kNodes + kComponents);
}

void BM_InstantiateTemplate(benchmark::State& state) {
    World world;
    Fixture fixture;
    // A wrong node count would make the per-node figures meaningless, so it ends the run with an
    // error.
    if (!fixture.tree || fixture.tree->nodes().size() != kNodes) {
        state.SkipWithError("the template did not load");
        return;
    }
    long allocations = 0;
    for (auto _ : state) {
        const long before = Bench::AllocationCount();
        Node* clone = Instantiate(fixture.tree);
        // Adds only the difference across Instantiate; pausing the timer does not stop the
        // allocation counter, so the teardown has to fall outside this pair of readings.
        allocations += Bench::AllocationCount() - before;
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        // Removing each clone keeps the world the same size for every iteration.
        world.DestroyImmediate(clone);
        state.ResumeTiming();
    }
    Report(state, allocations);
}
BENCHMARK(BM_InstantiateTemplate);

// The same tree written out in code: the floor a template clone is measured against.
void BuildByHand(Node& parent, int& next, int depth, int group) {
    // Numbers run depth first here, so group 1 is node 21 rather than 2 as in TreeJson. The totals
    // still agree: 100 of the 200 numbers are even and get a Marker.
    const int i = next++;
    std::string name = "N";
    name += std::to_string(i);
    auto node = Node::NewDetached(std::move(name));
    node->SetLocalPosition({1, 2, 3});
    auto* spin = node->AddComponent<Spin>();
    spin->speed = 2;
    spin->axis = {1, 0, 0};
    // Kept because `node` is moved into the parent below, while the children still have to be
    // attached to it.
    Node* raw = node.get();
    if (i % 2 == 0) {
        auto* marker = node->AddComponent<Marker>();
        marker->label.assign(1, 'm');  // GCC 12 misreads a literal assignment here (-Wrestrict)
        marker->tint = {1, 0, 0, 1};
        marker->score = 3;
        // The root points at itself, not at the holder, as "." does in the template.
        marker->anchor = depth == 0 ? raw : &parent;
    }
    parent.AddChild(std::move(node));
    // Depth 0 is the root, 1 a group and 2 a leaf, where the recursion ends.
    if (depth == 0)
        for (int g = 0; g < kGroups; ++g) BuildByHand(*raw, next, 1, g);
    if (depth == 1)
        for (int l = 0; l < LeavesOfGroup(group); ++l) BuildByHand(*raw, next, 2, group);
}

void BM_BuildSameTreeByHand(benchmark::State& state) {
    World world;
    Node* holder = world.CreateNode("Holder");
    long allocations = 0;
    for (auto _ : state) {
        const long before = Bench::AllocationCount();
        // Restarts the numbering, so each iteration builds the same names and Markers.
        int next = 0;
        BuildByHand(*holder, next, 0, 0);
        allocations += Bench::AllocationCount() - before;
        state.PauseTiming();
        // The tree just built is the holder's only child, because the previous one was destroyed
        // in its own iteration.
        world.DestroyImmediate(holder->GetChild(0));
        state.ResumeTiming();
    }
    Report(state, allocations);
}
BENCHMARK(BM_BuildSameTreeByHand);

}  // namespace
