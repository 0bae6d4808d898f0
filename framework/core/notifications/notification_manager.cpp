/*
 * Schedules, records and reports the player's local notifications, and keeps those records in step
 * with the platform's service. Init loads the save, reads the player's switch, reports what came
 * due, then drops those records and builds a new standard set; each step relies on what the one
 * before left in `save`. Later changes to custom notifications or to the switch set flags, and the
 * next Events::Core::Init rebuilds the standards if a flag is set or the limit tier has moved. The
 * dates in `save.notifications` decide what counts as delivered, and its ids let single
 * notifications be withdrawn.
 */
#include "framework/core/notifications/notification_manager.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "framework/core/config/app.h"
#include "framework/core/config/data_asset_field.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/notifications/notification_analytics.h"
#include "framework/core/notifications/standard_context.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/save/binary_date.h"
#include "framework/core/save/game_save.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/utils/d_random.h"

namespace {

using Notification = NotificationManager::Notification;
using Type = NotificationManager::Type;

// Joins type and id into the name used for analytics, for example "STANDARD_Reminder_0d6h".
std::string TypedId(Type type, std::string_view id) {
    return std::string(NotificationManager::TypeName(type)) + "_" + std::string(id);
}

// A date in the local binary form. On reading, whether the stored value is a date; when not,
// `value` is left as it was.
bool DateField(SaveArchive& archive, std::string_view name, NotificationManager::DateTime& value,
               const Engine::LocalClock& clock) {
    int64_t data = archive.IsWriting() ? BinaryDate::ToBinary(value, clock) : 0;
    archive.Long(name, data);
    if (!archive.IsReading()) return true;
    const std::optional<NotificationManager::DateTime> read = BinaryDate::FromBinary(data, clock);
    if (read) value = *read;
    return read.has_value();
}

}  // namespace

std::string_view NotificationManager::TypeName(Type type) {
    return type == Type::CUSTOM ? "CUSTOM" : "STANDARD";
}

int32_t NotificationManager::NewNotificationId() {
    return Utils::DRandom::Range(0, std::numeric_limits<int32_t>::max());
}

// One routine serves reading, writing and a new player's defaults, so the modes share one set of
// fields in one order. A field added later needs a version check like the one for version 1.
void NotificationManager::NotificationSave::Serialize(SaveArchive& archive,
                                                      const Engine::LocalClock& clock) {
    // With both flags true, InitAuthorization sends no first-time event for such an old file and
    // reports only later changes of the switch.
    if (archive.Has(1)) {
        archive.Bool("authorizationRequested", authorizationRequested,
                     {.fallback = true, .initial = true});
        archive.Bool("authorizationFirstTimeAnalyticsSent", authorizationFirstTimeAnalyticsSent,
                     {.fallback = true, .initial = false});
    } else {
        // Files before version 1 were written by builds that had already asked.
        authorizationRequested = authorizationFirstTimeAnalyticsSent = true;
    }
    archive.Bool("authorized", authorized);
    // The callback answers whether the entry stays in the list.
    archive.List("notification count", notifications, [&](Notification& n) {
        // The type travels as a plain number, so that an unknown value can be refused before it is
        // cast to the enum.
        auto type = static_cast<int32_t>(n.type);
        archive.Int("type", type, {.fallback = -1});
        archive.Int("id", n.id, {.fallback = -1});
        const bool dated = DateField(archive, "dateTime", n.dateTime, clock);
        archive.String("contextId", n.contextId, ANY_TEXT);
        archive.String("contentId", n.contentId, ANY_TEXT);
        // Only a complete entry that was read is judged. At a cut-off end of the file the entry is
        // not reported as damaged.
        if (!archive.IsReading() || !archive.Whole()) return true;
        // The -1 fallbacks of type and id fail this test. It comes after both strings have been
        // read, so a dropped entry is still consumed whole and the next one begins at its own
        // first field.
        if ((type != 0 && type != 1) || n.id < 0 || !dated) {
            Engine::Log::Warning("{}: dropping a damaged notification (type {}, id {})",
                                 SAVE_FILE_NAME, type, n.id);
            return false;
        }
        n.type = static_cast<Type>(type);
        return true;
    });
    archive.List("session start count", sessionStarts, [&](DateTime& start) {
        if (DateField(archive, "sessionStart", start, clock) || !archive.Whole()) return true;
        Engine::Log::Warning("{}: dropping a damaged session start", SAVE_FILE_NAME);
        return false;
    });
    // ReScheduleStandards casts this to size_t, where a negative number would turn into a huge
    // one.
    archive.Int("contentIndex", contentIndex, {.fallback = 0, .initial = 0, .min = 0});
    // A new player's contents come in an order of their own.
    const bool fresh = archive.mode() == SaveArchive::Mode::DEFAULTS;
    // Here NewNotificationId is just a source of a random non-negative number. The seed is stored
    // beside contentIndex because the index is a position in the order that this seed gives.
    archive.Int("contentSeed", contentSeed,
                {.fallback = 0, .initial = fresh ? NewNotificationId() : 0});
}

