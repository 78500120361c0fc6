/*
 * Serves the lighting SDK protocol on top of an ILightingHost. Receive cuts each client's byte
 * stream into packets, Handle dispatches them by packet id, and replies go out through the send
 * callback. The server caches the host's controllers, refreshing the cache before count and data
 * answers, and lays the direct-mode state over it. Direct mode is tracked per device key as a set
 * of owning clients plus the colours shown. The host's direct mode ends when the last owner
 * disconnects or the server is destroyed; an applied lighting mode drops it.
 */
#include "sdk/sdk_server.h"

#include <algorithm>

#include "platform/log.h"

namespace viremo::sdk {
namespace {

constexpr size_t kMaxClientName = 256;

// A mode counts as the direct mode when it allows per-LED colours. Refresh and OnUpdateMode both
// pick it out this way.
bool isDirect(const Mode& mode) { return (mode.flags & mode_flag::kHasPerLedColour) != 0; }

// The settings a client may change; the rest stays as the description has it.
Mode withClientSettings(Mode mode, const Mode& asked) {
    mode.speed = asked.speed;
    mode.brightness = asked.brightness;
    mode.direction = asked.direction;
    mode.colourMode = asked.colourMode;
    // An empty colour list from the client keeps the colours from the description.
    if (!asked.colours.empty()) mode.colours = asked.colours;
    return mode;
}

// Printable ASCII only, for the log.
std::string sanitisedName(std::span<const uint8_t> body) {
    std::string name;
    // At most kMaxClientName bytes are looked at, and a zero byte ends the name early. Other bytes
    // outside printable ASCII become '?'.
    for (uint8_t byte : body.first(std::min(body.size(), kMaxClientName))) {
        if (byte == 0) break;
        name.push_back(byte >= 0x20 && byte < 0x7F ? char(byte) : '?');
    }
    return name;
}

}  // namespace

SdkServer::SdkServer(ILightingHost& host, Send send)
    : host_(host), send_(std::move(send)), presentKeys_(host.PresentKeys()) {}

SdkServer::~SdkServer() {
    // Every device still in direct mode gets its own lighting back.
    for (const auto& [key, owners] : directOwners_) host_.EndDirect(key);
}

std::optional<SdkServer::ClientId> SdkServer::Connect() {
    if (clients_.size() >= kMaxClients) return std::nullopt;
    const ClientId id = nextId_++;
    // Creates the new client's empty state: no header, an empty buffer.
    clients_[id];
    Refresh();
    return id;
}

const std::string* SdkServer::ClientName(ClientId client) const {
    const auto found = clients_.find(client);
    return found == clients_.end() ? nullptr : &found->second.name;
}

bool SdkServer::Receive(ClientId id, std::span<const uint8_t> bytes) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) return false;
    Client& client = found->second;
    while (!bytes.empty()) {
        // A packet is gathered in two stages: first the 16-byte header, then the header plus the
        // body size. A 10-byte body makes 26 bytes in all.
        const size_t wanted = client.header ? kHeaderSize + client.header->size : kHeaderSize;
        // Only what the current stage lacks is taken, so the bytes of the next packet stay in
        // `bytes` for the next round.
        const size_t taken = std::min(bytes.size(), wanted - client.pending.size());
        client.pending.insert(client.pending.end(), bytes.begin(), bytes.begin() + std::ptrdiff_t(taken));
        bytes = bytes.subspan(taken);
        // An incomplete stage keeps its buffer and waits for the next Receive call.
        if (client.pending.size() < wanted) break;
        if (!client.header) {
            client.header = parseHeader(std::span<const uint8_t, kHeaderSize>(client.pending.data(), kHeaderSize));
            // A wrong magic or a body over kMaxBody makes Receive return false.
            if (!client.header || client.header->size > kMaxBody) return false;
            // When a body is still to come, the loop goes round again; a packet with a zero-size
            // body is handled at once.
            if (client.header->size > 0) continue;
        }
        const Header header = *client.header;
        // The packet is moved out and the client's state reset before Handle runs, so the next
        // packet starts clean whatever Handle does.
        const std::vector<uint8_t> packet = std::move(client.pending);
        client.pending.clear();
        client.header.reset();
        // The body is the packet past its 16-byte header. A failing handler stops reading and
        // makes Receive return false.
        if (!Handle(id, client, header, std::span(packet).subspan(kHeaderSize))) return false;
    }
    return true;
}

