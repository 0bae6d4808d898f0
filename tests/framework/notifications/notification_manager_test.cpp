/*
 * Runs NotificationManager through whole starts of the game and compares three things: the save it
 * keeps, the notifications the fake service holds and the analytics events it sent. Launch()
 * writes out pending saves, destroys the old managers and makes new ones that load the same files,
 * while the clock, the service and the recorded events live on in the fixture. A test therefore
 * sets the clock, the preference or a file on disk first and launches afterwards. GameSceneStart()
 * sends the event after which the standard set is planned again.
 */
#include "framework/core/notifications/notification_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "framework/core/save/binary_date.h"
#include "framework/core/save/game_save.h"
#include "tests/framework/notifications/notification_fixture.h"

namespace NotificationTest {
namespace {

using Type = NotificationManager::Type;
using Notification = NotificationManager::Notification;

int Count(const std::vector<std::string>& events, std::string_view name) {
    return static_cast<int>(std::ranges::count(events, name));
}

// Keeps the order of the events, so a test can compare the whole list and an extra or repeated
// authorization event fails it.
std::vector<std::string> AuthorizationEvents(const std::vector<std::string>& events) {
    std::vector<std::string> found;
    for (const auto& e : events)
        if (e.starts_with("Notification:Authorization")) found.push_back(e);
    return found;
}

class NotificationManagerTest : public Fixture {
  protected:
    // The save as "notifications.bin" holds it.
    NotificationManager::NotificationSave Stored() {
        // Saves are written through a queue, so it has to run dry first; reading earlier could
        // show an older file.
        Flush();
        GameSave load(GameSave::Type::READ, -1);
        load.Load(NotificationManager::SAVE_FILE_NAME);
        EXPECT_EQ(load.GetVersion(), NotificationManager::SAVE_FILE_VERSION);
        return NotificationManager::NotificationSave::Read(load, clock);
    }
    // The stored standard notifications, earliest first.
    std::vector<Notification> StandardsByTime() const {
        // The save lists notifications in the order they were planned, not by time, so tests that
        // need the next one due must sort a copy.
        std::vector<Notification> found;
        for (const auto& n : manager->GetSave().notifications)
            if (n.type == Type::STANDARD) found.push_back(n);
        std::ranges::stable_sort(found, {}, &Notification::dateTime);
        return found;
    }
};

}  // namespace

TEST_F(NotificationManagerTest, AFullRescheduleAtAFixedClockAndSeedGivesTheExpectedSet) {
    // Thursday 18:00, level 12: four a day (two in the five hours left today), sixteen a week.
    Launch();
    struct Expected {
        const char* contextId;
        const char* contentId;
        const char* time;
    };
    // The rows follow planning order, and the contents are dealt out by time: sorted by date the
    // ids run 9, 4, 7, 1, 2, 0, 5, 3, 6, 8 and then repeat. Three rows fall on the 24th although
    // today allows 4 * 5 / 13 = 1.54, so two, because 23:00 sharp already belongs to the next
    // notification day. The minutes and seconds come from the seeded generator, so an added or
    // moved random draw can change the rows after it.
    const Expected expected[] = {
        {"DailyHotSpot_d1h21", "2", "2026-12-25 21:44:33"},
        {"WeeklyHotSpot_w0h21Sat", "3", "2026-12-26 21:19:18"},
        {"Reminder_0d4h", "4", "2026-12-24 22:00:00"},
        {"DailyHotSpot_d2h21", "5", "2026-12-26 20:06:16"},
        {"WeeklyHotSpot_w0h14Sun", "6", "2026-12-27 13:43:58"},
        {"Reminder_0d2h", "9", "2026-12-24 20:00:00"},
        {"DailyHotSpot_d1h14", "1", "2026-12-25 13:05:05"},
        {"DailyHotSpot_d2h14", "0", "2026-12-26 14:54:28"},
        {"WeeklyHotSpot_w0h21Sun", "8", "2026-12-27 21:41:13"},
        {"DailyHotSpot_d5h21", "4", "2026-12-29 20:53:52"},
        {"DailyHotSpot_d5h14", "9", "2026-12-29 13:13:21"},
        {"Reminder_0d5h", "7", "2026-12-24 23:00:00"},
        {"WeeklyHotSpot_w1h21Sat", "1", "2027-01-02 20:48:14"},
        {"WeeklyHotSpot_w1h21Sun", "0", "2027-01-03 21:36:35"},
        {"WeeklyHotSpot_w1h14Sat", "7", "2027-01-02 13:40:14"},
        {"WeeklyHotSpot_w1h14Sun", "2", "2027-01-03 14:44:00"},
        {"WeeklyHotSpot_w2h21Sat", "5", "2027-01-09 20:03:00"},
        {"WeeklyHotSpot_w3h21Sat", "3", "2027-01-16 21:29:38"},
        {"WeeklyHotSpot_w4h21Sat", "6", "2027-01-23 21:07:50"},
        {"WeeklyHotSpot_w5h21Sat", "8", "2027-01-30 20:20:59"},
        {"WeeklyHotSpot_w6h21Sat", "9", "2027-02-06 20:57:21"},
        {"WeeklyHotSpot_w7h21Sat", "4", "2027-02-13 20:46:19"},
        {"WeeklyHotSpot_w8h21Sat", "7", "2027-02-20 20:03:25"},
        {"WeeklyHotSpot_w9h21Sat", "1", "2027-02-27 21:54:17"},
        {"WeeklyHotSpot_w10h21Sat", "2", "2027-03-06 20:02:59"},
        {"WeeklyHotSpot_w12h21Sat", "0", "2027-03-20 20:57:38"},
        {"WeeklyHotSpot_w14h21Sat", "5", "2027-04-03 21:26:14"},
        {"WeeklyHotSpot_w16h21Sat", "3", "2027-04-17 21:32:33"},
        {"WeeklyHotSpot_w18h21Sat", "6", "2027-05-01 20:35:39"},
        {"WeeklyHotSpot_w20h21Sat", "8", "2027-05-15 20:13:26"},
        {"WeeklyHotSpot_w22h21Sat", "9", "2027-05-29 20:19:41"},
        {"WeeklyHotSpot_w24h21Sat", "4", "2027-06-12 20:10:26"},
    };
    const auto& notifications = manager->GetSave().notifications;
    // Stops the test on a mismatch, since the loop below indexes both lists with the same counter.
    ASSERT_EQ(notifications.size(), std::size(expected));
    for (size_t i = 0; i < notifications.size(); ++i) {
        EXPECT_EQ(notifications[i].type, Type::STANDARD);
        EXPECT_EQ(notifications[i].contextId, expected[i].contextId) << i;
        EXPECT_EQ(notifications[i].contentId, expected[i].contentId) << i;
        EXPECT_EQ(notifications[i].dateTime.ToString(), expected[i].time) << i;
    }
    // What went to the operating system matches what is kept, in table order.
    ASSERT_EQ(service.scheduled.size(), notifications.size());
    for (size_t i = 0; i < notifications.size(); ++i) {
        const Engine::LocalNotification& sent = service.scheduled[i];
        // The service has to know a notification by the id in the save, because cancelling and
        // delivery refer to it by that id.
        EXPECT_EQ(sent.id, notifications[i].id);
        EXPECT_EQ(sent.fireTime, notifications[i].dateTime);
        EXPECT_TRUE(sent.title.starts_with("Title " + notifications[i].contentId + " "))
            << sent.title;
        EXPECT_EQ(sent.text, "Text " + notifications[i].contentId + " ");
        EXPECT_EQ(sent.channelId, "default");
        EXPECT_EQ(sent.smallIcon, "icon_small");
        EXPECT_EQ(sent.largeIcon, "icon_large");
    }
    EXPECT_EQ(Stored(), manager->GetSave());
}

TEST_F(NotificationManagerTest, TheFirstStartReportsTheAnswerOnceAndLaterStartsStayQuiet) {
    Launch();
    EXPECT_EQ(AuthorizationEvents(DesignEvents()),
              std::vector<std::string>{"Notification:Authorization:Authorized"});
    ASSERT_EQ(service.channels.size(), 1u);
    EXPECT_EQ(service.channels[0],
              (Engine::NotificationChannel{"default", "Default Channel", "Generic notifications",
                                           Engine::NotificationImportance::HIGH}));
    EXPECT_TRUE(service.hasReceivedCallback());
    const int32_t seed = manager->GetContentSeed();

    analytics.Clear();
    Launch();
    EXPECT_TRUE(AuthorizationEvents(DesignEvents()).empty());
    EXPECT_EQ(manager->GetContentSeed(), seed) << "the player's content order is kept";
    // The pending standard set was withdrawn and a fresh one scheduled.
    EXPECT_EQ(service.cancelAllScheduledCount, 1);
    // The service outlives the managers. If the old set had been left in place, it would hold more
    // notifications than the new save lists.
    EXPECT_EQ(service.scheduled.size(), manager->GetSave().notifications.size());
}

TEST_F(NotificationManagerTest, TurningTheSwitchOffCancelsEverythingUntilItIsTurnedOnAgain) {
    Launch();
    ASSERT_FALSE(service.scheduled.empty());
    analytics.Clear();
    preferences->SetNotifications(false);
    manager->OnPreferenceChanged();
    EXPECT_TRUE(service.scheduled.empty());
    EXPECT_GE(service.cancelAllDisplayedCount, 1);
    EXPECT_TRUE(manager->GetSave().notifications.empty());
    // The empty list has to reach the disk too, or the next start would read the old set back.
    EXPECT_TRUE(Stored().notifications.empty());
    EXPECT_EQ(AuthorizationEvents(DesignEvents()),
              std::vector<std::string>{"Notification:Authorization:DeclinedLater"});

    commonLevel = 70;  // another limit tier
    GameSceneStart();
    // Neither a new level, a game scene nor a complete new start may plan anything while the
    // switch is off.
    Launch();
    GameSceneStart();
    EXPECT_TRUE(service.scheduled.empty());
    EXPECT_TRUE(manager->GetSave().notifications.empty());

    analytics.Clear();
    preferences->SetNotifications(true);
    manager->OnPreferenceChanged();
    EXPECT_EQ(AuthorizationEvents(DesignEvents()),
              std::vector<std::string>{"Notification:Authorization:AuthorizedLater"});
    EXPECT_TRUE(service.scheduled.empty()) << "the new set waits for the game scene";
    GameSceneStart();
    EXPECT_FALSE(service.scheduled.empty());
    // Level 70 has reached all seven thresholds of the fixture, the last of which is 60.
    EXPECT_EQ(manager->GetLastLimitIndex(), 7);
}

TEST_F(NotificationManagerTest, DeliveredAndTappedNotificationsAreReportedAndContentsMoveOn) {
    Launch();
    // These are copies, because the next Launch destroys the manager that owns the save.
    const std::vector<Notification> before = StandardsByTime();
    ASSERT_GE(before.size(), 3u);
    // The game is closed until just after the second one; the player tapped the first.
    clock.SetNow(before[1].dateTime + 1min);
    // Stands for the tap that opened the game. It must be set before Launch, since the new manager
    // reports the response during its start.
    service.lastOpenedId = before[0].id;
    analytics.Clear();
    Launch();

    const auto events = DesignEvents();
    for (const Notification& n : {before[0], before[1]}) {
        EXPECT_EQ(Count(events, "Notification:Context:Received:STANDARD_" + n.contextId), 1);
        EXPECT_EQ(Count(events, "Notification:Content:Received:STANDARD_" + n.contentId), 1);
    }
    EXPECT_EQ(Count(events, "Notification:Context:Responded:STANDARD_" + before[0].contextId), 1);
    EXPECT_EQ(Count(events, "Notification:Content:Responded:STANDARD_" + before[0].contentId), 1);
    EXPECT_EQ(Count(events, "Notification:Context:Responded:STANDARD_" + before[1].contextId), 0);

    // Two notifications were delivered, so the index stands at 2 and the next two by time take
    // entries 2 and 3 of the seeded order. Contents that were planned but not yet delivered do not
    // move the index, so they are dealt out again.
    EXPECT_EQ(manager->GetSave().contentIndex, 2);
    const auto order = manager->config->GetStandardContents(manager->GetContentSeed());
    const std::vector<Notification> after = StandardsByTime();
    ASSERT_GE(after.size(), 2u);
    EXPECT_GT(after[0].dateTime, clock.Now());
    EXPECT_EQ(after[0].contentId, std::to_string(order[2].index));
    EXPECT_EQ(after[1].contentId, std::to_string(order[3].index));
}

TEST_F(NotificationManagerTest, AVersionZeroFileCountsAsAlreadyAskedAndNotifiedOfTheAnswer) {
    // Version 0 stores a single flag, the answer, where version 1 stores three. The two missing
    // ones, whether the player was asked and whether the answer was reported, must come out as
    // true, or an existing player would be counted as a new one.
    GameSave old(GameSave::Type::WRITE, 0);
    old.WriteBool(true);  // authorized
    old.WriteInt(0);      // no notifications
    old.WriteInt(1);      // one session start, unspecified kind
    // These are bare ticks of the local time without a kind, unlike the form BinaryDate::ToBinary
    // gives for version 1.
    old.WriteLong(LocalDateTime::FromCivil(2026, 12, 20, 20, 30).ticks().count());
    old.WriteInt(3);
    old.WriteInt(12345);
    std::filesystem::create_directories(GameSave::GetSavesDirectory());
    {
        // The inner block closes the stream, so the bytes are on disk before Launch reads the
        // file.
        const std::vector<uint8_t>& bytes = old.bytes();
        std::ofstream out(GameSave::GetSaveFilePath(NotificationManager::SAVE_FILE_NAME),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    Launch();
    EXPECT_TRUE(AuthorizationEvents(DesignEvents()).empty());
    const auto& save = manager->GetSave();
    EXPECT_TRUE(save.authorizationRequested);
    EXPECT_TRUE(save.authorizationFirstTimeAnalyticsSent);
    EXPECT_EQ(save.sessionStarts,
              std::vector<LocalDateTime>{LocalDateTime::FromCivil(2026, 12, 20, 20, 30)});
    EXPECT_EQ(save.contentIndex, 3);
    EXPECT_EQ(save.contentSeed, 12345);
    // Rewritten as version 1, every date in the local binary form.
    EXPECT_EQ(Stored(), save);
}

TEST_F(NotificationManagerTest, CustomNotificationsLeaveTheNightGoFirstAndAreReplacedById) {
    Launch();
    const LocalDateTime night = LocalDateTime::FromCivil(2026, 12, 26, 3, 0);
    manager->Schedule("DailyChest", night, "{name}, your chest is ready", "Open it {prize}",
                      Feel::PRIZE);
    // A custom notification goes to the front of the list and uses its own name as both context
    // and content id. It is copied here because the next Schedule with that name replaces the
    // entry.
    const Notification first = manager->GetSave().notifications.front();
    EXPECT_EQ(first.type, Type::CUSTOM);
    EXPECT_EQ(first.contextId, "DailyChest");
    EXPECT_EQ(first.contentId, "DailyChest");
    EXPECT_GE(first.dateTime, LocalDateTime::FromCivil(2026, 12, 26, 10, 0));
    EXPECT_LT(first.dateTime, LocalDateTime::FromCivil(2026, 12, 26, 11, 0));
    EXPECT_EQ(service.scheduled.back().id, first.id);
    // The name in front is drawn at random, so the test looks for the fixed part of the title.
    EXPECT_TRUE(service.scheduled.back().title.find(", your chest is ready ") != std::string::npos);

    const LocalDateTime noon = LocalDateTime::FromCivil(2026, 12, 25, 12, 0);
    manager->Schedule("DailyChest", noon, "Chest", "Open it", Feel::PRIZE);
    // Replacing must also withdraw the old one from the service by its number, or the player would
    // get both.
    EXPECT_EQ(service.cancelledIds.back(), first.id);
    const auto customs =
        std::ranges::count(manager->GetSave().notifications, Type::CUSTOM, &Notification::type);
    EXPECT_EQ(customs, 1);

    // The next game scene plans the standard set around it.
    GameSceneStart();
    for (const Notification& n : manager->GetSave().notifications) {
        if (n.type != Type::STANDARD) continue;
        // The distance is taken as a positive value, since the margin holds before and after noon.
        // The larger time comes first in the subtraction, whichever side the notification is on.
        EXPECT_GE(n.dateTime > noon ? n.dateTime - noon : noon - n.dateTime,
                  NotificationConfig::NOTIF_MARGIN)
            << n.contextId;
    }
    EXPECT_EQ(manager->GetSave().notifications.front().dateTime, noon);

    manager->Cancel("DailyChest");
    EXPECT_EQ(
        std::ranges::count(manager->GetSave().notifications, Type::CUSTOM, &Notification::type), 0);
    EXPECT_EQ(Stored(), manager->GetSave());
}

TEST_F(NotificationManagerTest, SessionStartsAreKeptAndAnArrivalInGameClearsTheTray) {
    Launch();
    // The clock moves from 18:00 to 19:00, so the session sent before the loading work is dated
    // 19:00. It must survive the reading of the save file that comes after it; the second session
    // follows at 22:00.
    clock.Advance(1h);
    // A session that begins while the start-up work is still queued is kept too.
    Launch(MakeConfig(), [] { EventManager::Call<Events::Core::SessionStart>(); });
    clock.Advance(3h);
    EventManager::Call<Events::Core::SessionStart>();
    EXPECT_EQ(Stored().sessionStarts,
              (std::vector<LocalDateTime>{LocalDateTime::FromCivil(2026, 12, 24, 19, 0),
                                          LocalDateTime::FromCivil(2026, 12, 24, 22, 0)}));

    // The earliest one arrives while the game runs.
    const Notification due = StandardsByTime().front();
    clock.SetNow(due.dateTime + 1s);
    // Earlier starts may have cleared the tray already, so the test checks the increase and not
    // the total.
    const int displayedBefore = service.cancelAllDisplayedCount;
    service.Deliver(due.id);
    EXPECT_EQ(service.cancelAllDisplayedCount, displayedBefore + 1);
    EXPECT_EQ(std::ranges::count(manager->GetSave().notifications, due.id, &Notification::id), 0);
}

TEST_F(NotificationManagerTest, AStartThatChangesNothingWritesTheFileBackByteForByte) {
    // Asked and answered no; a custom and a standard notification still to come, in the local
    // binary form, and one session start.
    GameSave file(GameSave::Type::WRITE, NotificationManager::SAVE_FILE_VERSION);
    file.WriteBool(true);
    file.WriteBool(true);
    file.WriteBool(false);
    file.WriteInt(2);
    // Writes one entry in the order the reader expects: type, id, date, context id, content id.
    // The same text serves for both ids.
    const auto notification = [&](Type type, int32_t id, LocalDateTime at, std::string_view ids) {
        file.WriteInt(static_cast<int32_t>(type));
        file.WriteInt(id);
        file.WriteLong(BinaryDate::ToBinary(at, clock));
        file.WriteString(ids);
        file.WriteString(ids);
    };
    // Both dates lie after the fixture's 18:00 on the 24th. An entry already due would count as
    // delivered and leave the save, and the bytes would no longer match.
    notification(Type::CUSTOM, 77, LocalDateTime::FromCivil(2026, 12, 25, 10, 30), "DailyChest");
    notification(Type::STANDARD, 2'000'000'000, LocalDateTime::FromCivil(2027, 1, 2, 21), "4");
    file.WriteInt(1);
    file.WriteLong(BinaryDate::ToBinary(LocalDateTime::FromCivil(2026, 12, 20, 20, 30), clock));
    file.WriteInt(3);
    file.WriteInt(-12345);
    const std::vector<uint8_t> bytes = file.bytes();
    std::filesystem::create_directories(GameSave::GetSavesDirectory());
    {
        std::ofstream out(GameSave::GetSaveFilePath(NotificationManager::SAVE_FILE_NAME),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // The preference is switched off before the loading work so that it agrees with the stored
    // answer. With the switch on, the start would see a changed answer, and the save would change
    // with it.
    Launch(MakeConfig(), [this] { preferences->SetNotifications(false); });
    const auto& save = manager->GetSave();
    ASSERT_EQ(save.notifications.size(), 2u);
    EXPECT_EQ(save.notifications[0].contextId, "DailyChest");
    EXPECT_EQ(save.notifications[1].dateTime, LocalDateTime::FromCivil(2027, 1, 2, 21));
    EXPECT_EQ(save.contentSeed, -12345);
    EXPECT_TRUE(service.scheduled.empty());
    Flush();
    // Written again (the backup holds what was there), with the same bytes.
    const std::string name(NotificationManager::SAVE_FILE_NAME);
    // The main file alone would match even if nothing had been written. The backup appears when
    // the file is replaced, so finding the same bytes in both shows that a second write took
    // place.
    for (const std::string& written : {name, name + std::string(GameSave::BACKUP_SUFFIX)}) {
        std::ifstream in(GameSave::GetSaveFilePath(written), std::ios::binary);
        EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes) << written;
    }
}

TEST_F(NotificationManagerTest, DamagedEntriesAreDroppedAndACutOffRecordIsNotWhole) {
    Launch();
    const int64_t due = BinaryDate::ToBinary(LocalDateTime::FromCivil(2026, 12, 25, 9), clock);
    // A date is of one kind or the other, so a value with both kind bits set is not a date.
    const int64_t bothKinds = static_cast<int64_t>(BinaryDate::LOCAL_KIND | BinaryDate::UTC_KIND);
    // Builds the same record with or without the bad entries, so record(false) is exactly what
    // should be left after record(true) has been loaded.
    const auto record = [&](bool damaged) {
        GameSave file(GameSave::Type::WRITE, NotificationManager::SAVE_FILE_VERSION);
        file.WriteBool(true);
        file.WriteBool(true);
        file.WriteBool(true);
        const auto notification = [&](int32_t type, int32_t id, int64_t date) {
            file.WriteInt(type);
            file.WriteInt(id);
            file.WriteLong(date);
            file.WriteString("Reminder_0d2h");
            file.WriteString("3");
        };
        // The count includes the bad entries: one good and three damaged make 4. The reader must
        // therefore consume all fields of an entry before dropping it, or the fields after it
        // would be read from the wrong place.
        file.WriteInt(damaged ? 4 : 1);
        if (damaged) notification(2, 1, due);        // no such type
        notification(0, 2, due);                     // the one to keep
        if (damaged) notification(1, -4, due);       // a negative id
        if (damaged) notification(0, 3, bothKinds);  // no date
        file.WriteInt(damaged ? 2 : 1);
        if (damaged) file.WriteLong(bothKinds);
        file.WriteLong(due);
        file.WriteInt(1);
        file.WriteInt(9);
        return file.bytes();
    };

    EXPECT_TRUE(manager->LoadRecord(record(true)));
    ASSERT_EQ(manager->GetSave().notifications.size(), 1u);
    EXPECT_EQ(manager->GetSave().notifications[0].id, 2);
    EXPECT_EQ(manager->GetSave().sessionStarts,
              std::vector<LocalDateTime>{LocalDateTime::FromCivil(2026, 12, 25, 9)});
    // Writing the record again must lower both counts as well, from 4 to 1 and from 2 to 1.
    EXPECT_EQ(manager->BuildRecord(), record(false));

    // Losing two bytes cuts into the seed, the last field. A bad entry can be skipped, but a
    // record that ends too early is refused as a whole.
    std::vector<uint8_t> cut = record(false);
    cut.resize(cut.size() - 2);
    EXPECT_FALSE(manager->LoadRecord(cut));
}

}  // namespace NotificationTest
