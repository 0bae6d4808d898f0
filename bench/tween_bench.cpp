// Cost of a frame of running tweens: 400 float tweens on nodes against 400 tweeny tweens
// stepped by the same frame time and written to the same nodes, plus 150 looping sequences.
// Heap allocations per frame are counted through the global operator new.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <vector>

#include "bench/support/allocation_count.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTweens = 400;
constexpr int kSequences = 150;

std::vector<Node*> MakeNodes(World& world, int count) {
    std::vector<Node*> nodes;
    for (int i = 0; i < count; ++i) nodes.push_back(world.CreateNode("N"));
    return nodes;
}

// Runs frames of the manager only, after a warm-up, and reports allocations per frame.
void RunFrames(benchmark::State& state, TweenManager& tweens) {
    for (int i = 0; i < 10; ++i) tweens.Advance(kFrame, kFrame);
    Bench::AllocationsPerIteration allocations(state, "allocs_per_frame");
    for (auto _ : state) tweens.Advance(kFrame, kFrame);
}

void BM_Engine400FloatTweens(benchmark::State& state) {
    World world;
    auto nodes = MakeNodes(world, kTweens);
    for (int i = 0; i < kTweens; ++i)
        Tweens::LocalMoveY(nodes[i], 1, 1.0f + 0.001f * i)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    RunFrames(state, TweenManager::Current());
}
BENCHMARK(BM_Engine400FloatTweens);

void BM_Tweeny400FloatTweens(benchmark::State& state) {
    World world;
    auto nodes = MakeNodes(world, kTweens);
    std::vector<tweeny::tween<float>> tweens;
    for (int i = 0; i < kTweens; ++i)
        tweens.push_back(
            tweeny::from(0.0f).to(1.0f).during(1000 + i).via(tweeny::easing::sinusoidalInOut));
    const int step = static_cast<int>(kFrame * 1000);
    auto frame = [&] {
        for (int i = 0; i < kTweens; ++i) {
            auto& t = tweens[i];
            if (t.progress() >= 1.0f) t.seek(0);
            const float y = t.step(step);
            Vector3 p = nodes[i]->localPosition();
            p.y = y;
            nodes[i]->SetLocalPosition(p);
        }
    };
    for (int i = 0; i < 10; ++i) frame();
    Bench::AllocationsPerIteration allocations(state, "allocs_per_frame");
    for (auto _ : state) frame();
}
BENCHMARK(BM_Tweeny400FloatTweens);

// Tweeny alone, its values written nowhere: the floor of what stepping 400 tweens costs.
void BM_Tweeny400Bare(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    for (int i = 0; i < kTweens; ++i)
        tweens.push_back(
            tweeny::from(0.0f).to(1.0f).during(1000 + i).via(tweeny::easing::sinusoidalInOut));
    const int step = static_cast<int>(kFrame * 1000);
    for (auto _ : state) {
        float sum = 0;
        for (auto& t : tweens) {
            if (t.progress() >= 1.0f) t.seek(0);
            sum += t.step(step);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Tweeny400Bare);

// The pulse of an important button: wait, grow, shrink, forever.
void BM_Engine150Sequences(benchmark::State& state) {
    World world;
    auto nodes = MakeNodes(world, kSequences);
    int beats = 0;
    for (int i = 0; i < kSequences; ++i) {
        Sequence s = Tweens::NewSequence();
        s.AppendInterval(0.01f * i)
            .Append(Tweens::Scale(nodes[i], 1.1f, 0.175f).SetEase(Ease::InOutQuad))
            .Append(Tweens::Scale(nodes[i], 1.0f, 0.175f).SetEase(Ease::InOutQuad))
            .AppendCallback([&beats] { ++beats; })
            .SetLoops(-1);
    }
    RunFrames(state, TweenManager::Current());
    benchmark::DoNotOptimize(beats);
}
BENCHMARK(BM_Engine150Sequences);

}  // namespace