void SdkServer::Disconnect(ClientId id) {
    // An unknown id is ignored.
    if (clients_.erase(id) == 0) return;
    std::vector<uint64_t> released;
    // Keys are collected first because ReleaseDirect erases from directOwners_, which would break
    // this loop's iteration.
    for (auto& [key, owners] : directOwners_)
        if (owners.erase(id) && owners.empty()) released.push_back(key);
    for (uint64_t key : released) ReleaseDirect(key);
}

void SdkServer::DeviceListChanged() {
    Refresh();
    // Devices that went take their direct mode with them.
    for (auto it = directOwners_.begin(); it != directOwners_.end();) {
        const bool present = std::any_of(controllers_.begin(), controllers_.end(),
                                         [&](const ILightingHost::Entry& entry) { return entry.key == it->first; });
        if (present) {
            ++it;
            continue;
        }
        directColours_.erase(it->first);
        it = directOwners_.erase(it);
    }
    // Every client is told, with device index 0 and an empty body.
    for (const auto& [id, client] : clients_)
        send_(id, buildPacket(0, packet::kDeviceListUpdated, {}));
}

void SdkServer::CheckDevices() {
    std::vector<uint64_t> present = host_.PresentKeys();
    // The comparison is positional, so the same keys in another order also count as a change.
    if (present == presentKeys_) return;
    presentKeys_ = std::move(present);
    DeviceListChanged();
}

bool SdkServer::Handle(ClientId id, Client& client, const Header& header, std::span<const uint8_t> body) {
    switch (header.id) {
    case packet::kRequestProtocolVersion: {
        const auto asked = parseWord(body);
        if (!asked) return false;
        // Later descriptions use the lower of the two versions. The reply states the server's
        // highest version.
        client.version = std::min(*asked, kServerVersion);
        Reply(id, header, wordBody(kServerVersion));
        return true;
    }
    case packet::kSetClientName:
        client.name = sanitisedName(body);
        log::line("lighting SDK client: " + client.name);
        return true;
    case packet::kRequestControllerCount:
        Refresh();
        Reply(id, header, wordBody(uint32_t(controllers_.size())));
        return true;
    case packet::kRequestControllerData: {
        Refresh();
        // Here the version in the request body picks the layout, capped at the server's; a body
        // without one gets version 0. An index outside the list gets no reply.
        const uint32_t version = std::min(parseWord(body).value_or(0), kServerVersion);
        if (const auto* entry = Find(header.device)) Reply(id, header, controllerData(entry->controller, version));
        return true;
    }
    case packet::kRequestProfileList:
    case packet::kRequestPluginList: {
        // No profiles or plugins to offer: an empty list (its size, 6, then
        // no entries).
        std::vector<uint8_t> empty = wordBody(6);
        // Two zero bytes hold the empty entry count after the size word.
        empty.insert(empty.end(), {0, 0});
        Reply(id, header, empty);
        return true;
    }
    case packet::kUpdateLeds: return OnUpdateLeds(id, header, body);
    case packet::kUpdateZoneLeds: return OnUpdateZoneLeds(id, header, body);
    case packet::kUpdateSingleLed: return OnUpdateSingleLed(id, header, body);
    case packet::kSetCustomMode:
        if (const auto* entry = Find(header.device)) ShowDirect(id, *entry);
        return true;
    case packet::kUpdateMode:
    case packet::kSaveMode: return OnUpdateMode(id, client, header, body);
    default:
        return true;  // not served: ignored
    }
}

void SdkServer::Reply(ClientId id, const Header& request, std::span<const uint8_t> body) {
    send_(id, buildPacket(request.device, request.id, body));
}

const ILightingHost::Entry* SdkServer::Find(uint32_t index) const {
    // Indices are positions in the list cached by the last Refresh.
    return index < controllers_.size() ? &controllers_[index] : nullptr;
}

void SdkServer::Refresh() {
    controllers_ = host_.Controllers();
    for (ILightingHost::Entry& entry : controllers_) {
        const auto colours = directColours_.find(entry.key);
        if (colours == directColours_.end()) continue;
        // What the clients see of a device in direct mode: direct mode, and
        // their colours.
        const auto direct = std::find_if(entry.controller.modes.begin(), entry.controller.modes.end(), isDirect);
        // When the description has a direct mode, the active mode points at it, and the clients'
        // colours replace the device's.
        if (direct != entry.controller.modes.end())
            entry.controller.activeMode = int32_t(direct - entry.controller.modes.begin());
        entry.controller.colours = colours->second;
    }
}

