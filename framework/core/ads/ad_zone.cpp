#include "framework/core/ads/ad_zone.h"

std::vector<AdZone> AdZone::zones;

void AdZone::Add(std::string id) {
    Add(std::move(id), {});
}

void AdZone::Add(std::string id, std::function<bool()> shouldAutoLoad) {
    if (Exists(id)) return;
    zones.push_back({std::move(id), std::move(shouldAutoLoad)});
}

const AdZone* AdZone::Get(std::string_view id) {
    for (const AdZone& zone : zones)
        if (zone.Id == id) return &zone;
    return nullptr;
}
