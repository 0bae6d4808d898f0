/*
 * Looks up each platform service in one shared table: an installed service wins, otherwise a
 * default is built on first use and kept. The default key-value store and notification service are
 * owned by the table so that they can be dropped; the other defaults are function statics that
 * last until exit. Installing a service leaves an existing default untouched, so clearing the slot
 * brings the same object back.
 */
#include "engine/platform/platform_services.h"

#include <memory>

#include "engine/platform/analytics_facility.h"
#include "engine/platform/application.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/curl_http_client.h"
#include "engine/platform/desktop_notification_service.h"
#include "engine/platform/file_key_value_store.h"

namespace Engine {

namespace {

struct Slots {
    FileWriter* writer = nullptr;
    KeyValueStore* store = nullptr;
    Haptics* haptics = nullptr;
    UriOpener* uriOpener = nullptr;
    AnalyticsService* analytics = nullptr;
    LocalClock* localClock = nullptr;
    HttpClient* http = nullptr;
    LocalNotificationService* notifications = nullptr;
    // Held here and not as function statics because each takes its path when it is built, and must
    // be rebuilt to follow a changed data folder.
    std::unique_ptr<FileKeyValueStore> defaultStore;
    std::unique_ptr<DesktopNotificationService> defaultNotifications;
};

// A function static, so the table is ready even if another static initialiser asks for a service.
Slots& slots() {
    static Slots s;
    return s;
}

}  // namespace

FileWriter& Platform::fileWriter() {
    if (FileWriter* w = slots().writer) return *w;
    // Made on first use and joined at exit, after finishing what was submitted.
    static BackgroundFileWriter defaultWriter;
    return defaultWriter;
}

KeyValueStore& Platform::keyValueStore() {
    Slots& s = slots();
    if (s.store) return *s.store;
    if (!s.defaultStore)
        s.defaultStore = std::make_unique<FileKeyValueStore>(Application::persistentDataPath() /
                                                             FileKeyValueStore::FILE_NAME);
    return *s.defaultStore;
}

Haptics& Platform::haptics() {
    if (Haptics* h = slots().haptics) return *h;
    static DesktopHaptics desktop;
    return desktop;
}

UriOpener& Platform::uriOpener() {
    if (UriOpener* o = slots().uriOpener) return *o;
    static SpawnUriOpener desktop;
    return desktop;
}

AnalyticsService& Platform::analytics() {
    if (AnalyticsService* a = slots().analytics) return *a;
    static AnalyticsFacility facility;
    return facility;
}

LocalClock& Platform::localClock() {
    if (LocalClock* c = slots().localClock) return *c;
    static SystemLocalClock system;
    return system;
}

HttpClient& Platform::http() {
    // Comes before the slot check, so an installed client gets the poll system too. Without a
    // current world this step is skipped and the client is still returned.
    if (World* world = World::CurrentOrNull()) world->GetOrCreateSystem<HttpPollSystem>();
    if (HttpClient* h = slots().http) return *h;
    static CurlHttpClient curl;
    return curl;
}

LocalNotificationService& Platform::localNotifications() {
    Slots& s = slots();
    if (s.notifications) return *s.notifications;
    if (!s.defaultNotifications) {
        DesktopNotificationService::Options options;
        options.file = Application::persistentDataPath() / DesktopNotificationService::FILE_NAME;
        s.defaultNotifications = std::make_unique<DesktopNotificationService>(std::move(options));
    }
    return *s.defaultNotifications;
}

// Only the pointer is kept, so the service must outlive its stay in the slot: install nullptr or
// another one before destroying it.
void Platform::SetFileWriter(FileWriter* writer) {
    slots().writer = writer;
}
void Platform::SetKeyValueStore(KeyValueStore* store) {
    slots().store = store;
}
void Platform::SetHaptics(Haptics* haptics) {
    slots().haptics = haptics;
}
void Platform::SetUriOpener(UriOpener* opener) {
    slots().uriOpener = opener;
}
void Platform::SetAnalytics(AnalyticsService* analytics) {
    slots().analytics = analytics;
}
void Platform::SetLocalClock(LocalClock* clock) {
    slots().localClock = clock;
}
void Platform::SetHttp(HttpClient* client) {
    slots().http = client;
}
void Platform::SetLocalNotifications(LocalNotificationService* service) {
    slots().notifications = service;
}
// Destroys the default store at once, so references to it from earlier calls must not be used
// afterwards. An installed store stays in its slot.
void Platform::ForgetDefaultKeyValueStore() {
    slots().defaultStore.reset();
}
void Platform::ForgetDefaultLocalNotifications() {
    slots().defaultNotifications.reset();
}

}  // namespace Engine
