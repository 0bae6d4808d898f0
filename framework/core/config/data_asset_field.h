#pragma once
// A component field that names a designer data asset by path ("config": "Config/AppConfig"):
// the asset is read into a fresh struct shared by every clone of the component.
//
//   .Field("config", &App::config, ReadDataAsset<AppConfig>)
#include <memory>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/assets/resources.h"

template <class T>
bool ReadDataAsset(std::shared_ptr<const T>& out, const Engine::Json& j, Engine::ReadContext& ctx) {
    std::string path;
    if (!Engine::ReadValue(path, j, ctx)) return false;
    if (!Engine::AssetFolder::IsSafePath(path))
        return ctx.Fail("bad data asset path \"" + path + "\"");
    auto asset = std::make_shared<T>();
    if (!Engine::Resources::LoadData(path, *asset)) {
        const Engine::StructInfo* info = Engine::TypeRegistry::FindStruct(typeid(T));
        return ctx.Fail("the " + (info ? info->name : std::string("data")) + " asset \"" + path +
                        "\" could not be read");
    }
    out = std::move(asset);
    return true;
}
