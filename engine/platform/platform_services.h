#pragma once
// The platform services reached by the game. Each slot answers the service installed by the
// app or a test, else the process's default one.
#include "engine/platform/analytics_service.h"
#include "engine/platform/file_writer.h"
#include "engine/platform/haptics.h"
#include "engine/platform/http_client.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/uri_opener.h"

namespace Engine {

class Platform {
  public:
    // Default: one background writer thread for the whole process.
    static FileWriter& fileWriter();
    // Default: the file store in the current persistent data folder.
    static KeyValueStore& keyValueStore();
    // Default: the desktop's recording motor.
    static Haptics& haptics();
    // Default: the desktop's handlers, through SDL.
    static UriOpener& uriOpener();
    // Default: the game's facility (JSON lines in the current persistent data folder).
    static AnalyticsService& analytics();
    // Default: the system's clock and time zone.
    static LocalClock& localClock();
    // Default: libcurl on its transfer thread, trusting the system's certificates. Using it
    // from a world makes that world poll it once per frame.
    static HttpClient& http();
    // Default: the desktop's, with its schedule in the current persistent data folder, logging
    // what arrives (the app installs one that also shows it on the desktop).
    static LocalNotificationService& localNotifications();

    // Installed services are not owned; nullptr goes back to the default.
    static void SetFileWriter(FileWriter* writer);
    static void SetKeyValueStore(KeyValueStore* store);
    static void SetHaptics(Haptics* haptics);
    static void SetUriOpener(UriOpener* opener);
    static void SetAnalytics(AnalyticsService* analytics);
    static void SetLocalClock(LocalClock* clock);
    static void SetHttp(HttpClient* client);
    static void SetLocalNotifications(LocalNotificationService* service);

    // Drop the default store and schedule so the next use reads those of the current data
    // folder.
    static void ForgetDefaultKeyValueStore();
    static void ForgetDefaultLocalNotifications();
};

}  // namespace Engine
