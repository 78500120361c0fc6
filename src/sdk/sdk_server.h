#pragma once
// The lighting SDK server without its sockets: it takes each client's bytes
// as they come, answers through `send` and drives the devices through the
// lighting host. Everything a client sends is untrusted: a packet's size is
// checked before its body is read, a packet that does not hold what it
// says ends that client's connection only, packets and controllers the
// server does not know are ignored, and a handful of clients at most are
// served at once.
//
// Direct mode belongs to the clients that asked for it: when the last of
// them goes (or sets another mode), the device's stored lighting comes back.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "sdk/lighting_host.h"
#include "sdk/packets.h"

namespace viremo::sdk {

class SdkServer {
public:
    using ClientId = uint64_t;
    using Send = std::function<void(ClientId, std::vector<uint8_t>)>;

    static constexpr size_t kMaxClients = 4;
    // Larger than any request a controller here can need (a keyboard's
    // colours take about 500 bytes).
    static constexpr uint32_t kMaxBody = 16 * 1024;

    SdkServer(ILightingHost& host, Send send);
    ~SdkServer();
    SdkServer(const SdkServer&) = delete;
    SdkServer& operator=(const SdkServer&) = delete;

    // A new connection; nothing when kMaxClients are served already.
    std::optional<ClientId> Connect();
    // The client's bytes; false when its connection must be closed.
    bool Receive(ClientId client, std::span<const uint8_t> bytes);
    // The connection ended (or was closed): lights it alone drove directly
    // go back to their stored lighting.
    void Disconnect(ClientId client);

    // Devices came or went: every client is told to ask again.
    void DeviceListChanged();
    // Asks the host which devices are present and, when that changed since
    // the last look, does the above.
    void CheckDevices();

    size_t ClientCount() const { return clients_.size(); }
    const std::string* ClientName(ClientId client) const;

private:
    struct Client {
        std::vector<uint8_t> pending;  // the packet being read
        std::optional<Header> header;
        uint32_t version = 0;
        std::string name;
    };

    bool Handle(ClientId id, Client& client, const Header& header, std::span<const uint8_t> body);
    void Reply(ClientId id, const Header& request, std::span<const uint8_t> body);
    const ILightingHost::Entry* Find(uint32_t index) const;
    void Refresh();
    bool OnUpdateLeds(ClientId id, const Header& header, std::span<const uint8_t> body);
    bool OnUpdateZoneLeds(ClientId id, const Header& header, std::span<const uint8_t> body);
    bool OnUpdateSingleLed(ClientId id, const Header& header, std::span<const uint8_t> body);
    bool OnUpdateMode(ClientId id, const Client& client, const Header& header, std::span<const uint8_t> body);
    // The colours a direct client sees and changes: the device's as they
    // were when direct mode began, then the clients' own.
    std::vector<Colour>& DirectColours(const ILightingHost::Entry& entry);
    void ShowDirect(ClientId id, const ILightingHost::Entry& entry);
    void ReleaseDirect(uint64_t key);

    ILightingHost& host_;
    Send send_;
    ClientId nextId_ = 1;
    std::map<ClientId, Client> clients_;
    std::vector<ILightingHost::Entry> controllers_;
    std::vector<uint64_t> presentKeys_;
    std::map<uint64_t, std::set<ClientId>> directOwners_;
    std::map<uint64_t, std::vector<Colour>> directColours_;
};

}  // namespace viremo::sdk
