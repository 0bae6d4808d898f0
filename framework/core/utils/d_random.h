#pragma once
// Random draws, weighted choice, sampling and shuffling. Operations without a seed draw from
// the shared generator; those with a seed make a fresh generator from it, so a seed gives the
// same answers on every device (level replay order and notification texts depend on it).
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace Utils {

class DRandom {
  public:
    // Knuth's subtractive generator, in the classic 55-entry form.
    class Generator {
      public:
        explicit Generator(int32_t seed);
        // Uniform in [0, 2147483647).
        int32_t NextRaw();
        // Uniform in [0, 1).
        double NextDouble() { return NextRaw() * (1.0 / MBIG); }
        // Uniform in [0, n) for n >= 1.
        int32_t Next(int32_t n) { return static_cast<int32_t>(NextDouble() * n); }
        // Uniform in [min, max); max - min must not exceed 2147483647.
        int32_t Next(int32_t min, int32_t max) {
            return min + static_cast<int32_t>(NextDouble() * (static_cast<int64_t>(max) - min));
        }

      private:
        static constexpr int32_t MBIG = 2147483647;
        static constexpr int32_t MSEED = 161803398;
        int32_t seedArray[56] = {};
        int inext = 0;
        int inextp = 21;
    };

    template <class T>
    struct Domain {
        T min;
        T max;
        Domain(T min, T max) : min(min), max(max) {}
    };

    // The shared generator, seeded from the clock on first use.
    static Generator& R();

    static float Range(float min, float max) { return Range(min, max, R()); }
    static float Range(float min, float max, int32_t seed) {
        Generator g(seed);
        return Range(min, max, g);
    }
    static int32_t Range(int32_t min, int32_t max) { return R().Next(min, max); }
    static int32_t Range(int32_t min, int32_t max, int32_t seed) {
        return Generator(seed).Next(min, max);
    }
    template <class T>
    static T Range(const Domain<T>& domain) {
        return Range(domain.min, domain.max);
    }
    template <class T>
    static T Range(const Domain<T>& domain, int32_t seed) {
        return Range(domain.min, domain.max, seed);
    }

    static int32_t Index(int32_t size) { return R().Next(size); }
    static int32_t Index(int32_t size, int32_t seed) { return Generator(seed).Next(size); }

    // Weighted choice: i with probability weight[i] / total of the weights not yet chosen,
    // or -1 when there is nothing to choose. With `chosenObjects`, the answer is marked in it.
    static int32_t Index(std::span<const float> probabilities) {
        return Weighted(probabilities, nullptr, R());
    }
    static int32_t Index(std::span<const float> probabilities, std::vector<bool>& chosenObjects) {
        return Weighted(probabilities, &chosenObjects, R());
    }
    static int32_t Index(std::span<const float> probabilities, int32_t seed) {
        Generator g(seed);
        return Weighted(probabilities, nullptr, g);
    }
    static int32_t Index(std::span<const float> probabilities, std::vector<bool>& chosenObjects,
                         int32_t seed) {
        Generator g(seed);
        return Weighted(probabilities, &chosenObjects, g);
    }
    static int32_t Index(std::span<const int32_t> probabilities) {
        return Index(ToFloats(probabilities));
    }
    static int32_t Index(std::span<const int32_t> probabilities, std::vector<bool>& chosenObjects) {
        return Index(ToFloats(probabilities), chosenObjects);
    }
    static int32_t Index(std::span<const int32_t> probabilities, int32_t seed) {
        return Index(ToFloats(probabilities), seed);
    }
    static int32_t Index(std::span<const int32_t> probabilities, std::vector<bool>& chosenObjects,
                         int32_t seed) {
        return Index(ToFloats(probabilities), chosenObjects, seed);
    }

    // One element; an empty collection gives a default value and an error.
    template <class T>
    static T Random(std::span<const T> items) {
        return Pick(items, R());
    }
    template <class T>
    static T Random(std::span<const T> items, int32_t seed) {
        Generator g(seed);
        return Pick(items, g);
    }
    template <class T>
    static T Random(const std::vector<T>& items) {
        return Random(std::span<const T>(items));
    }
    template <class T>
    static T Random(const std::vector<T>& items, int32_t seed) {
        return Random(std::span<const T>(items), seed);
    }

    // `count` distinct elements in the order drawn; nothing when there are fewer than that.
    template <class T>
    static std::optional<std::vector<T>> Randoms(std::span<const T> items, int32_t count) {
        return Sample(items, count, R());
    }
    template <class T>
    static std::optional<std::vector<T>> Randoms(std::span<const T> items, int32_t count,
                                                 int32_t seed) {
        Generator g(seed);
        return Sample(items, count, g);
    }
    template <class T>
    static std::optional<std::vector<T>> Randoms(const std::vector<T>& items, int32_t count) {
        return Randoms(std::span<const T>(items), count);
    }
    template <class T>
    static std::optional<std::vector<T>> Randoms(const std::vector<T>& items, int32_t count,
                                                 int32_t seed) {
        return Randoms(std::span<const T>(items), count, seed);
    }

    // In place (Durstenfeld).
    template <class T>
    static void Shuffle(std::span<T> items) {
        ShuffleWith(items, R());
    }
    template <class T>
    static void Shuffle(std::span<T> items, int32_t seed) {
        Generator g(seed);
        ShuffleWith(items, g);
    }
    template <class T>
    static void Shuffle(std::vector<T>& items) {
        Shuffle(std::span<T>(items));
    }
    template <class T>
    static void Shuffle(std::vector<T>& items, int32_t seed) {
        Shuffle(std::span<T>(items), seed);
    }

  private:
    static float Range(float min, float max, Generator& g) {
        return min + (max - min) * static_cast<float>(g.NextDouble());
    }
    static int32_t Weighted(std::span<const float> p, std::vector<bool>* chosen, Generator& g);
    static std::vector<float> ToFloats(std::span<const int32_t> values) {
        return std::vector<float>(values.begin(), values.end());
    }
    template <class T>
    static T Pick(std::span<const T> items, Generator& g) {
        if (items.empty()) {
            Engine::Log::Error("DRandom: no element to pick from an empty collection");
            return T{};
        }
        return items[static_cast<size_t>(g.Next(static_cast<int32_t>(items.size())))];
    }
    template <class T>
    static std::optional<std::vector<T>> Sample(std::span<const T> items, int32_t count,
                                                Generator& g) {
        if (count < 0 || static_cast<size_t>(count) > items.size()) return std::nullopt;
        std::vector<T> pool(items.begin(), items.end());
        std::vector<T> result;
        result.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            const auto k = static_cast<size_t>(g.Next(static_cast<int32_t>(pool.size())));
            result.push_back(std::move(pool[k]));
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
        }
        return result;
    }
    template <class T>
    static void ShuffleWith(std::span<T> items, Generator& g) {
        auto m = static_cast<int32_t>(items.size());
        while (m > 1) {
            const int32_t k = g.Next(m);
            --m;
            std::swap(items[static_cast<size_t>(k)], items[static_cast<size_t>(m)]);
        }
    }
};

}  // namespace Utils
