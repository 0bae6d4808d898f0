#pragma once
// The platform layer's public face: data and asset folders, durable file writes on and off
// the main thread, the key-value store, the local clock and time zone, local notifications,
// the vibration motor, opening URIs, the analytics facility, HTTP requests, and the
// application's pause, background and quit.
#include "engine/platform/analytics_facility.h"
#include "engine/platform/analytics_json_line.h"
#include "engine/platform/analytics_service.h"
#include "engine/platform/analytics_settings.h"
#include "engine/platform/application.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/curl_http_client.h"
#include "engine/platform/desktop_notification_service.h"
#include "engine/platform/durable_file.h"
#include "engine/platform/file_key_value_store.h"
#include "engine/platform/file_writer.h"
#include "engine/platform/haptics.h"
#include "engine/platform/http_client.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/local_date_time.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/log_console.h"
#include "engine/platform/nonblocking_line_reader.h"
#include "engine/platform/notification_schedule.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/remote_config_document.h"
#include "engine/platform/uri_opener.h"
