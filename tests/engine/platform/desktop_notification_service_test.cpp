/*
 * Drives the desktop notification service with a fake clock, a temporary folder and a writer that
 * lands files only when the test says so. Sends and cancels change a schedule in memory; Update
 * then delivers what is due and hands the changed schedule to the writer. StoredSchedule lets that
 * write land and decodes the file, so the tests compare memory, disk and callback after the same
 * step. The last test takes the file format alone, first as a round trip and then with one fault
 * at a time.
 */
#include "engine/platform/desktop_notification_service.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "tests/support/manual_file_writer.h"
#include "tests/support/test_world.h"

using Engine::DesktopNotificationService;
using Engine::LocalDateTime;
using Engine::LocalNotification;
using Engine::NotificationSchedule;
using namespace std::chrono_literals;

namespace {

// The fixed fields make two reminders with the same id, time and title equal, so a test can
// compare a delivered notification with a freshly built one.
LocalNotification Reminder(int32_t id, LocalDateTime at, std::string title = "Gems wait") {
    return {id,
            std::move(title),
            "Come back and race",
            Engine::Color(0.98f, 0.25f, 0.27f),
            "icon_small",
            "icon_large",
            at,
            "default"};
}

class DesktopNotificationServiceTest : public ::testing::Test {
  protected:
    // The service gets pointers to the fixture's clock and writer, so both must outlive it. They
    // do, because a service is a local of the test body and the fixture is destroyed after that.
    DesktopNotificationService::Options Options() {
        DesktopNotificationService::Options o;
        o.file = dir.path() / DesktopNotificationService::FILE_NAME;
        o.clock = &clock;
        o.writer = &writer;
        return o;
    }
    // Pending writes are landed first, or the read would see an older file or none. If decoding
    // fails, the failure is recorded here and an empty schedule comes back, so the calling test
    // can go on.
    NotificationSchedule StoredSchedule() {
        writer.CompleteAll();
        std::ifstream in(dir.path() / DesktopNotificationService::FILE_NAME);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::string error;
        auto schedule = NotificationSchedule::Decode(text, error);
        EXPECT_TRUE(schedule) << error;
        return schedule.value_or(NotificationSchedule{});
    }

    ::Test::TempDir dir;
    ::Test::ManualFileWriter writer;
    // Tehran's clock, to show the file holds instants and not wall-clock readings.
    Engine::FakeLocalClock clock{LocalDateTime::FromCivil(2026, 12, 24, 18, 0), 210min};
};

}  // namespace

TEST_F(DesktopNotificationServiceTest, ScheduleKeptInTheFileDeliversWhenDueWithTheCallback) {
    Engine::LogCapture log;
    DesktopNotificationService service(Options());
    std::vector<LocalNotification> received;
    service.SetReceivedCallback([&](const LocalNotification& n) { received.push_back(n); });
    service.SendWithExplicitId(Reminder(11, clock.Now() + 2h, "Later"));
    service.SendWithExplicitId(Reminder(7, clock.Now() + 1h, "Sooner"));
    service.SendWithExplicitId(Reminder(9, clock.Now() + 3h));
    service.CancelScheduled(9);
    // Three sends and a cancel have touched memory only; the file is not submitted until Update.
    EXPECT_EQ(writer.pending(), 0u);
    service.Update();
    EXPECT_EQ(writer.pending(), 1u) << "the frame's changes go to the writer in one write";

    const NotificationSchedule stored = StoredSchedule();
    ASSERT_EQ(stored.scheduled.size(), 2u);
    // The stored list keeps the order of sending, not of due times: 11 went in first, so 7 is at
    // index 1 although it fires an hour earlier.
    EXPECT_EQ(stored.scheduled[1].notification.title, "Sooner");
    // 18:00 on a clock 210 minutes ahead of UTC is 14:30 UTC, so the stored instant is 15:30 UTC
    // and not the local 19:00.
    EXPECT_EQ(stored.scheduled[1].fireTimeUtc, clock.UtcNow() + 1h);

    clock.Advance(1h - 1s);
    service.Update();
    EXPECT_TRUE(received.empty());
    // The two steps add up to 2 h 1 s, past both due times (1 h and 2 h). A single Update
    // therefore delivers both, the earlier one first, which reverses the order they were sent in.
    clock.Advance(1h + 2s);
    service.Update();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], Reminder(7, LocalDateTime::FromCivil(2026, 12, 24, 19, 0), "Sooner"));
    EXPECT_EQ(received[1].id, 11);
    EXPECT_TRUE(log.Contains("Notification 7 arrived: \"Sooner\" \"Come back and race\""));
    // Delivery moves an entry from the scheduled list to the displayed one, and that change
    // reaches the file too.
    EXPECT_TRUE(StoredSchedule().scheduled.empty());
    EXPECT_EQ(StoredSchedule().displayed.size(), 2u);

    service.CancelAllDisplayed();
    service.Update();
    EXPECT_TRUE(StoredSchedule().displayed.empty());
}

