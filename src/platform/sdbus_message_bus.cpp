/*
 * Serves the program's D-Bus object on the session bus and can also watch logind on the system
 * bus, with one background thread driving both connections. Open connects, exports the
 * QueryDeviceTable method and the Message signal, subscribes to that signal, optionally claims the
 * well-known name and then starts Serve. The libsystemd callbacks find their State through
 * userdata and call the handlers set by OnMessage, OnDeviceTableQuery, WatchSleep and
 * WatchSessionEnd. A recursive mutex guards the connections and handlers, and calls from other
 * threads set the wake event so the serving thread processes again and recomputes what it polls
 * for. Close stops and joins the thread before releasing slots and connections.
 */
#include "platform/sdbus_message_bus.h"

#include <poll.h>
#include <systemd/sd-bus.h>
#include <systemd/sd-login.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/log.h"
#include "platform/thread_name.h"
#include "platform/wake_event.h"

namespace viremo::platform {

namespace {

// Without a wake-up eventfd the serving thread looks at its stop request
// and at work queued by other threads this often.
constexpr int kStopPollMs = 100;

// Held as std::string so their c_str() can be handed to libsystemd.
const std::string kName(kBusName);
const std::string kPath(kBusObjectPath);
const std::string kInterface(kBusInterface);
const std::string kSignal(kBusSignalMessage);

// logind on the system bus.
constexpr const char* kLogin = "org.freedesktop.login1";
constexpr const char* kLoginPath = "/org/freedesktop/login1";
constexpr const char* kLoginManager = "org.freedesktop.login1.Manager";

// A connection to the session bus, or to the bus at `address`.
sd_bus* Connect(const std::string& address) {
    sd_bus* bus = nullptr;
    // An empty address means the user's session bus; for any other address the bus is made a
    // client so it registers and gets a unique name, and a partly set up bus is released when any
    // step fails.
    if (address.empty()) return sd_bus_open_user(&bus) < 0 ? nullptr : bus;
    if (sd_bus_new(&bus) < 0) return nullptr;
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_bus_start(bus) < 0) {
        sd_bus_unref(bus);
        return nullptr;
    }
    return bus;
}

}  // namespace

struct SdBusMessageBus::State {
    std::recursive_mutex mutex;  // the handlers run inside sd_bus_process and may broadcast
    sd_bus* bus = nullptr;
    sd_bus_slot* objectSlot = nullptr;
    sd_bus_slot* matchSlot = nullptr;
    sd_bus* system = nullptr;  // only while sleep is watched
    sd_bus_slot* sleepSlot = nullptr;
    sd_bus_slot* sessionRemovedSlot = nullptr;
    sd_bus_slot* shutdownSlot = nullptr;
    // Filled by WatchSessionEnd from the caller's own process.
    std::string sessionId;  // this process's login session; empty outside one
    MessageHandler onMessage;
    SleepHandler onSleep;
    SessionEndHandler onSessionEnd;
    QueryHandler onQuery;
    // Set by calls from other threads: they may have queued messages to send
    // or read replies (and what came with them) off the connection, which
    // the serving thread's poll would not see.
    WakeEvent wake;
    std::jthread thread;

    static int HandleSignal(sd_bus_message* m, void* userdata, sd_bus_error*);
    static int HandleQuery(sd_bus_message* m, void* userdata, sd_bus_error*);
    static int HandleSleep(sd_bus_message* m, void* userdata, sd_bus_error*);
    static int HandleSessionRemoved(sd_bus_message* m, void* userdata, sd_bus_error*);
    static int HandleShutdown(sd_bus_message* m, void* userdata, sd_bus_error*);
    // Connects to the system bus once; false when there is none.
    bool OpenSystem();
    void Serve(std::stop_token stop);
    // Processes what is pending on one connection; false when it failed.
    static bool Process(sd_bus* bus, pollfd& fd, int& timeoutMs);
};

