/*
 * Carries the device's command path. Most commands build packets and pass them to Exchange, which
 * takes the command or light lock and calls Transact. Transact writes under the I/O lock and reads
 * the matching reply, and the reply's status then becomes a result code. ReadChunked and
 * WriteChunked split longer data at the payload size, and WriteChunked stamps each write so
 * EndSession can wait out kSessionCommitPause. Light frames skip Exchange and go to the cable
 * interface in one hand-over.
 */
#include "devices/protocol/command_channel.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "devices/protocol/packet_log.h"
#include "devices/protocol/result_code.h"
#include "platform/log.h"

namespace viremo::devices {
namespace {

constexpr uint32_t kAddressSpace = 0x10000;  // addresses are 16 bits

// Marks the channel busy for the lifetime of one transaction, whichever way
// it ends.
class BusyMark {
public:
    // busy_ is a count, not a flag, so a stream frame's own mark plus a transaction started
    // meanwhile shows as a value above 1.
    explicit BusyMark(std::atomic<int>& busy) : busy_(busy) { ++busy_; }
    ~BusyMark() { --busy_; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    std::atomic<int>& busy_;
};

// Written as a subtraction so address + length cannot overflow; e.g. address 0xFFC8 with 56 bytes
// ends exactly at 0x10000 and fits, 57 bytes do not.
bool fitsAddressSpace(uint32_t address, size_t length) {
    return address <= kAddressSpace && length <= kAddressSpace - address;
}

// Any status other than the two failure values counts as success.
int resultOfStatus(const Packet& reply) {
    switch (replyStatus(reply)) {
    case kStatusRefused: return kRefused;
    case kStatusError: return kDeviceError;
    default: return kSuccess;
    }
}

}  // namespace

CommandChannel::CommandChannel(hid::Backend& backend, const Clock& clock)
    : clock_(clock), pause_([](std::chrono::nanoseconds wait) { std::this_thread::sleep_for(wait); }),
      cable_(backend), receiver_(backend) {}

CommandChannel::~CommandChannel() { Detach(); }

int CommandChannel::Transact(const Packet& packet, Packet& reply) {
    // The mark is set before the open check, so even a call that is then refused shows as busy to
    // a concurrent light frame.
    BusyMark busy(busy_);
    if (!open_ || suspended_) return kNotDone;
    logPacket(kPacketTitle, packet);
    Packet answer{};
    int result = kNotDone;
    {
        std::lock_guard io(ioLock_);
        // Read once so the interface and its timeout come from the same mode even if
        // SetConnectionMode runs meanwhile.
        const bool viaReceiver = viaReceiver_;
        hid::HidDevice& device = viaReceiver ? receiver_ : cable_;
        const int timeoutMs = viaReceiver ? kReceiverTimeoutMs : kCableTimeoutMs;
        size_t written = 0;
        if (!device.Write(packet.data(), packet.size(), &written, timeoutMs)) return kWriteFailed;
        // Byte 3 of the packet is what ReadReply compares with the reply's command byte.
        result = ReadReply(device, timeoutMs, packet[3], viaReceiver, answer);
    }
    // On kUnreachable the caller's reply stays untouched and nothing is logged as a reply; every
    // other result overwrites it with what was read.
    if (result == kUnreachable) return result;
    reply = answer;
    logPacket(kReplyTitle, reply);
    return result;
}

int CommandChannel::TransactQuiet(const Packet& packet, Packet& reply) {
    BusyMark busy(busy_);
    if (!open_ || suspended_) return kNotDone;
    std::lock_guard io(ioLock_);
    size_t transferred = 0;
    if (!cable_.Write(packet.data(), packet.size(), &transferred, kCableTimeoutMs)) return kWriteFailed;
    // Cleared before the read, so bytes the read does not fill stay zero; no reply is matched
    // against the command here.
    reply.fill(0);
    return cable_.Read(reply.data(), reply.size(), &transferred, kCableTimeoutMs) ? kSuccess : kNotDone;
}

// A reply answers the packet when it repeats its command byte. One reply
// that does not is read past; the next one is taken as the answer whatever
// it holds. A receiver that answers with command byte 170 cannot reach the
// device behind it.
int CommandChannel::ReadReply(hid::HidDevice& device, int timeoutMs, uint8_t command, bool viaReceiver,
                              Packet& reply) {
    size_t transferred = 0;
    if (!device.Read(reply.data(), reply.size(), &transferred, timeoutMs)) return kNotDone;
    // The unreachable answer is checked only through the receiver; on the cable such a reply is
    // read past like any other mismatch.
    if (replyCommand(reply) == command) return kSuccess;
    if (viaReceiver && replyCommand(reply) == kReplyDeviceUnreachable) return kUnreachable;
    reply.fill(0);
    return device.Read(reply.data(), reply.size(), &transferred, timeoutMs) ? kSuccess : kNotDone;
}

int CommandChannel::Exchange(const Packet& packet, Packet& reply, Guard guard) {
    // Guard::None leaves the lock empty, so WriteBulk packets can interleave with commands; the
    // I/O lock in Transact still keeps each exchange whole.
    std::unique_lock<std::mutex> lock;
    if (guard == Guard::Command) lock = std::unique_lock(commandLock_);
    if (guard == Guard::Light) lock = std::unique_lock(lightLock_);
    const int result = Transact(packet, reply);
    if (result != kSuccess) return result;
    return resultOfStatus(reply);
}

// E.g. 100 bytes on the cable go as two packets of 56 and 44 bytes, at address and address + 56.
int CommandChannel::ReadChunked(Command command, uint16_t address, std::span<uint8_t> out) {
    if (!fitsAddressSpace(address, out.size())) return kNotDone;
    // The payload size is read once, so a mode switch during the loop cannot change the chunk size
    // midway.
    const size_t payload = payloadSize_;
    for (size_t offset = 0; offset < out.size(); offset += payload) {
        const size_t length = std::min(payload, out.size() - offset);
        const Packet packet =
            buildPacket(command, static_cast<uint16_t>(address + offset), static_cast<uint8_t>(length));
        Packet reply{};
        const int result = Exchange(packet, reply, Guard::Command);
        if (result != kSuccess) return result;
        std::copy_n(replyData(reply).begin(), length, out.begin() + offset);
    }
    return kSuccess;
}

int CommandChannel::WriteChunked(Command command, uint32_t address, std::span<const uint8_t> data,
                                 uint8_t chunkSize, Guard guard) {
    if (!fitsAddressSpace(address, data.size())) return kNotDone;
    for (size_t offset = 0; offset < data.size(); offset += chunkSize) {
        const auto chunk = data.subspan(offset, std::min<size_t>(chunkSize, data.size() - offset));
        const Packet packet = buildPacket(command, static_cast<uint16_t>(address + offset),
                                          static_cast<uint8_t>(chunk.size()), chunk);
        Packet reply{};
        const int result = Exchange(packet, reply, guard);
        // Whatever the answer, the device may have taken the data.
        lastWrite_ = clock_.now().time_since_epoch().count();
        if (result != kSuccess) return result;
    }
    return kSuccess;
}

int CommandChannel::BeginSession() {
    lastWrite_ = kNoWrite;
    Packet reply{};
    return Exchange(buildPacket(Command::BeginSession, 0, 0), reply, Guard::Command);
}

int CommandChannel::EndSession() {
    // exchange reads and clears the stamp in one step, so two EndSession calls do not both wait.
    if (const auto lastWrite = lastWrite_.exchange(kNoWrite); lastWrite != kNoWrite) {
        // E.g. a last write at 100 ms gives a commit time of 110 ms; called at 104 ms it pauses 6
        // ms, at 115 ms not at all.
        const auto committed = Clock::Monotonic(Clock::Monotonic::duration(lastWrite)) + kSessionCommitPause;
        if (const auto wait = committed - clock_.now(); wait.count() > 0) pause_(wait);
    }
    Packet reply{};
    return Exchange(buildPacket(Command::EndSession, 0, 0), reply, Guard::Command);
}

int CommandChannel::ReadDeviceInfo(std::span<uint8_t> info) {
    if (info.size() < kDeviceInfoSize) return kNotDone;
    return ReadChunked(Command::ReadDeviceInfo, 0, info.first(kDeviceInfoSize));
}

int CommandChannel::ReadSettings(uint16_t address, std::span<uint8_t> settings) {
    return ReadChunked(Command::ReadSettings, address, settings);
}

int CommandChannel::WriteSettings(uint16_t address, std::span<const uint8_t> settings) {
    return WriteChunked(Command::WriteSettings, address, settings, payloadSize_, Guard::Command);
}

int CommandChannel::ReadKeyTable(std::span<uint8_t> table) {
    const uint16_t size = blockSize_;
    if (table.size() < size) return kNotDone;
    return ReadChunked(Command::ReadKeyTable, 0, table.first(size));
}

int CommandChannel::WriteKeyTable(int page, std::span<const uint8_t> table) {
    if (page != 0) return kBadKeyTablePage;
    const uint16_t size = blockSize_;
    if (table.size() < size) return kNotDone;
    return WriteChunked(Command::WriteKeyTable, 0, table.first(size), payloadSize_, Guard::Command);
}

int CommandChannel::WriteLightPage(int page, int pageLength, std::span<const uint8_t> colours) {
    if (page < 0 || pageLength < 0) return kNotDone;
    // Computed in 64 bits so page times length cannot wrap; e.g. page 3 of 21845 bytes is address
    // 65535 and passes, page 4 is refused.
    const uint64_t address = uint64_t(page) * uint64_t(pageLength);
    if (address >= kAddressSpace) return kNotDone;
    return WriteChunked(Command::WriteLightPage, static_cast<uint32_t>(address), colours, payloadSize_,
                        Guard::Light);
}

int CommandChannel::StreamLightFrame(std::span<const uint8_t> frame) {
    if (viaReceiver_) return kSuccess;
    if (!fitsAddressSpace(0, frame.size())) return kNotDone;
    const size_t payload = payloadSize_;
    std::vector<Packet> packets;
    // Rounded up: a 150-byte frame at payload 56 needs 3 packets of 56, 56 and 38 bytes.
    packets.reserve((frame.size() + payload - 1) / payload);
    for (size_t offset = 0; offset < frame.size(); offset += payload) {
        const auto chunk = frame.subspan(offset, std::min(payload, frame.size() - offset));
        packets.push_back(buildPacket(Command::StreamLightFrame, static_cast<uint16_t>(offset),
                                      static_cast<uint8_t>(chunk.size()), chunk));
    }
    return SendStreamPackets(packets);
}

// Each packet goes as TransactQuiet would send it, and the frame stops where
// a packet by packet sending would: at a failed write or read, a refused
// answer, a closed or suspended channel, or a transaction that has begun
// meanwhile (the frame then holds the channel busy itself).
int CommandChannel::SendStreamPackets(std::span<const Packet> packets) {
    static_assert(sizeof(Packet) == kPacketSize, "packets lie back to back");
    if (packets.empty()) return kSuccess;
    // Held for the whole frame, so light pages written through Guard::Light cannot slip between
    // its packets.
    std::lock_guard light(lightLock_);
    // Checked before this frame marks itself busy, so any count above zero here belongs to another
    // transaction.
    if (IsBusy()) {
        log::line("放弃灯光数据");
        return kNotDone;
    }
    BusyMark busy(busy_);
    if (!open_ || suspended_) return kNotDone;
    // Called after each answer; busy_ == 1 means only this frame's own mark, so a transaction that
    // began meanwhile stops the frame.
    const auto goesOn = [this](std::span<const uint8_t> answer) {
        Packet reply{};
        std::copy_n(answer.begin(), std::min(answer.size(), reply.size()), reply.begin());
        return resultOfStatus(reply) == kSuccess && busy_ == 1 && open_ && !suspended_;
    };
    hid::FrameResult sent;
    {
        std::lock_guard io(ioLock_);
        sent = cable_.WriteFrame(std::span(packets.front().data(), packets.size() * kPacketSize), kPacketSize,
                                 kPacketSize, goesOn, kCableTimeoutMs);
    }
    // The logged packets are all accepted ones plus the one that failed when sending stopped
    // early; e.g. 3 packets with 1 accepted and a failure log 2.
    const size_t tried = std::min(sent.status == hid::IoStatus::Done ? sent.accepted : sent.accepted + 1,
                                  packets.size());
    if (logLightFrames_)
        for (const Packet& packet : packets.first(tried)) logPacket(kPacketTitle, packet);
    if (sent.status == hid::IoStatus::Done) return kSuccess;
    switch (sent.stage) {
    case hid::FrameResult::Stage::Write: return kWriteFailed;
    case hid::FrameResult::Stage::Read: return kNotDone;
    case hid::FrameResult::Stage::Answer: break;
    }
    Packet reply{};
    std::copy_n(sent.answer.begin(), std::min(sent.answer.size(), reply.size()), reply.begin());
    // A refused or error status is reported as such; otherwise the stop came from another
    // transaction, a close or a suspend.
    if (const int refused = resultOfStatus(reply); refused != kSuccess) return refused;
    // Logged only when another transaction caused the stop.
    if (busy_ > 1) log::line("放弃灯光数据");
    return kNotDone;
}

int CommandChannel::WriteMacroMemory(std::span<const uint8_t> image) {
    return WriteChunked(Command::WriteMacroMemory, 0, image, payloadSize_, Guard::Command);
}

int CommandChannel::WriteBulk(std::span<const uint8_t> data) {
    return WriteChunked(Command::WriteBulk, 0, data, kMaxPacketData, Guard::None);
}

int CommandChannel::ReadStatus(uint16_t address, std::span<uint8_t> status) {
    // One packet only, so a request larger than a packet's data is refused before anything is
    // sent.
    if (status.size() > kMaxPacketData) return kNotDone;
    const Packet packet = buildPacket(Command::ReadStatus, address, static_cast<uint8_t>(status.size()));
    Packet reply{};
    const int result = Exchange(packet, reply, Guard::Command);
    if (result != kSuccess) return result;
    std::copy_n(replyData(reply).begin(), status.size(), status.begin());
    return kSuccess;
}

int CommandChannel::ReadKeyAttributes(std::span<uint8_t> attributes) {
    // E.g. the default block size of 512 gives 170 bytes, by integer division.
    const uint16_t size = blockSize_ / 3;
    if (attributes.size() < size) return kNotDone;
    return ReadChunked(Command::ReadKeyAttributes, 0, attributes.first(size));
}

int CommandChannel::TakeLightControl() {
    Packet reply{};
    return Exchange(buildPacket(Command::TakeLightControl, 0, 0), reply, Guard::Command);
}

bool CommandChannel::QueryOnline() {
    if (!viaReceiver_) return true;
    Packet reply{};
    int result;
    {
        std::lock_guard command(commandLock_);
        result = Transact(buildPacket(Command::QueryOnline, 0, 0), reply);
    }
    // Online needs a delivered reply, a success status and 255 in the first data byte.
    return result == kSuccess && resultOfStatus(reply) == kSuccess && reply[kPacketDataOffset] == 255;
}

void CommandChannel::SetConnectionMode(ConnectionMode mode) {
    switch (mode) {
    case ConnectionMode::Cable:
        viaReceiver_ = false;
        payloadSize_ = kCablePayload;
        break;
    case ConnectionMode::Receiver:
        viaReceiver_ = true;
        payloadSize_ = kReceiverPayload;
        break;
    }
}

bool CommandChannel::SetBlockSize(uint16_t size) {
    if (size > kMaxBlockSize) return false;
    blockSize_ = size;
    return true;
}

bool CommandChannel::Attach(ConnectionMode interface, const std::string& path) {
    std::lock_guard io(ioLock_);
    // Marked closed first, so after a failed open every transaction is refused with kNotDone.
    open_ = false;
    hid::HidDevice& device = interface == ConnectionMode::Receiver ? receiver_ : cable_;
    if (!device.Open(path, true, true, true, false)) return false;
    open_ = true;
    return true;
}

void CommandChannel::Detach() {
    std::lock_guard io(ioLock_);
    open_ = false;
    cable_.Close();
    receiver_.Close();
}

}  // namespace viremo::devices