NotificationManager::NotificationSave NotificationManager::NotificationSave::Read(
    GameSave& in, const Engine::LocalClock& clock) {
    NotificationSave s;
    SaveArchive archive(SaveArchive::Mode::READ, &in, SAVE_FILE_VERSION);
    s.Serialize(archive, clock);
    return s;
}

// Without a bound asset the callers get a default-constructed config, so they need no null check.
// It is static, so the returned reference stays valid.
const NotificationConfig& NotificationManager::Config() const {
    static const NotificationConfig fresh;
    return config ? *config : fresh;
}

Engine::LocalNotificationService& NotificationManager::Service() {
    return Engine::Platform::localNotifications();
}

void NotificationManager::Awake() {
    Singleton::SetInstance(this, instance);
}

NotificationManager::NotificationManager()
    : PersistentManager("NotificationManager", SAVE_FILE_NAME, SAVE_FILE_VERSION, ANY_SIZE) {
    // The limit tier needs the level.
    loadingDependencies = {"LevelManager"};
    // The schedule belongs to this device's notification service, not to a cloud copy.
    reloadsOnCloudSave = false;
}

// Both events can arrive before Init has run, so each handler tests `initialized` first.
void NotificationManager::RegisterListeners() {
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnGameSceneInit(); });
    EventManager::AddListener<Events::Core::SessionStart>(this, [this] { OnSessionStart(); });
}

// The service is pumped only after Init has loaded the save and set the callback, because that
// callback edits `save.notifications`.
void NotificationManager::Update() {
    if (initialized) Service().Update();
}

void NotificationManager::Init() {
    Load();
    // Sessions noted before the load go behind the stored ones, which keeps the list in order of
    // time.
    save.sessionStarts.insert(save.sessionStarts.end(), earlySessionStarts.begin(),
                              earlySessionStarts.end());
    earlySessionStarts.clear();
    // Send names this channel in each notification, so it is registered before anything is
    // scheduled.
    Service().RegisterChannel({std::string(CHANNEL_ID), "Default Channel", "Generic notifications",
                               Engine::NotificationImportance::HIGH});
    const Engine::Ref<NotificationManager> self(this);
    Service().SetReceivedCallback([self](const Engine::LocalNotification&) {
        if (self) self->CancelReceived();
    });
    initialized = true;
    // The switch is read first: if it was turned off, the records are cleared and ReportDelivery
    // finds nothing to report.
    InitAuthorization();
    // This must run before CancelReceived, which erases the very records it reports, and before
    // ReScheduleStandards, which starts from the contentIndex it advances.
    ReportDelivery();
    if (save.authorized) {
        CancelReceived();
        ReScheduleStandards();
    }
    Save();
}

void NotificationManager::Serialize(SaveArchive& archive) {
    save.Serialize(archive, Engine::Platform::localClock());
}

// Compares the stored switch with the current one. Turning it off withdraws everything at once;
// turning it on schedules nothing here, which is left to the callers.
void NotificationManager::InitAuthorization() {
    const bool was = save.authorized;
    if (!Preferences::instance)
        Engine::Log::Error("NotificationManager: no Preferences; notifications count as off");
    save.authorized = Preferences::instance && Preferences::instance->AreNotificationsOn();
    if (was && !save.authorized) {
        Service().CancelAll();
        save.notifications.clear();
    }
    if (!save.authorizationRequested) return;
    // The first answer is reported once, as authorized or declined. After that only a change
    // counts: on to off gives OnDeclinedLater, off to on gives OnAuthorizedLater, and no change
    // gives no event.
    if (!save.authorizationFirstTimeAnalyticsSent) {
        save.authorized ? NotificationAnalytics::OnAuthorized()
                        : NotificationAnalytics::OnDeclined();
        save.authorizationFirstTimeAnalyticsSent = true;
    } else if (was && !save.authorized) {
        NotificationAnalytics::OnDeclinedLater();
    } else if (!was && save.authorized) {
        NotificationAnalytics::OnAuthorizedLater();
    }
}