TEST_F(DesktopNotificationServiceTest, WhatCameDueWhileClosedCountsAsDeliveredAtTheNextStart) {
    {
        // No Update runs before this service goes away, so its destructor has to submit the
        // unsaved changes. Otherwise the second service would find no file.
        DesktopNotificationService first(Options());
        first.SendWithExplicitId(Reminder(1, clock.Now() + 1h));
        first.SendWithExplicitId(Reminder(2, clock.Now() + 5h));
    }
    writer.CompleteAll();
    clock.Advance(2h);
    DesktopNotificationService second(Options());
    bool called = false;
    second.SetReceivedCallback([&](const LocalNotification&) { called = true; });
    second.Update();
    EXPECT_FALSE(called) << "the game was not running when it arrived";
    ASSERT_EQ(second.schedule().scheduled.size(), 1u);
    EXPECT_EQ(second.schedule().scheduled[0].notification.id, 2);
    // Notification 1 fell due after one of the two hours that passed, so it is listed as
    // displayed, with desktopId 0. Notification 2, due after five hours, stays scheduled.
    EXPECT_EQ(second.schedule().displayed, (std::vector<Engine::DisplayedNotification>{{1, 0}}));
    EXPECT_EQ(StoredSchedule(), second.schedule());

    second.CancelAll();
    second.Update();
    EXPECT_EQ(StoredSchedule(), NotificationSchedule{});
}

TEST_F(DesktopNotificationServiceTest, TheOpenedIdIsAnsweredAndADamagedFileStartsEmpty) {
    {
        std::ofstream out(dir.path() / DesktopNotificationService::FILE_NAME);
        // One entry with a bad id condemns the whole file; the entry is not skipped on its own.
        out << R"({"version": 1, "scheduled": [{"id": -4}], "displayed": []})";
    }
    Engine::LogCapture log;
    auto options = Options();
    options.openedId = 42;
    DesktopNotificationService service(std::move(options));
    EXPECT_EQ(service.LastOpenedNotificationId(), 42);
    EXPECT_TRUE(service.schedule().scheduled.empty());
    EXPECT_TRUE(log.Contains("is damaged (\"id\" is out of range); starting empty"));
}

TEST(NotificationScheduleTest, EncodesRoundTripAndRefusesWhatItCannotTrust) {
    NotificationSchedule schedule;
    // The values sit near the edges: an id just under the largest int32, a title with a four-byte
    // UTF-8 character and the largest uint32 as desktopId.
    schedule.scheduled.push_back(
        {Reminder(2147483646, {}, "Zoom \xF0\x9F\x9A\x80"), Engine::UtcTime(Engine::Ticks(0))});
    schedule.displayed.push_back({3, 4294967295u});
    std::string error;
    EXPECT_EQ(NotificationSchedule::Decode(schedule.Encode(), error), schedule) << error;

    const std::string good = schedule.Encode();
    // Breaks the good text in one place. If the searched text is missing, find gives npos and
    // replace throws, so a change in the encoding cannot quietly turn a case into a test of
    // nothing.
    auto with = [&](std::string_view from, std::string_view to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The numeric cases lie just outside the accepted range, such as 4294967296 for a 32-bit
    // desktopId. The blank oversized text must be reported as too large and not as bad JSON, so
    // the size has to be judged first.
    const std::pair<std::string, std::string> bad[] = {
        {"[", "not a JSON object"},
        {with("\"version\": 1", "\"version\": 2"), "version 2 is not 1"},
        {with("2147483646", "2147483648"), "\"id\" is out of range"},
        {with("4294967295", "4294967296"), "\"desktopId\" is out of range"},
        {with("621355968000000000", "18446744073709551615"), "\"fireTimeUtc\" is out of range"},
        {with("\"title\"", "\"name\""), "no text \"title\""},
        {with("\"displayed\"", "\"shown\""), "no list \"displayed\""},
        {std::string(NotificationSchedule::MAX_FILE_SIZE + 1, ' '), "too large"},
    };
    for (const auto& [text, why] : bad) {
        // Cleared so that a message left by the previous case cannot pass for this one.
        error.clear();
        EXPECT_FALSE(NotificationSchedule::Decode(text, error)) << why;
        EXPECT_EQ(error, why);
    }
}
