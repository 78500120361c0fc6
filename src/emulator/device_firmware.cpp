/*
 * Emulates a device's command handling: a table maps each command code to a handler, filled at
 * construction with session and light-control handlers plus a read and a write handler for each
 * memory region that names a command. answer decodes a report into a command, turns away damaged
 * packets, then runs the matching handler under the mutex and wraps its status and data into one
 * reply. The same mutex guards the table, the memory and the counters, so tests may call
 * setCommand, writeMemory or the getters from other threads while replies are built.
 */
#include "emulator/device_firmware.h"

#include "emulator/command_codes.h"

namespace viremo::emulator {

namespace {

// Status error with no data, the answer to every refused read or write.
CommandResult error() { return {kStatusError, {}}; }

}  // namespace

DeviceFirmware::DeviceFirmware(MemoryMap memory) : memory_(std::move(memory)) {
    // The session handlers only set the flag and count calls, so tests can check how many sessions
    // the host opened and closed; a repeated BeginSession counts again.
    handlers_[command::BeginSession] = [this](const Command&, MemoryMap&) {
        sessionOpen_ = true;
        ++sessionsBegun_;
        return CommandResult{};
    };
    handlers_[command::EndSession] = [this](const Command&, MemoryMap&) {
        sessionOpen_ = false;
        ++sessionsEnded_;
        return CommandResult{};
    };
    handlers_[command::TakeLightControl] = [this](const Command&, MemoryMap&) {
        ++lightControlTaken_;
        return CommandResult{};
    };
    addMemoryCommands();
}

void DeviceFirmware::addMemoryCommands() {
    for (const auto& region : memory_.regions()) {
        // The name is copied into each handler, which looks the region up by name on every call.
        const std::string name = region.name;
        // Regions with kNoCommand get no handler; a region whose code is already in the table
        // replaces that handler, the built-in ones included.
        if (region.readCommand != kNoCommand)
            handlers_[region.readCommand] = [this, name](const Command& command, MemoryMap&) {
                return readRegion(name, command);
            };
        if (region.writeCommand != kNoCommand)
            handlers_[region.writeCommand] = [this, name](const Command& command, MemoryMap&) {
                return writeRegion(name, command);
            };
    }
}

CommandResult DeviceFirmware::readRegion(std::string_view region, const Command& command) const {
    // Lengths over kMaxDataLength are refused before reading; a failed read also gives an error.
    if (command.length > kMaxDataLength) return error();
    auto bytes = memory_.read(region, command.address, command.length);
    if (!bytes) return error();
    return {kStatusAccepted, std::move(*bytes)};
}

CommandResult DeviceFirmware::writeRegion(std::string_view region, const Command& command) {
    // The command may carry more data bytes than its length: only the first `length` are written,
    // e.g. length 4 with 6 data bytes writes 4. A length beyond the data is refused, which keeps
    // first() within the span.
    if (command.length > command.data.size()) return error();
    if (!memory_.write(region, command.address, command.data.first(command.length))) return error();
    return {};
}

std::vector<Report> DeviceFirmware::answer(std::span<const uint8_t> report) {
    const auto command = commandOf(report);
    // A report that decodes to no command gets no reply at all.
    if (!command) return {};
    // A damaged packet is answered with kStatusError before the table is consulted, so no handler
    // runs on it.
    if (!isIntactPacket(report)) return {buildReply(*command, kStatusError)};

    std::lock_guard lock(mutex_);
    const auto handler = handlers_.find(command->code);
    // Unknown codes get kStatusRefused.
    if (handler == handlers_.end()) return {buildReply(*command, kStatusRefused)};
    // The handler runs with the mutex held, so it must not call members of this object that lock
    // it, such as setCommand or memory: std::mutex is not recursive.
    const CommandResult result = handler->second(*command, memory_);
    std::vector<Report> replies;  // built in place: a list initialiser would copy the reply
    replies.push_back(buildReply(*command, result.status, result.data));
    return replies;
}

// Adds or replaces the handler for a code, built-in and region handlers included; it locks, so it
// may run while another thread is in answer.
void DeviceFirmware::setCommand(uint8_t code, CommandHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_[code] = std::move(handler);
}

std::vector<uint8_t> DeviceFirmware::memory(std::string_view region) const {
    std::lock_guard lock(mutex_);
    const MemoryRegion* found = memory_.find(region);
    // An unknown region gives an empty vector, which looks the same as an empty region.
    return found ? found->bytes : std::vector<uint8_t>{};
}

std::vector<uint8_t> DeviceFirmware::memory(std::string_view region, size_t address, size_t length) const {
    std::lock_guard lock(mutex_);
    // A read that fails gives an empty vector.
    return memory_.read(region, address, length).value_or(std::vector<uint8_t>{});
}

bool DeviceFirmware::writeMemory(std::string_view region, size_t address, std::span<const uint8_t> data) {
    std::lock_guard lock(mutex_);
    return memory_.write(region, address, data);
}

bool DeviceFirmware::sessionOpen() const {
    std::lock_guard lock(mutex_);
    return sessionOpen_;
}

int DeviceFirmware::sessionsBegun() const {
    std::lock_guard lock(mutex_);
    return sessionsBegun_;
}

int DeviceFirmware::sessionsEnded() const {
    std::lock_guard lock(mutex_);
    return sessionsEnded_;
}

int DeviceFirmware::lightControlTaken() const {
    std::lock_guard lock(mutex_);
    return lightControlTaken_;
}

}  // namespace viremo::emulator
