// Benchmark programs link every layer, so every layer's types are registered first.
#include <benchmark/benchmark.h>

#include "engine/assets/asset_folder.h"
#include "engine/engine_types.h"
#include "framework/framework_types.h"
#include "game/game_types.h"

int main(int argc, char** argv) {
    Engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    RegisterGameTypes();
    Engine::AssetFolder::SetDefaultRoot(RACER_ASSET_DIR);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
