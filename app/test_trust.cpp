/*
 * Collects addresses from a scene's JSON and from the config files its components name, and
 * installs an HTTP client with an extra certificate authority only when each listed address is a
 * loopback one. Install judges just the list it is handed, so the caller has to gather the
 * addresses beforehand.
 */
#include "app/test_trust.h"

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/platform/curl_http_client.h"
#include "engine/platform/platform_services.h"
#include "framework/core/analytics/analytics_config.h"
#include "framework/marquee/marquee_config.h"

namespace Racer {

namespace {

// Every object of the scene's tree with a "type", depth first.
void ForEachComponent(const Engine::Json& j, const std::function<void(const Engine::Json&)>& f) {
    // Iterating a JSON object yields its values, so the walk goes through every nested field and
    // array, and a parent is reported before what it contains.
    if (j.is_object() && j.contains("type") && j["type"].is_string()) f(j);
    if (j.is_object() || j.is_array())
        for (const Engine::Json& child : j) ForEachComponent(child, f);
}

template <class T>
bool ReadConfig(const Engine::Json& component, T& out) {
    // A component without a string "config", or whose file does not load, returns false and so
    // adds no addresses.
    const auto path = component.find("config");
    return path != component.end() && path->is_string() &&
           Engine::Resources::LoadData(path->get<std::string>(), out);
}

}  // namespace

std::vector<std::string> ConfiguredEndpoints(std::string_view scene,
                                             const std::string& marqueeEndpoint) {
    std::vector<std::string> endpoints;
    if (!marqueeEndpoint.empty()) endpoints.push_back(marqueeEndpoint);
    const auto tree = Engine::AssetFolder::ReadJson("Scenes/" + std::string(scene));
    // If the scene cannot be read, the list holds at most the given catalogue address.
    if (!tree) return endpoints;
    ForEachComponent(*tree, [&](const Engine::Json& c) {
        const std::string type = c["type"].get<std::string>();
        if (MarqueeConfig m; type == "MarqueeAdManager" && ReadConfig(c, m)) {
            // A given catalogue address replaces both configured ones, but the default download
            // path is still listed.
            if (marqueeEndpoint.empty())
                endpoints.insert(endpoints.end(),
                                 {m.catalogueEndpoint, m.localStoresCatalogueEndpoint});
            endpoints.push_back(m.defaultDownloadPath);
        } else if (AnalyticsConfig a; type == "Analytics" && ReadConfig(c, a)) {
            endpoints.insert(endpoints.end(), {a.collectorUrl, a.remoteConfigUrl});
        } else if (type == "NoInternetOverlay" && c.contains("WEBSITES") &&
                   c["WEBSITES"].is_array()) {
            for (const Engine::Json& site : c["WEBSITES"])
                if (site.is_string()) endpoints.push_back(site.get<std::string>());
        }
    });
    std::erase(endpoints, std::string());  // an empty setting sends nothing
    return endpoints;
}

// Defined here, where CurlHttpClient is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TestTrust::TestTrust() = default;

TestTrust::~TestTrust() {
    // Runs before the member is destroyed, so the platform does not keep a pointer to a deleted
    // client. If nothing was installed, the platform's client is left alone.
    if (client_) Engine::Platform::SetHttp(nullptr);
}

bool TestTrust::Install(const std::string& caFile, const std::vector<std::string>& endpoints) {
    for (const std::string& endpoint : endpoints) {
        if (Engine::IsLoopbackUrl(endpoint)) continue;
        std::fprintf(stderr,
                     "--test-ca is only for loopback servers, and the game is set to reach "
                     "\"%s\"\n",
                     endpoint.c_str());
        return false;
    }
    // Stays local until the certificate file is accepted, so a failure changes neither `client_`
    // nor the platform.
    auto client = std::make_unique<Engine::CurlHttpClient>();
    if (const std::string error = client->TrustForLoopback(caFile); !error.empty()) {
        std::fprintf(stderr, "--test-ca: %s\n", error.c_str());
        return false;
    }
    client_ = std::move(client);
    // The platform gets a raw pointer while `client_` keeps ownership, so this object must live as
    // long as the client is in use.
    Engine::Platform::SetHttp(client_.get());
    return true;
}

}  // namespace Racer
