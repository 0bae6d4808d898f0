#pragma once
// Base of every scene object, and the weak handles other objects hold it by.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Engine {

class Object;

struct Handle {
    uint32_t index = 0;  // 0 never names an object
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

// Slots of live objects. A slot's generation grows when its object dies, so every handle to
// the dead object reads null from then on, even after the slot is reused.
class HandleTable {
  public:
    static Handle Register(Object* object);
    static void Release(Handle handle);
    static Object* Resolve(Handle handle) {
        auto& slots = Slots();
        if (handle.index == 0 || handle.index >= slots.size()) return nullptr;
        const Slot& s = slots[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    static size_t LiveCount();
    // Grows by one whenever an object dies: a holder of many handles that saw the same count
    // before knows none of them went null since, without resolving each.
    static uint64_t ReleaseCount() { return releaseCount_; }

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Inline: every Ref::Get resolves through it.
    static std::vector<Slot>& Slots() {
        static std::vector<Slot> slots(1);
        return slots;
    }
    static std::vector<uint32_t>& FreeList();
    static inline uint64_t releaseCount_ = 0;
};

class Object {
  public:
    Object() : handle_(HandleTable::Register(this)) {}
    virtual ~Object() { HandleTable::Release(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    uint32_t GetInstanceID() const { return handle_.index; }
    // True once Destroy was called; the object still exists until the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

  private:
    friend class World;
    friend class DestroyQueue;
    Handle handle_;
    bool pendingDestroy_ = false;
};

// A weak handle: answers null once the object is destroyed. Hold objects across frames only
// through these, never through raw pointers.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(HandleTable::Resolve(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { handle_ = {}; }
    Handle handle() const { return handle_; }

  private:
    Handle handle_;
};

}  // namespace Engine
