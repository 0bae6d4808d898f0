#pragma once
// Loading assets by path from the asset folder.
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/asset_folder.h"
#include "engine/assets/reflection.h"
#include "engine/assets/template.h"

namespace Engine {

class Resources {
  public:
    static constexpr int kMaxTemplateNesting = 16;

    // The template at "Levels/Level3" (<assets>/Levels/Level3.json), read once and cached.
    // Null, with an error logged, when it is missing or faulty; a fault is not cached.
    static TemplateRef Load(std::string_view path);
    // Forgets every cached template; clones already made are unaffected.
    static void UnloadAll();
    static size_t cachedCount();

    // Reads a designer data asset, "Config/AppConfig" -> <assets>/Config/AppConfig.json, into a
    // registered struct. Fields the file leaves out keep their values; an unknown field or a
    // wrong type logs an error naming file and field and leaves `out` untouched.
    template <class T>
    static bool LoadData(std::string_view path, T& out) {
        T value = out;
        if (!ReadData(path, &value, typeid(T))) return false;
        out = std::move(value);
        return true;
    }

  private:
    // Reads the asset into `out`, a registered struct of `type`.
    static bool ReadData(std::string_view path, void* out, std::type_index type);
};

}  // namespace Engine
