#pragma once
// The registry of advert zone names, kept by the world. It only records them; nothing reads
// ShouldAutoLoad yet.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class AdZone {
  public:
    std::string Id;
    std::function<bool()> ShouldAutoLoad;  // may be empty

    // A zone whose Id is already registered is not added again.
    static void Add(std::string id);
    static void Add(std::string id, std::function<bool()> shouldAutoLoad);
    // The first zone with that Id, or null.
    static const AdZone* Get(std::string_view id);
    static bool Exists(std::string_view id) { return Get(id) != nullptr; }
    // Every registered zone, in the order they were added.
    static const std::vector<AdZone>& All();
};
