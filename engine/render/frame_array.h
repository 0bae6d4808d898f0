#pragma once
// A growable array of plain values refilled every frame: cleared without freeing, and appended
// to in blocks written in place, so a steady frame neither allocates nor checks room per value.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

namespace Engine {

template <class T>
class FrameArray {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* data() const { return data_.get(); }
    std::span<const T> view() const { return {data_.get(), size_}; }
    void clear() { size_ = 0; }

    // Room for `count` more values at the end, for the caller to write.
    T* Append(size_t count) {
        if (size_ + count > capacity_) Grow(size_ + count);
        T* out = data_.get() + size_;
        size_ += count;
        return out;
    }

  private:
    void Grow(size_t needed) {
        const size_t capacity = std::max({needed, 2 * capacity_, size_t{64}});
        auto grown = std::make_unique_for_overwrite<T[]>(capacity);
        std::copy_n(data_.get(), size_, grown.get());
        data_ = std::move(grown);
        capacity_ = capacity;
    }

    std::unique_ptr<T[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace Engine
