#pragma once
// Surface settings of a renderer: shader, main colour and texture, and named properties that
// effects and scripts tweak ("_Color" is the main colour).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace Engine {

// The shaders the window backend compiles up front.
enum class ShaderKind { Lit, Unlit, Particle };

class Material {
  public:
    // "Standard" is lit; "Unlit/Color", "Unlit/Texture" and "Unlit" ignore the light;
    // "Particles" blends additively-ish (alpha). Unknown names draw lit, with a warning.
    explicit Material(std::string shaderName = "Standard");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& shaderName() const { return shaderName_; }
    ShaderKind shader() const { return shader_; }
    void SetShader(std::string shaderName);

    std::string name;
    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture;  // null draws with white
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};

    void SetFloat(std::string_view property, float value);
    // 0 for a property never set.
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    // White for a property never set.
    Color GetColor(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

  private:
    std::string shaderName_;
    ShaderKind shader_ = ShaderKind::Lit;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace Engine
