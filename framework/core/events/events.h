#pragma once
// The event bus, the query registry and the whole catalogue of event records.
#include "framework/core/events/analytics_events.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/data_storage_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/game_events.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/events/ui_events.h"
