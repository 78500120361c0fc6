/*
 * Implements the test desktop. VirtualXServer forks Xvfb, waits for the display number it writes
 * on a pipe, and asks xwininfo which windows of an X class are mapped. StatusNotifierWatcher opens
 * an sd-bus connection to the given address, exports the watcher interface and takes its
 * well-known name, then a thread processes messages until destruction. Items() copies the
 * registered item names under the same mutex that the thread holds while it processes messages.
 */
#include "tray_host.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>

namespace viremo::app::testing {

namespace {

// Runs the command through the shell and returns everything it wrote to stdout; empty when popen
// fails.
std::string CommandOutput(const std::string& command) {
    std::string output;
    if (FILE* out = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) output.append(buffer, n);
        ::pclose(out);
    }
    return output;
}

}  // namespace

VirtualXServer::VirtualXServer() {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    pid_ = ::fork();
    // In the child: the read end is closed, stdout and stderr go to /dev/null, and the write end's
    // number is passed to -displayfd; exit status 127 marks a failed exec.
    if (pid_ == 0) {
        ::close(pipeFds[0]);
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        const std::string fd = std::to_string(pipeFds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // fork() failed: no child to wait for, and display_ stays empty.
    if (pid_ < 0) {
        ::close(pipeFds[0]);
        return;
    }
    // Xvfb writes its display number once it accepts clients.
    char number[32] = {};
    size_t got = 0;
    // Reads until a newline, end of file or a full buffer; the parent closed its write end first,
    // so a dead child gives end of file instead of a hang.
    while (got < sizeof number - 1) {
        const ssize_t n = ::read(pipeFds[0], number + got, sizeof number - 1 - got);
        if (n <= 0) break;
        got += size_t(n);
        if (std::memchr(number, '\n', got)) break;
    }
    ::close(pipeFds[0]);
    // atoi stops at the newline, so "99\n" becomes ":99"; anything not starting with a digit
    // leaves display_ empty.
    if (got > 0 && number[0] >= '0' && number[0] <= '9') display_ = ":" + std::to_string(std::atoi(number));
}

VirtualXServer::~VirtualXServer() {
    // No child exists when pipe() or fork() failed.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

int VirtualXServer::ViewableWindows(const std::string& windowClass) const {
    std::istringstream tree(CommandOutput("xwininfo -display " + display_ + " -root -children 2>/dev/null"));
    int viewable = 0;
    for (std::string line; std::getline(tree, line);) {
        // Each matching line of the root's children starts with the window id, which a second
        // xwininfo call checks for a viewable map state.
        if (line.find("(\"" + windowClass + "\"") == std::string::npos) continue;
        std::istringstream words(line);
        std::string id;
        words >> id;
        const std::string info = CommandOutput("xwininfo -display " + display_ + " -id " + id + " 2>/dev/null");
        if (info.find("Map State: IsViewable") != std::string::npos) ++viewable;
    }
    return viewable;
}

struct StatusNotifierWatcher::Bus {
    sd_bus* bus = nullptr;
    sd_bus_slot* slot = nullptr;
};

namespace {

// userdata is items_, given at registration; this runs on the watcher thread with itemsLock_ held,
// and a null string is stored as empty.
int RegisterItem(sd_bus_message* m, void* userdata, sd_bus_error*) {
    const char* item = nullptr;
    if (sd_bus_message_read(m, "s", &item) < 0) return -EINVAL;
    static_cast<std::vector<std::string>*>(userdata)->push_back(item ? item : "");
    return sd_bus_reply_method_return(m, "");
}

int RegisterHost(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, ""); }

// The properties are fixed: a host is always reported registered, protocol version 0.
int HostRegistered(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "b", 1);
}

int ProtocolVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "i", 0);
}

const sd_bus_vtable kWatcher[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", RegisterItem, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("RegisterStatusNotifierHost", "s", "", RegisterHost, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("IsStatusNotifierHostRegistered", "b", HostRegistered, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ProtocolVersion", "i", ProtocolVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_SIGNAL("StatusNotifierItemRegistered", "s", 0),
    SD_BUS_SIGNAL("StatusNotifierHostRegistered", "", 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

// Any failing step returns early with serving_ false and no thread; the destructor copes because
// the sd-bus unref calls accept null.
StatusNotifierWatcher::StatusNotifierWatcher(const std::string& address) : bus_(new Bus) {
    if (sd_bus_new(&bus_->bus) < 0) return;
    if (sd_bus_set_address(bus_->bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus_->bus, 1) < 0 ||
        sd_bus_start(bus_->bus) < 0)
        return;
    // The handlers run on the thread below only, under the items' lock.
    if (sd_bus_add_object_vtable(bus_->bus, &bus_->slot, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                 kWatcher, &items_) < 0)
        return;
    if (sd_bus_request_name(bus_->bus, "org.kde.StatusNotifierWatcher", 0) < 0) return;
    serving_ = true;
    thread_ = std::thread([this] { Run(); });
}

StatusNotifierWatcher::~StatusNotifierWatcher() {
    // The loop checks stop_ at least every 50 ms, since sd_bus_wait's timeout is given in
    // microseconds, which bounds the wait in join().
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    sd_bus_slot_unref(bus_->slot);
    sd_bus_flush_close_unref(bus_->bus);
    delete bus_;
}

void StatusNotifierWatcher::Run() {
    while (!stop_) {
        {
            std::lock_guard lock(itemsLock_);
            // sd_bus_process returns 0 once nothing is left, so all pending messages are handled
            // before the lock is released.
            while (sd_bus_process(bus_->bus, nullptr) > 0) {
            }
        }
        sd_bus_wait(bus_->bus, 50000);
    }
}

std::vector<std::string> StatusNotifierWatcher::Items() const {
    std::lock_guard lock(itemsLock_);
    return items_;
}

}  // namespace viremo::app::testing
