/*
 * Turns shader names into the few kinds the renderer draws and stores named floats and colours.
 * The main colour lives in the public field alone, so setting it by name or directly has the same
 * effect.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"

namespace Engine {

namespace {
constexpr std::string_view kMainColor = "_Color";
}

Material::Material(std::string shaderName) {
    SetShader(std::move(shaderName));
}

void Material::SetShader(std::string shaderName) {
    if (shaderName.starts_with("Unlit"))
        shader_ = ShaderKind::Unlit;
    else if (shaderName.starts_with("Particles"))
        shader_ = ShaderKind::Particle;
    else {
        // Names under "Hidden/" also draw lit, but without the warning.
        if (shaderName != "Standard" && !shaderName.starts_with("Hidden/"))
            Log::Warning("Unknown shader {}; drawing it as Standard", shaderName);
        shader_ = ShaderKind::Lit;
    }
    // Moved last, because the tests and the warning above still read the name.
    shaderName_ = std::move(shaderName);
}

void Material::SetFloat(std::string_view property, float value) {
    // The map's transparent comparator searches with the view itself; a std::string is built just
    // for a new key.
    if (auto it = floats_.find(property); it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (property == kMainColor) {
        color = value;
        return;
    }
    if (auto it = colors_.find(property); it != colors_.end())
        it->second = value;
    else
        colors_.emplace(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    if (property == kMainColor) return color;
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::White() : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    // The main colour counts as present even if nobody set it.
    return property == kMainColor || floats_.contains(property) || colors_.contains(property);
}

}  // namespace Engine
