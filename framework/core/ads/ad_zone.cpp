/*
 * Keeps the zones in a per-world list, searched linearly by id.
 */
#include "framework/core/ads/ad_zone.h"

#include "framework/core/singleton/world_state.h"

namespace {

struct Zones {
    std::vector<AdZone> list;
};

std::vector<AdZone>& List() {
    return Singleton::WorldState<Zones>().list;
}

}  // namespace

void AdZone::Add(std::string id) {
    Add(std::move(id), {});
}

void AdZone::Add(std::string id, std::function<bool()> shouldAutoLoad) {
    // The first registration wins; a repeated id also discards its new callback.
    if (Exists(id)) return;
    List().push_back({std::move(id), std::move(shouldAutoLoad)});
}

// The pointer aims into the vector, so a later Add can invalidate it.
const AdZone* AdZone::Get(std::string_view id) {
    for (const AdZone& zone : List())
        if (zone.Id == id) return &zone;
    return nullptr;
}

const std::vector<AdZone>& AdZone::All() {
    return List();
}