std::vector<Colour>& SdkServer::DirectColours(const ILightingHost::Entry& entry) {
    // A device's first direct request starts from the colours its description shows. Resizing
    // keeps one colour per LED, padding with black or cutting off the excess.
    auto [found, added] = directColours_.try_emplace(entry.key, entry.controller.colours);
    found->second.resize(entry.controller.leds.size());
    return found->second;
}

void SdkServer::ShowDirect(ClientId id, const ILightingHost::Entry& entry) {
    // The client becomes an owner, and the host gets the whole colour list on every call.
    directOwners_[entry.key].insert(id);
    host_.ShowDirect(entry.key, DirectColours(entry));
}

void SdkServer::ReleaseDirect(uint64_t key) {
    directOwners_.erase(key);
    directColours_.erase(key);
    host_.EndDirect(key);
}

// More colours than the controller has LEDs are cut off; fewer change the
// first LEDs only.
bool SdkServer::OnUpdateLeds(ClientId id, const Header& header, std::span<const uint8_t> body) {
    const auto colours = parseUpdateLeds(body);
    if (!colours) return false;
    const auto* entry = Find(header.device);
    if (!entry) return true;
    std::vector<Colour>& shown = DirectColours(*entry);
    // Given 100 colours for a 90-LED controller, only the first 90 are copied.
    std::copy_n(colours->begin(), std::min(colours->size(), shown.size()), shown.begin());
    ShowDirect(id, *entry);
    return true;
}

bool SdkServer::OnUpdateZoneLeds(ClientId id, const Header& header, std::span<const uint8_t> body) {
    const auto zone = parseUpdateZoneLeds(body);
    if (!zone) return false;
    const auto* entry = Find(header.device);
    if (!entry || zone->zone >= entry->controller.zones.size()) return true;
    size_t first = 0;
    // The zone's first LED is the sum of the LED counts of the zones before it. Zone 2, after
    // zones of 4 and 6 LEDs, starts at LED 10.
    for (uint32_t z = 0; z < zone->zone; ++z) first += entry->controller.zones[z].ledCount;
    std::vector<Colour>& shown = DirectColours(*entry);
    const size_t count = std::min<size_t>(entry->controller.zones[zone->zone].ledCount, zone->colours.size());
    // This guards against a description whose zone counts reach past its LED list; such an update
    // is ignored.
    if (first + count > shown.size()) return true;
    std::copy_n(zone->colours.begin(), count, shown.begin() + std::ptrdiff_t(first));
    ShowDirect(id, *entry);
    return true;
}

bool SdkServer::OnUpdateSingleLed(ClientId id, const Header& header, std::span<const uint8_t> body) {
    const auto single = parseUpdateSingleLed(body);
    if (!single) return false;
    const auto* entry = Find(header.device);
    // A negative or too-large LED index is ignored and does not end the connection.
    if (!entry || single->led < 0 || size_t(single->led) >= entry->controller.leds.size()) return true;
    DirectColours(*entry)[size_t(single->led)] = single->colour;
    ShowDirect(id, *entry);
    return true;
}

bool SdkServer::OnUpdateMode(ClientId id, const Client& client, const Header& header, std::span<const uint8_t> body) {
    const auto change = parseUpdateMode(body, client.version);
    if (!change) return false;
    const auto* entry = Find(header.device);
    if (!entry || change->index < 0 || size_t(change->index) >= entry->controller.modes.size()) return true;
    const Mode& mode = entry->controller.modes[size_t(change->index)];
    // Choosing the direct mode enters direct mode with the colours held; no lighting mode is
    // applied.
    if (isDirect(mode)) {
        ShowDirect(id, *entry);
        return true;
    }
    const uint64_t key = entry->key;
    // All owners and colours go, with no EndDirect, because ApplyMode itself takes the device out
    // of direct mode.
    directOwners_.erase(key);
    directColours_.erase(key);
    host_.ApplyMode(key, withClientSettings(mode, change->mode));
    return true;
}

}  // namespace viremo::sdk
