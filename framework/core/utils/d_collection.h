#pragma once
// First, last, swap, and turning a flat list into rows and back.
#include <span>
#include <utility>
#include <vector>

namespace Utils {

class DCollection {
  public:
    template <class T>
    static T& First(std::span<T> items) {
        return items.front();
    }
    template <class T>
    static T& First(std::vector<T>& items) {
        return items.front();
    }
    template <class T>
    static T& Last(std::span<T> items) {
        return items.back();
    }
    template <class T>
    static T& Last(std::vector<T>& items) {
        return items.back();
    }
    template <class T>
    static void Swap(std::span<T> items, size_t index1, size_t index2) {
        std::swap(items[index1], items[index2]);
    }
    template <class T>
    static void Swap(std::vector<T>& items, size_t index1, size_t index2) {
        std::swap(items[index1], items[index2]);
    }
    // `height` rows of `width`, filled row by row: [i][j] = flat[i * width + j]. Missing
    // elements of a short list stay default.
    template <class T>
    static std::vector<std::vector<T>> Reshape(const std::vector<T>& flattenDatas, size_t width,
                                               size_t height) {
        std::vector<std::vector<T>> shaped(height, std::vector<T>(width));
        for (size_t i = 0; i < height; ++i)
            for (size_t j = 0; j < width && i * width + j < flattenDatas.size(); ++j)
                shaped[i][j] = flattenDatas[i * width + j];
        return shaped;
    }
    template <class T>
    static std::vector<T> Flat(const std::vector<std::vector<T>>& shapedData) {
        std::vector<T> flat;
        for (const auto& row : shapedData) flat.insert(flat.end(), row.begin(), row.end());
        return flat;
    }
};

}  // namespace Utils
