/*
 * Serves templates by path from one shared cache and reads designer data into registered structs.
 * A template request tries the cache first, then the stack of paths being read, and only then the
 * file; the path stays on that stack while the loader runs, so nested requests can be checked
 * against it.
 */
#include "engine/assets/resources.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/template_loader.h"
#include "engine/core/log.h"

namespace Engine {

namespace {
struct Cache {
    // Cached templates hold components, which leave the handle table when freed: make sure
    // the table is built first, so it is destroyed after this cache at exit.
    Cache() { HandleTable::LiveCount(); }
    std::map<std::string, TemplateRef, std::less<>> templates;
    std::vector<std::string> loading;  // templates being read, outermost first
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}
}  // namespace

TemplateRef Resources::Load(std::string_view path) {
    Cache& cache = TheCache();
    if (auto it = cache.templates.find(path); it != cache.templates.end()) return it->second;
    // With A holding B and B holding A, the stack is [A, B] when A is asked for again, so the
    // search finds it and the recursion ends with null.
    if (std::find(cache.loading.begin(), cache.loading.end(), path) != cache.loading.end()) {
        Log::Error("Template \"{}\" contains itself", path);
        return nullptr;
    }
    if (cache.loading.size() >= static_cast<size_t>(kMaxTemplateNesting)) {
        Log::Error("Template \"{}\": templates nested deeper than {}", path, kMaxTemplateNesting);
        return nullptr;
    }
    auto json = AssetFolder::ReadJson(path);
    if (!json) return nullptr;
    cache.loading.emplace_back(path);
    TemplateRef loaded = TemplateLoader::Load(*json, std::string(path), false);
    cache.loading.pop_back();
    if (loaded) cache.templates.emplace(std::string(path), loaded);
    return loaded;
}

void Resources::UnloadAll() {
    TheCache().templates.clear();
}

size_t Resources::cachedCount() {
    return TheCache().templates.size();
}

bool Resources::ReadData(std::string_view path, void* out, std::type_index type) {
    auto json = AssetFolder::ReadJson(path);
    if (!json) return false;
    ReadContext ctx(std::string(path) + ".json");
    // Templates named inside a data asset go through the same cache and nesting checks as direct
    // loads.
    ctx.loadTemplate = [](std::string_view p, ReadContext&) { return Load(p); };
    return ctx.Guard([&] { return Detail::ReadRegistered(out, type, *json, ctx); });
}

}  // namespace Engine
