#pragma once
// A set of the renderer's shader programs to compile and link during loading, so that the
// first frame that draws with them does not stall.
#include <string>
#include <vector>

struct ShaderVariantCollection {
    std::string name;
    std::vector<std::string> shaders;  // program names known to the renderer
};
