#pragma once
// Loading assets by path from the asset folder.
#include <string>
#include <string_view>

#include "engine/assets/asset_folder.h"
#include "engine/assets/reflection.h"

namespace Engine {

class Resources {
public:
    // Reads a designer data asset, "Config/AppConfig" -> <assets>/Config/AppConfig.json, into a
    // registered struct. Fields the file leaves out keep their values; an unknown field or a
    // wrong type logs an error naming file and field and leaves `out` untouched.
    template <class T>
    static bool LoadData(std::string_view path, T& out) {
        auto json = AssetFolder::ReadJson(path);
        if (!json) return false;
        T value = out;
        ReadContext ctx(std::string(path) + ".json");
        if (!ReadStruct(*json, value, ctx)) return false;
        out = std::move(value);
        return true;
    }
};

}  // namespace Engine
