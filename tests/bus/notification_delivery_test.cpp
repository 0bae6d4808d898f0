// Runs inside a private session bus (dbus-run-session): a small notification server owns the
// desktop's notification name on that bus, and the desktop notification service must deliver
// a due notification to it with its title and text. Exits 77 (skipped) when there is no bus.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>

#include "engine/platform/platform.h"
#include "tests/support/manual_file_writer.h"
#include "tests/support/test_world.h"

namespace {

using namespace std::chrono_literals;

// GDBus checks incoming calls against this description, so Answer sees just these four methods,
// with arguments of the declared types, and can unpack them without checking.
constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// The notifications the server was handed, and the ones it was asked to close.
struct Received {
    std::string appName;
    std::string summary;
    std::string body;
    // The id Answer gave back to the caller; a replacement repeats the id it replaces.
    uint32_t id;
};

// A notification server on a thread of its own. Run claims the name and serves calls through a
// GLib main loop, Answer records them, and the test thread reads the records through the two Wait
// methods. mutex_ guards received_ and closed_, which both threads use; changed_ wakes the waiting
// side.
class TestNotificationServer {
  public:
    // Blocks until Run has either claimed the name or failed, so the test sends nothing before the
    // server can answer. By then loop_ is set too, which the destructor relies on.
    TestNotificationServer() : thread_([this] { Run(); }) { owned_ = ready_.get_future().get(); }
    ~TestNotificationServer() {
        // Quitting the loop lets Run go on to its cleanup; the join keeps the members alive until
        // that is done.
        g_main_loop_quit(loop_);
        thread_.join();
    }
    bool owned() const { return owned_; }

    // Waits (in real time, the bus is real) until `count` notifications came in.
    std::vector<Received> WaitForNotifications(size_t count) {
        std::unique_lock lock(mutex_);
        // Gives up after ten seconds and returns what is there, so a lost notification shows up as
        // a wrong size and not as a hang. A count of 0 is met at once and simply takes a snapshot.
        changed_.wait_for(lock, 10s, [&] { return received_.size() >= count; });
        // The copy is made while the lock is still held, so OnCall's thread cannot change the list
        // halfway.
        return received_;
    }
    std::vector<uint32_t> WaitForClosed(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 10s, [&] { return closed_.size() >= count; });
        return closed_;
    }