// Delivery is inferred from the clock: a record whose time lies before now counts as delivered.
// CancelReceived uses the same strict comparison, so in Init the records reported here are the
// ones dropped next, barring a moment that passes in between.
void NotificationManager::ReportDelivery() {
    const DateTime now = NotificationConfig::GetCurrentDateTime();
    int32_t deliveredStandards = 0;
    for (const Notification& n : save.notifications) {
        if (!(n.dateTime < now)) continue;
        NotificationAnalytics::OnReceived(TypedId(n.type, n.contextId),
                                          TypedId(n.type, n.contentId));
        if (n.type == Type::STANDARD) ++deliveredStandards;
    }
    const int32_t opened = Service().LastOpenedNotificationId();
    // The tapped notification is found by its recorded id; one that has no record left is not
    // reported.
    const auto tapped = std::ranges::find(save.notifications, opened, &Notification::id);
    if (opened != Engine::LocalNotificationService::NO_NOTIFICATION &&
        tapped != save.notifications.end())
        NotificationAnalytics::OnResponded(TypedId(tapped->type, tapped->contextId),
                                           TypedId(tapped->type, tapped->contentId));
    // The contents already shown are passed over.
    const auto contents = static_cast<int64_t>(Config().standardContents.size());
    // Only delivered standards move the index, and it wraps at the end of the list: with 10
    // contents, index 8 and 3 delivered, (8 + 3) % 10 gives 1. The test also prevents a division
    // by zero when there are no contents.
    if (contents > 0)
        save.contentIndex =
            static_cast<int32_t>((save.contentIndex + deliveredStandards) % contents);
}

void NotificationManager::CancelReceived() {
    Service().CancelAllDisplayed();
    const DateTime now = NotificationConfig::GetCurrentDateTime();
    std::erase_if(save.notifications, [&](const Notification& n) { return n.dateTime < now; });
}

// Withdraws the pending notifications of one type. Records that are already due stay, for
// CancelReceived to drop.
void NotificationManager::CancelScheduled(Type type) {
    // all_of is true for an empty list, so without this return the branch below would cancel
    // everything at the service.
    if (save.notifications.empty()) return;
    const DateTime now = NotificationConfig::GetCurrentDateTime();
    const bool allOfType = std::ranges::all_of(
        save.notifications, [&](const Notification& n) { return n.type == type; });
    // The single call takes every scheduled notification, whatever its type, so it is used only
    // when no record of another type exists. Even one custom record that is already due leads to
    // the id by id path.
    if (allOfType) {
        Service().CancelAllScheduled();
        std::erase_if(save.notifications, [&](const Notification& n) { return n.dateTime > now; });
        return;
    }
    // erase_if applies the predicate once to each element, so each id is withdrawn once.
    std::erase_if(save.notifications, [&](const Notification& n) {
        if (n.type != type || !(n.dateTime > now)) return false;
        Service().CancelScheduled(n.id);
        return true;
    });
}

NotificationConfig::Situation NotificationManager::CurrentSituation() const {
    return {NotificationConfig::GetCurrentDateTime(), save.sessionStarts, App::GetTargetStore()};
}

// Replaces the pending standards in three steps: collect the moments that pass the rules, hand out
// contents by time, then send and record them. It does not save; both callers do so afterwards.
void NotificationManager::ReScheduleStandards() {
    CancelScheduled(Type::STANDARD);
    const NotificationConfig& rules = Config();
    // Remembered so that OnGameSceneInit can tell when the tier has moved and the set must be
    // rebuilt.
    lastLimitIndex = rules.GetLimitIndex();
    const NotificationConfig::Limit limit =
        NotificationConfig::LIMIT_TABLE[static_cast<size_t>(lastLimitIndex)];
    // Taken once, so that all contexts are judged against the same present moment.
    const NotificationConfig::Situation situation = CurrentSituation();

    std::vector<DateTime> known;
    known.reserve(save.notifications.size() + NotificationConfig::STANDARD_CONTEXTS.size());
    // Custom notifications and standards already due remain in the records, so new moments are
    // checked against them too.
    for (const Notification& n : save.notifications) known.push_back(n.dateTime);
    std::vector<NotificationConfig::Context> kept;
    for (const auto& context : NotificationConfig::GetStandardContexts()) {
        if (std::optional<NotificationConfig::Context> found =
                context->GetData(situation, limit, known)) {
            // An accepted time joins `known` at once, so later contexts are checked against it and
            // the order of the contexts acts as a priority.
            known.push_back(found->dateTime);
            kept.push_back(std::move(*found));
        }
    }

    const std::vector<NotificationConfig::StandardContent> contents =
        rules.GetStandardContents(save.contentSeed);
    // The old standards are already withdrawn here, so without contents none remain pending.
    if (contents.empty()) return;
    // The earliest moment gets the next content in the player's order, the next one the one
    // after, so contents are met in order as they are delivered.
    std::vector<size_t> byTime(kept.size());
    // Sorts positions and leaves `kept` in context order. With kept times of tomorrow 21:00 and
    // today 18:00, byTime becomes {1, 0}, so the second moment gets the next content and the first
    // the one after. Equal times keep context order.
    std::iota(byTime.begin(), byTime.end(), size_t{0});
    std::ranges::stable_sort(byTime, {}, [&](size_t i) { return kept[i].dateTime; });
    std::vector<NotificationConfig::Content> built(kept.size());
    for (size_t k = 0; k < byTime.size(); ++k) {
        // contentIndex is only read here; ReportDelivery advances it after delivery. A rebuild
        // therefore hands out the same contents again instead of skipping any. The modulo also
        // covers an index saved when the list was longer.
        const auto& c = contents[(static_cast<size_t>(save.contentIndex) + k) % contents.size()];
        built[byTime[k]] =
            NotificationConfig::Content(std::to_string(c.index), c.title, c.text, c.feel);
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        const int32_t id = Send(built[i], kept[i].dateTime);
        // Standards go to the back, while Schedule inserts custom ones at the front, which keeps
        // the two groups apart.
        save.notifications.push_back(
            {Type::STANDARD, id, kept[i].dateTime, kept[i].id, built[i].id});
    }
}