namespace {

// The method takes no arguments and answers with a byte array; the signal carries a string and two
// 64-bit integers. The unprivileged flag lets any peer on the bus call the method.
const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("QueryDeviceTable", "", "ay", &SdBusMessageBus::State::HandleQuery, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("Message", "sxx", 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

int SdBusMessageBus::State::HandleSignal(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* state = static_cast<State*>(userdata);
    const char* sender = sd_bus_message_get_sender(m);
    const char* self = nullptr;
    sd_bus_get_unique_name(state->bus, &self);
    // The match has no sender filter, so the bus delivers this connection's own signals back to
    // it; they are recognised by comparing unique names.
    if (sender && self && std::string_view(sender) == self) return 0;  // our own broadcast
    const auto message = ReadMessageSignal(m);
    if (message && state->onMessage) state->onMessage(*message);
    return 0;
}

std::optional<RegisteredMessage> ReadMessageSignal(sd_bus_message* message) {
    const char* signature = sd_bus_message_get_signature(message, 1);
    // Checking the signature first turns a signal of the same name with other arguments into
    // nullopt instead of a failed read partway through.
    if (!signature || std::string_view(signature) != "sxx") return std::nullopt;
    const char* name = nullptr;
    int64_t wParam = 0;
    int64_t lParam = 0;
    if (sd_bus_message_read(message, "sxx", &name, &wParam, &lParam) < 0 || !name) return std::nullopt;
    return RegisteredMessage{name, wParam, lParam};
}

int SdBusMessageBus::State::HandleQuery(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    auto* state = static_cast<State*>(userdata);
    // Without a handler the caller gets a NotSupported D-Bus error instead of a reply.
    if (!state->onQuery) return sd_bus_error_set_const(error, SD_BUS_ERROR_NOT_SUPPORTED, "no device table");
    const std::vector<uint8_t> block = state->onQuery();
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    if (r >= 0) r = sd_bus_message_append_array(reply, 'y', block.data(), block.size());
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    // Returning 1 tells sd-bus that the call was answered; a negative value makes it send that
    // error instead. The reply is released on every path, including when it is null.
    return r < 0 ? r : 1;
}

int SdBusMessageBus::State::HandleSleep(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* state = static_cast<State*>(userdata);
    int sleeping = 0;
    // logind sends true before sleeping and false after waking; the handler receives that flag.
    if (sd_bus_message_read(m, "b", &sleeping) >= 0 && state->onSleep) state->onSleep(sleeping != 0);
    return 0;
}

int SdBusMessageBus::State::HandleSessionRemoved(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* state = static_cast<State*>(userdata);
    const char* id = nullptr;
    const char* path = nullptr;
    if (sd_bus_message_read(m, "so", &id, &path) < 0 || !id) return 0;
    // SessionRemoved arrives for every session on the machine; only this process's session counts,
    // and an empty id (outside any session) never matches.
    if (!state->sessionId.empty() && state->sessionId == id && state->onSessionEnd) state->onSessionEnd();
    return 0;
}

int SdBusMessageBus::State::HandleShutdown(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* state = static_cast<State*>(userdata);
    int starting = 0;
    // Only the start of a shutdown (true) ends the session; false, a cancelled shutdown, is
    // ignored.
    if (sd_bus_message_read(m, "b", &starting) >= 0 && starting && state->onSessionEnd) state->onSessionEnd();
    return 0;
}

bool SdBusMessageBus::State::OpenSystem() {
    if (system) return true;
    if (sd_bus_open_system(&system) < 0) {
        // Reset on failure so that a later watch call tries to connect again.
        system = nullptr;
        return false;
    }
    return true;
}

bool SdBusMessageBus::State::Process(sd_bus* bus, pollfd& fd, int& timeoutMs) {
    int r = 0;
    // sd_bus_process returns a positive value while it did some work; the loop ends when nothing
    // more is pending.
    while ((r = sd_bus_process(bus, nullptr)) > 0) {
    }
    if (r < 0) {
        log::linef("message bus: processing failed (%d)", r);
        return false;
    }
    // Refreshed every round because the events sd-bus wants change, for example write readiness
    // while messages are queued.
    fd.fd = sd_bus_get_fd(bus);
    fd.events = static_cast<short>(sd_bus_get_events(bus));
    uint64_t usec = 0;
    if (sd_bus_get_timeout(bus, &usec) >= 0 && usec != UINT64_MAX) {
        // An absolute deadline on the monotonic clock.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t nowUsec = static_cast<uint64_t>(now.tv_sec) * 1000000u + now.tv_nsec / 1000;
        // Example: a deadline of 5,000,500 µs at 5,000,000 µs leaves 500 µs, which rounds up to 1
        // ms so that poll does not wake before the deadline and spin; a passed deadline gives 0.
        const uint64_t left = usec > nowUsec ? (usec - nowUsec + 999) / 1000 : 0;
        // -1 (wait forever) is taken as INT_MAX so that the bus deadline wins. Both connections
        // update the same timeoutMs, so the earlier of their deadlines is used.
        const uint64_t limit = timeoutMs < 0 ? uint64_t(std::numeric_limits<int>::max()) : uint64_t(timeoutMs);
        timeoutMs = static_cast<int>(std::min<uint64_t>(left, limit));
    }
    return true;
}

void SdBusMessageBus::State::Serve(std::stop_token stop) {
    nameThisThread("session bus");
    // The request_stop in Close runs this callback, which wakes the poll below.
    std::stop_callback wakeOnStop(stop, [this] { wake.set(); });
    for (;;) {
        // Cleared before the stop request and the connections are looked at, so
        // that a wake-up set after that look is not lost.
        wake.clear();
        if (stop.stop_requested()) break;
        std::array<pollfd, 3> fds{};
        fds[0] = {wake.fd(), POLLIN, 0};
        size_t count = 1;
        // Without a working wake event the poll times out every kStopPollMs, so stop requests and
        // work from other threads are still noticed.
        int timeoutMs = wake.valid() ? -1 : kStopPollMs;
        {
            std::lock_guard lock(mutex);
            // A session-bus failure ends the thread; the connection itself is released only by
            // Close.
            if (!Process(bus, fds[count++], timeoutMs)) return;
            // A failing system connection is closed and dropped, and the session bus keeps being
            // served without it.
            if (system && !Process(system, fds[count++], timeoutMs)) system = sd_bus_flush_close_unref(system);
        }
        // The poll runs outside the lock so other threads can broadcast or set handlers meanwhile;
        // its result is not checked, because every wake-up simply leads to another round of
        // processing.
        poll(fds.data(), count, timeoutMs);
    }
}

SdBusMessageBus::SdBusMessageBus() : state_(std::make_shared<State>()) {}

SdBusMessageBus::~SdBusMessageBus() { Close(); }

bool SdBusMessageBus::Open(bool claimName, const std::string& address) {
    // Close first, so calling Open again replaces an earlier connection.
    Close();
    sd_bus* bus = Connect(address);
    if (!bus) {
        log::line("message bus: no session bus");
        return false;
    }
    State& s = *state_;
    s.bus = bus;
    int r = sd_bus_add_object_vtable(bus, &s.objectSlot, kPath.c_str(), kInterface.c_str(), kVtable, &s);
    if (r >= 0)
        r = sd_bus_match_signal(bus, &s.matchSlot, nullptr, nullptr, kInterface.c_str(), kSignal.c_str(),
                                &State::HandleSignal, &s);
    // No queueing flag is passed, so this fails when another connection already owns the name.
    if (r >= 0 && claimName) r = sd_bus_request_name(bus, kName.c_str(), 0);
    if (r < 0) {
        log::linef("message bus: cannot serve %s (%d)", kName.c_str(), r);
        // Releases whatever slots were made and the connection.
        Close();
        return false;
    }
    // The thread starts last, once every slot exists; it holds the State by reference, and Close
    // joins it before anything in State is released.
    s.thread = std::jthread([&s](std::stop_token stop) { s.Serve(stop); });
    return true;
}

void SdBusMessageBus::Close() {
    State& s = *state_;
    // The join happens before taking the mutex, since Serve takes the same mutex and Close would
    // otherwise wait on a thread that waits on it.
    if (s.thread.joinable()) {
        s.thread.request_stop();
        s.thread.join();
    }
    std::lock_guard lock(s.mutex);
    // Slots are released before their connections, and the flushing close sends anything still
    // queued.
    s.sleepSlot = sd_bus_slot_unref(s.sleepSlot);
    s.sessionRemovedSlot = sd_bus_slot_unref(s.sessionRemovedSlot);
    s.shutdownSlot = sd_bus_slot_unref(s.shutdownSlot);
    if (s.system) s.system = sd_bus_flush_close_unref(s.system);
    s.matchSlot = sd_bus_slot_unref(s.matchSlot);
    s.objectSlot = sd_bus_slot_unref(s.objectSlot);
    if (s.bus) s.bus = sd_bus_flush_close_unref(s.bus);
}

bool SdBusMessageBus::WatchSleep(SleepHandler handler) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    s.onSleep = std::move(handler);
    // A second call only swaps the handler; the existing match keeps delivering to it.
    if (s.sleepSlot) return true;
    if (!s.OpenSystem()) return false;
    const bool watched = sd_bus_match_signal(s.system, &s.sleepSlot, kLogin, kLoginPath, kLoginManager,
                                             "PrepareForSleep", &State::HandleSleep, &s) >= 0;
    s.wake.set();  // the serving thread takes the system bus into its wait
    return watched;
}

bool SdBusMessageBus::WatchSessionEnd(SessionEndHandler handler) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    s.onSessionEnd = std::move(handler);
    if (s.sessionRemovedSlot) return true;
    if (!s.OpenSystem()) return false;
    char* session = nullptr;
    // With pid 0 the session of the calling process is looked up; on failure the id stays empty,
    // so only a shutdown ends the session.
    if (sd_pid_get_session(0, &session) >= 0 && session) s.sessionId = session;
    std::free(session);
    // Both matches are needed for true; the second is not tried when the first fails.
    const bool watched =
        sd_bus_match_signal(s.system, &s.sessionRemovedSlot, kLogin, kLoginPath, kLoginManager, "SessionRemoved",
                            &State::HandleSessionRemoved, &s) >= 0 &&
        sd_bus_match_signal(s.system, &s.shutdownSlot, kLogin, kLoginPath, kLoginManager, "PrepareForShutdown",
                            &State::HandleShutdown, &s) >= 0;
    s.wake.set();
    return watched;
}

bool SdBusMessageBus::Broadcast(const RegisteredMessage& message) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    if (!s.bus) return false;
    const int r = sd_bus_emit_signal(s.bus, kPath.c_str(), kInterface.c_str(), kSignal.c_str(), "sxx",
                                     message.name.c_str(), message.wParam, message.lParam);
    // The flush sends the signal now instead of waiting for the serving thread, and the wake-up
    // makes that thread refresh what it polls for.
    const bool sent = r >= 0 && sd_bus_flush(s.bus) >= 0;
    s.wake.set();
    return sent;
}

void SdBusMessageBus::OnMessage(MessageHandler handler) {
    std::lock_guard lock(state_->mutex);
    state_->onMessage = std::move(handler);
}

void SdBusMessageBus::OnDeviceTableQuery(QueryHandler handler) {
    std::lock_guard lock(state_->mutex);
    state_->onQuery = std::move(handler);
}

// A separate short-lived connection asks the bus for the pid that owns the well-known name; the
// result is nullopt when there is no bus, no owner, or no pid in the credentials.
std::optional<int> FindRunningInstance(const std::string& address) {
    sd_bus* bus = Connect(address);
    if (!bus) return std::nullopt;
    std::optional<int> pid;
    sd_bus_creds* creds = nullptr;
    pid_t owner = 0;
    if (sd_bus_get_name_creds(bus, kName.c_str(), SD_BUS_CREDS_PID, &creds) >= 0 &&
        sd_bus_creds_get_pid(creds, &owner) >= 0)
        pid = static_cast<int>(owner);
    sd_bus_creds_unref(creds);
    sd_bus_unref(bus);
    return pid;
}

}  // namespace viremo::platform
