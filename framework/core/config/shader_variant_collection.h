#pragma once
// A set of the renderer's shader programs to compile and link during loading, so that the
// first frame that draws with them does not stall.
#include <functional>
#include <string>
#include <vector>

struct ShaderVariantCollection {
    std::string name;
    std::vector<std::string> shaders;  // program names known to the renderer

    // Compiles and links every program of the collection. The window's renderer installs the
    // compiler; without one (headless) there is nothing to warm up.
    void WarmUp() const {
        if (compiler) compiler(shaders);
    }
    static inline std::function<void(const std::vector<std::string>& programs)> compiler;
};