// Hands the content to the service under a new id but records nothing. The caller must store the
// returned id, or the notification cannot be withdrawn singly later.
int32_t NotificationManager::Send(const NotificationConfig::Content& content, DateTime dateTime) {
    const int32_t id = NewNotificationId();
    Service().SendWithExplicitId({id, content.title, content.text, content.color,
                                  std::string(SMALL_ICON), std::string(LARGE_ICON), dateTime,
                                  std::string(CHANNEL_ID)});
    return id;
}

// Rebuilding waits for this event, so several Schedule calls in between cost one rebuild. The
// flags are cleared even while notifications are off.
void NotificationManager::OnGameSceneInit() {
    if (!initialized) return;
    if (save.authorized &&
        (customUpdatedJustNow || authorizedJustNow || Config().GetLimitIndex() != lastLimitIndex)) {
        ReScheduleStandards();
        Save();
    }
    customUpdatedJustNow = false;
    authorizedJustNow = false;
}

void NotificationManager::OnSessionStart() {
    // A session that begins before the file is read is added to it once it is.
    if (!initialized) {
        earlySessionStarts.push_back(NotificationConfig::GetCurrentDateTime());
        return;
    }
    save.sessionStarts.push_back(NotificationConfig::GetCurrentDateTime());
    Save();
}

void NotificationManager::OnPreferenceChanged() {
    // Before the start-up work the switch is read there.
    if (!initialized) return;
    InitAuthorization();
    // Turning the switch off has already taken effect in InitAuthorization; turning it on only
    // leaves this mark, and the standards follow at the next Events::Core::Init.
    if (save.authorized) authorizedJustNow = true;
    Save();
}

// Scheduling an id again replaces its pending notification. The standards are rebuilt around the
// new time at the next Events::Core::Init.
void NotificationManager::Schedule(const std::string& uniqueId, DateTime dateTime,
                                   std::string_view title, std::string_view text,
                                   NotificationConfig::Feel feel) {
    if (!initialized)
        Engine::Log::Warning("NotificationManager: \"{}\" cannot be scheduled before start-up",
                             uniqueId);
    // Before Init has loaded the save, `authorized` is still false, so a call made too early ends
    // here as well.
    if (!save.authorized) return;
    CancelPendingCustom(uniqueId);
    // The adjusted time is the one both sent and recorded, so later delivery checks match what the
    // service was given.
    const DateTime at = NotificationConfig::DelayOnNightTime(dateTime);
    const NotificationConfig::Content content(uniqueId, title, text, feel);
    const int32_t id = Send(content, at);
    save.notifications.insert(save.notifications.begin(),
                              {Type::CUSTOM, id, at, uniqueId, uniqueId});
    customUpdatedJustNow = true;
    Save();
}

void NotificationManager::Cancel(const std::string& uniqueId) {
    if (!save.authorized) return;
    customUpdatedJustNow = CancelPendingCustom(uniqueId) > 0;
    Save();
}

// Only moments still ahead match. A record of the same id that is already due stays, so its
// delivery can still be reported.
size_t NotificationManager::CancelPendingCustom(const std::string& uniqueId) {
    const DateTime now = NotificationConfig::GetCurrentDateTime();
    return std::erase_if(save.notifications, [&](const Notification& n) {
        if (n.type != Type::CUSTOM || n.contextId != uniqueId || !(n.dateTime > now)) return false;
        Service().CancelScheduled(n.id);
        return true;
    });
}

// Makes the component known by name to the scene loader and binds its "config" entry to a
// NotificationConfig asset.
void RegisterNotificationManagerTypes() {
    Engine::Reflect::Component<NotificationManager>("NotificationManager")
        .Field("config", &NotificationManager::config, ReadDataAsset<NotificationConfig>);
}