  private:
    void Run() {
        GMainContext* context = g_main_context_new();
        // Must come before the object is registered: GDBus delivers its method calls in the
        // context that is the thread's default at registration, which is the one loop_ runs.
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, FALSE);
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kInterface, nullptr);
        static const GDBusInterfaceVTable vtable = {
            &TestNotificationServer::OnCall, nullptr, nullptr, {}};
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        // The object is registered before the name is requested, so whoever sees the name appear
        // finds the methods already in place.
        bool ok = bus && g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications",
                                                           info->interfaces[0], &vtable, this,
                                                           nullptr, nullptr) != 0;
        if (ok) {
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            guint32 answer = 0;
            // A failed call leaves answer at 0, which counts as not owned.
            if (reply) g_variant_get(reply, "(u)", &answer), g_variant_unref(reply);
            ok = answer == 1;  // the primary owner
        }
        // Reported on failure as well; otherwise the constructor would wait forever.
        ready_.set_value(ok);
        g_main_loop_run(loop_);
        if (bus) g_object_unref(bus);
        g_dbus_node_info_unref(info);
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    // GDBus takes a plain function, so the server comes back through the user data given at
    // registration.
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                       gpointer self) {
        static_cast<TestNotificationServer*>(self)->Answer(method, parameters, invocation);
    }

    void Answer(const std::string& method, GVariant* parameters,
                GDBusMethodInvocation* invocation) {
        if (method == "GetCapabilities") {
            const gchar* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else if (method == "GetServerInformation") {
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(ssss)", "test", "racer", "1", "1.2"));
        } else if (method == "Notify") {
            const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
            guint32 replaces = 0;
            // The &s format borrows the text from parameters without copying, so these pointers
            // hold only while parameters lives. Received makes its own copies.
            g_variant_get_child(parameters, 0, "&s", &app);
            g_variant_get_child(parameters, 1, "u", &replaces);
            g_variant_get_child(parameters, 2, "&s", &icon);
            g_variant_get_child(parameters, 3, "&s", &summary);
            g_variant_get_child(parameters, 4, "&s", &body);
            uint32_t id;
            {
                std::lock_guard lock(mutex_);
                // An id of 0 in the request means a new notification. lastId_ is raised before
                // use, so the first gets 1 and 0 is never handed out.
                id = replaces != 0 ? replaces : ++lastId_;
                received_.push_back({app, summary, body, id});
            }
            // Notified after the lock is released, so the woken thread can take it straight away.
            changed_.notify_all();
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
        } else if (method == "CloseNotification") {
            guint32 id = 0;
            g_variant_get(parameters, "(u)", &id);
            {
                std::lock_guard lock(mutex_);
                closed_.push_back(id);
            }
            changed_.notify_all();
            // CloseNotification declares no result, but the caller still needs an empty reply to
            // finish its call.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    std::promise<bool> ready_;
    bool owned_ = false;
    GMainLoop* loop_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Received> received_;
    std::vector<uint32_t> closed_;
    uint32_t lastId_ = 0;
    // Declared last because members are built in this order: the thread starts using the promise,
    // mutex and lists at once, so they have to exist first.
    std::thread thread_;
};

}  // namespace

// Follows one notification through its life: scheduled, held back, shown when due, then withdrawn.
// The schedule runs on a fake clock, while the bus traffic takes real time.
TEST(NotificationBusTest, ADueNotificationReachesTheDesktopServerWithItsTitleAndText) {
    TestNotificationServer server;
    ASSERT_TRUE(server.owned()) << "the test server could not take the notification name";
    ::Test::TempDir dir;
    ::Test::ManualFileWriter writer;
    // The service gets plain pointers to the clock and writer, so both are declared before it and
    // outlive it.
    Engine::FakeLocalClock clock(Engine::LocalDateTime::FromCivil(2026, 12, 24, 18, 0));
    Engine::DesktopNotificationService::Options options;
    options.file = dir.path() / Engine::DesktopNotificationService::FILE_NAME;
    options.clock = &clock;
    options.writer = &writer;
    options.notifier = std::make_unique<Engine::DesktopNotifier>("Parts Race");
    Engine::DesktopNotificationService service(std::move(options));
    service.RegisterChannel({"default", "Default Channel", "Generic notifications",
                             Engine::NotificationImportance::HIGH});
    int arrivals = 0;
    service.SetReceivedCallback([&](const Engine::LocalNotification&) { ++arrivals; });
    // Due at 18:30, half an hour after the clock's start. The title carries bytes outside ASCII to
    // check that UTF-8 arrives unchanged.
    service.SendWithExplicitId({1234, "Your garage misses you \xF0\x9F\x9A\x97",
                                "Three gems wait at the finish line", Engine::Color::White(),
                                "icon_small", "icon_large", clock.Now() + 30min, "default"});

    service.Update();
    // Lets the notifier finish its work first; without this, a notification sent too early might
    // not have arrived yet when the list is read.
    service.notifier()->WaitIdle();
    EXPECT_TRUE(server.WaitForNotifications(0).empty()) << "shown before it was due";

    // Moves the clock to exactly the due time, so this also checks that a notification is due at
    // that moment and not just after it.
    clock.Advance(30min);
    service.Update();
    // Read without waiting, so the callback must have run by the time Update returns.
    EXPECT_EQ(arrivals, 1);
    const std::vector<Received> shown = server.WaitForNotifications(1);
    // Stops the test here on a timeout, as shown[0] below needs an element.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].appName, "Parts Race");
    EXPECT_EQ(shown[0].summary, "Your garage misses you \xF0\x9F\x9A\x97");
    EXPECT_EQ(shown[0].body, "Three gems wait at the finish line");

    // The server's id is kept, so clearing the tray withdraws it from the desktop.
    service.notifier()->WaitIdle();
    service.Update();
    ASSERT_EQ(service.schedule().displayed.size(), 1u);
    EXPECT_EQ(service.schedule().displayed[0].desktopId, shown[0].id);
    service.CancelAllDisplayed();
    // Compares the whole list, so closing another id or closing this one twice would fail as well.
    EXPECT_EQ(server.WaitForClosed(1), std::vector<uint32_t>{shown[0].id});
}

int main(int argc, char** argv) {
    // Probes for the bus before any test runs, so a machine without one reports a skip and not a
    // failed ASSERT in the test.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) {
        std::puts("no session bus: skipped");
        return 77;
    }
    g_object_unref(bus);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
