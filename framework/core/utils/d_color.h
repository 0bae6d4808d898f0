#pragma once
// Grey values and CIE L*a*b* colours: conversion from and to sRGB (D65 white), interpolation
// and the CIEDE2000 colour difference.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace Engine {
class Material;
}  // namespace Engine

namespace Utils {

class DColor {
  public:
    struct LABColor {
        float l = 0;
        float a = 0;
        float b = 0;

        LABColor() = default;
        LABColor(float l, float a, float b) : l(l), a(a), b(b) {}
        explicit LABColor(const Engine::Color& color) : LABColor(FromColor(color)) {}

        static LABColor FromColor(const Engine::Color& color);
        static Engine::Color ToColor(const LABColor& lab);
        Engine::Color ToColor() const { return ToColor(*this); }
        // Each component, t clamped to [0, 1].
        static LABColor Lerp(const LABColor& a, const LABColor& b, float t);
        // Through L*a*b*: convert both, interpolate, convert back.
        static Engine::Color Lerp(const Engine::Color& a, const Engine::Color& b, float t);
        // CIEDE2000 with unit weighting factors.
        static float Distance(const LABColor& lab1, const LABColor& lab2);

        bool operator==(const LABColor& o) const { return l == o.l && a == o.a && b == o.b; }
        // "L:53.2 A:80.1 B:67.2"
        std::string ToString() const;
    };

    static Engine::Color ToGrayScale(const Engine::Color& color);
    static Engine::Color GetGrayColor(float g) { return {g, g, g, 1}; }
    // The material's main colour; a null material is left alone.
    static void SetMaterialColor(Engine::Material* material, const Engine::Color& color);

    // In color_tweener.h.
    class ColorTweener;
};

}  // namespace Utils

template <>
struct std::hash<Utils::DColor::LABColor> {
    size_t operator()(const Utils::DColor::LABColor& c) const {
        return std::hash<float>()(c.l) ^ std::hash<float>()(c.a) ^ std::hash<float>()(c.b);
    }
};
