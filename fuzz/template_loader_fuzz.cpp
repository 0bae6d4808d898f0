// The template and level loader over any JSON text: a node object is read as a template
// (a level, a vehicle, a prop), an array as a scene. Nested "prefab" names load the shipped
// templates of the asset folder. A template that loads is also built once, detached, as a
// level is before it joins the scene.
#include <nlohmann/json.hpp>

#include "engine/assets/asset_folder.h"
#include "engine/assets/resources.h"
#include "engine/assets/template_loader.h"
#include "engine/core/world.h"
#include "fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::RegisterTypes();
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine::World world;
    auto json = Engine::AssetFolder::ParseJson(Fuzz::Text(data, size), "Levels/Fuzz.json");
    if (!json) return 0;
    const bool scene = json->is_array();
    Engine::TemplateRef loaded = Engine::TemplateLoader::Load(*json, "Levels/Fuzz", scene);
    if (loaded && !scene && loaded->rootCount() == 1) loaded->BuildClone();
    return 0;
}
