/*
 * Converts gamma-encoded RGB to L*a*b* and back by way of linear RGB and XYZ, and builds blending
 * and colour difference on top. FromColor and ToColor run the same chain in opposite directions,
 * so the matrices, white point and curve constants of one have to change together with those of
 * the other. Blending engine colours goes forward, interpolates and comes back, while Distance
 * needs L*a*b* values alone. No state is kept, and source alpha is dropped: the colours built here
 * have alpha 1.
 */
#include "framework/core/utils/d_color.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"

namespace Utils {

namespace {

constexpr float WHITE_X = 0.9505f;
constexpr float WHITE_Z = 1.089f;
// The main colour property of every shader.
constexpr std::string_view kColor = "_Color";

float Linearise(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Encode(float c) {
    // The straight part near zero also takes negative input, which would give NaN in pow; such a
    // channel comes out slightly negative and ToColor raises it to 0.
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
float F(float t) {
    return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
}
// The cutoff is F's own seen from the other side: the cube root of 0.008856 is about 0.2069. The
// factor 3 * 0.0428 is about 1 / 7.787, which undoes F's slope.
float InverseF(float t) {
    return t > 0.20689656f ? t * t * t : 3 * 0.042806186f * (t - 16.0f / 116.0f);
}

double Radians(double degrees) {
    return degrees * M_PI / 180.0;
}
double Degrees(double radians) {
    return radians * 180.0 / M_PI;
}

}  // namespace

DColor::LABColor DColor::LABColor::FromColor(const Engine::Color& color) {
    const float r = Linearise(color.r), g = Linearise(color.g), b = Linearise(color.b);
    // Each matrix row adds up to the white point's value, so white (1, 1, 1) makes all three
    // ratios 1 and gives L 100, a 0, b 0. Channels above 1 are held to that range.
    const float x = std::clamp(0.4124f * r + 0.3576f * g + 0.1805f * b, 0.0f, WHITE_X);
    const float y = std::clamp(0.2126f * r + 0.7152f * g + 0.0722f * b, 0.0f, 1.0f);
    const float z = std::clamp(0.0193f * r + 0.1192f * g + 0.9505f * b, 0.0f, WHITE_Z);
    const float fy = F(y);
    return {116 * fy - 16, 500 * (F(x / WHITE_X) - fy), 200 * (fy - F(z / WHITE_Z))};
}

Engine::Color DColor::LABColor::ToColor(const LABColor& lab) {
    const float fy = (lab.l + 16) / 116;
    const float fx = fy + lab.a / 500;
    const float fz = fy - lab.b / 200;
    const float x = InverseF(fx) * WHITE_X, y = InverseF(fy), z = InverseF(fz) * WHITE_Z;
    const float r = 3.241f * x - 1.5374f * y - 0.4986f * z;
    const float g = -0.9692f * x + 1.876f * y + 0.0416f * z;
    const float b = 0.0556f * x - 0.204f * y + 1.057f * z;
    auto channel = [](float c) { return std::max(0.0f, Encode(c)); };
    return {channel(r), channel(g), channel(b), 1};
}

DColor::LABColor DColor::LABColor::Lerp(const LABColor& a, const LABColor& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.l + (b.l - a.l) * t, a.a + (b.a - a.a) * t, a.b + (b.b - a.b) * t};
}

Engine::Color DColor::LABColor::Lerp(const Engine::Color& a, const Engine::Color& b, float t) {
    return ToColor(Lerp(FromColor(a), FromColor(b), t));
}

float DColor::LABColor::Distance(const LABColor& lab1, const LABColor& lab2) {
    const double L1 = lab1.l, a1 = lab1.a, b1 = lab1.b;
    const double L2 = lab2.l, a2 = lab2.a, b2 = lab2.b;
    const double pow25_7 = std::pow(25.0, 7);

    const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    const double cBar7 = std::pow(cBar, 7);
    // g widens the a axis for dull colours: it is 0.5 at zero mean chroma, so a grows by half, and
    // falls towards 0 as chroma rises.
    const double g = 0.5 * (1 - std::sqrt(cBar7 / (cBar7 + pow25_7)));
    const double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    auto hue = [](double b, double ap) {
        // A grey has no hue and gets 0, which the mean hue below relies on.
        if (b == 0 && ap == 0) return 0.0;
        const double h = Degrees(std::atan2(b, ap));
        return h < 0 ? h + 360 : h;
    };
    const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);

    const double dLp = L2 - L1;
    const double dCp = c2p - c1p;
    double dhp = 0;
    // The hue step goes the short way round: from 350 to 10 it is -340, which becomes 20. It stays
    // 0 if either colour is grey.
    if (c1p * c2p != 0) {
        dhp = h2p - h1p;
        if (dhp > 180) dhp -= 360;
        if (dhp < -180) dhp += 360;
    }
    const double dHp = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dhp / 2));

    const double lBarP = (L1 + L2) / 2;
    const double cBarP = (c1p + c2p) / 2;
    // With a grey the sum is just the other colour's hue. Otherwise hues more than 180 apart are
    // averaged across zero: 350 and 10 give 360, not 180.
    double hBarP = h1p + h2p;
    if (c1p * c2p != 0)
        hBarP = std::fabs(h1p - h2p) <= 180 ? (h1p + h2p) / 2 : (h1p + h2p + 360) / 2;

    const double t = 1 - 0.17 * std::cos(Radians(hBarP - 30)) +
                     0.24 * std::cos(Radians(2 * hBarP)) + 0.32 * std::cos(Radians(3 * hBarP + 6)) -
                     0.20 * std::cos(Radians(4 * hBarP - 63));
    // This peaks at 30 for a mean hue of 275 and fades quickly on both sides, so the chroma-hue
    // cross term rt matters mainly for blues.
    const double dTheta = 30 * std::exp(-std::pow((hBarP - 275) / 25, 2));
    const double cBarP7 = std::pow(cBarP, 7);
    const double rc = 2 * std::sqrt(cBarP7 / (cBarP7 + pow25_7));
    const double lDev = (lBarP - 50) * (lBarP - 50);
    const double sl = 1 + 0.015 * lDev / std::sqrt(20 + lDev);
    const double sc = 1 + 0.045 * cBarP;
    const double sh = 1 + 0.015 * cBarP * t;
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;

    const double l = dLp / sl, c = dCp / sc, h = dHp / sh;
    return static_cast<float>(std::sqrt(l * l + c * c + h * h + rt * c * h));
}

std::string DColor::LABColor::ToString() const {
    return fmt::format("L:{} A:{} B:{}", l, a, b);
}

Engine::Color DColor::ToGrayScale(const Engine::Color& color) {
    // The channels count equally, with no weighting for brightness: pure green and pure blue both
    // give a third.
    const float m = (color.r + color.g + color.b) / 3;
    return {m, m, m, 1};
}

void DColor::SetMaterialColor(Engine::Material* material, const Engine::Color& color) {
    if (material) material->SetColor(kColor, color);
}

}  // namespace Utils
