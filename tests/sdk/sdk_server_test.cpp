// The server's sessions over a recording host: negotiation, the device
// list, direct mode and its owners, mode changes, and untrusted input.
#include "sdk/sdk_server.h"

#include <gtest/gtest.h>

#include "sdk_test_support.h"

namespace viremo::sdk {
namespace {

using testing::hex;
using testing::RecordingHost;

std::vector<uint8_t> request(uint32_t device, uint32_t id, const std::vector<uint8_t>& body = {}) {
    return buildPacket(device, id, body);
}

class SdkServerTest : public ::testing::Test {
protected:
    SdkServer::ClientId Connect() {
        const auto id = server.Connect();
        EXPECT_TRUE(id);
        return id.value_or(0);
    }
    bool Send(SdkServer::ClientId id, const std::vector<uint8_t>& bytes) { return server.Receive(id, bytes); }
    // Every packet sent to `id` since the last call.
    std::vector<std::vector<uint8_t>> Replies(SdkServer::ClientId id) {
        std::vector<std::vector<uint8_t>> replies;
        for (auto& [to, bytes] : sent)
            if (to == id) replies.push_back(bytes);
        std::erase_if(sent, [&](const auto& packet) { return packet.first == id; });
        return replies;
    }
    static std::vector<uint8_t> BodyOf(const std::vector<uint8_t>& packet) {
        return {packet.begin() + kHeaderSize, packet.end()};
    }

    RecordingHost host;
    std::vector<std::pair<SdkServer::ClientId, std::vector<uint8_t>>> sent;
    SdkServer server{host, [this](SdkServer::ClientId id, std::vector<uint8_t> bytes) { sent.emplace_back(id, bytes); }};
};

// The client's version and the server's give the layout; the answer is the
// server's highest version. Packets may come a byte at a time.
TEST_F(SdkServerTest, NegotiatesTheVersionAndListsTheControllers) {
    const auto client = Connect();
    std::vector<uint8_t> bytes = request(0, packet::kRequestProtocolVersion, hex("05 00 00 00"));
    const auto count = request(0, packet::kRequestControllerCount);
    const auto data = request(1, packet::kRequestControllerData, hex("04 00 00 00"));
    bytes.insert(bytes.end(), count.begin(), count.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    for (uint8_t byte : bytes) ASSERT_TRUE(server.Receive(client, std::span(&byte, 1)));

    const auto replies = Replies(client);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], hex("4f 52 47 42 00 00 00 00 28 00 00 00 04 00 00 00 04 00 00 00"));
    EXPECT_EQ(replies[1], hex("4f 52 47 42 00 00 00 00 00 00 00 00 04 00 00 00 02 00 00 00"));
    EXPECT_EQ(BodyOf(replies[2]), controllerData(testing::keyboardController(), 4));
    EXPECT_EQ(replies[2][4], 1);  // the controller asked for

    // Version 0 asks with an empty body; an unknown controller gets no answer.
    ASSERT_TRUE(Send(client, request(0, packet::kRequestControllerData)));
    ASSERT_TRUE(Send(client, request(7, packet::kRequestControllerData, hex("04 00 00 00"))));
    const auto more = Replies(client);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(BodyOf(more[0]), controllerData(testing::padController(), 0));
}

// Colours from any of the three updates reach the device through direct
// mode, which the controller then reports, with the colours.
TEST_F(SdkServerTest, LedUpdatesDriveTheDeviceDirectly) {
    const auto client = Connect();
    ASSERT_TRUE(Send(client, request(0, packet::kRequestProtocolVersion, hex("04 00 00 00"))));
    ASSERT_TRUE(Send(client, request(1, packet::kUpdateLeds, hex("16 00 00 00 04 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"))));
    ASSERT_TRUE(Send(client, request(1, packet::kUpdateZoneLeds, hex("0e 00 00 00 01 00 00 00 01 00 09 09 09 00"))));
    ASSERT_TRUE(Send(client, request(1, packet::kUpdateSingleLed, hex("01 00 00 00 07 07 07 00"))));
    ASSERT_EQ(host.shown.size(), 3u);
    for (const auto& [key, colours] : host.shown) EXPECT_EQ(key, 22u);
    EXPECT_EQ(host.shown[0].second, (std::vector<Colour>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
    EXPECT_EQ(host.shown[1].second, (std::vector<Colour>{{1, 0, 0}, {2, 0, 0}, {9, 9, 9}, {4, 0, 0}}));
    EXPECT_EQ(host.shown[2].second, (std::vector<Colour>{{1, 0, 0}, {7, 7, 7}, {9, 9, 9}, {4, 0, 0}}));

    // Zones, LEDs and controllers that are not there change nothing.
    for (const auto& wrong : {request(1, packet::kUpdateZoneLeds, hex("0e 00 00 00 02 00 00 00 01 00 09 09 09 00")),
                              request(1, packet::kUpdateSingleLed, hex("04 00 00 00 07 07 07 00")),
                              request(1, packet::kUpdateSingleLed, hex("ff ff ff ff 07 07 07 00")),
                              request(5, packet::kUpdateLeds, hex("0a 00 00 00 01 00 01 00 00 00"))})
        ASSERT_TRUE(Send(client, wrong));
    EXPECT_EQ(host.shown.size(), 3u);

    Replies(client);
    ASSERT_TRUE(Send(client, request(1, packet::kRequestControllerData, hex("04 00 00 00"))));
    Controller reported = testing::keyboardController();
    reported.activeMode = 0;
    reported.colours = host.shown[2].second;
    EXPECT_EQ(BodyOf(Replies(client).at(0)), controllerData(reported, 4));
}

// The stored lighting comes back when the last client driving a device
// directly goes, and not before.
TEST_F(SdkServerTest, DirectModeEndsWithItsLastClient) {
    const auto first = Connect();
    const auto second = Connect();
    ASSERT_TRUE(Send(first, request(0, packet::kSetCustomMode)));
    EXPECT_EQ(host.shown.at(0).second, testing::padController().colours);
    ASSERT_TRUE(Send(second, request(0, packet::kUpdateSingleLed, hex("00 00 00 00 05 05 05 00"))));
    server.Disconnect(first);
    EXPECT_TRUE(host.ended.empty());
    server.Disconnect(second);
    EXPECT_EQ(host.ended, std::vector<uint64_t>{11});
}

// A device mode takes the client's speed, brightness, direction and colours
// on the description's mode, and ends direct mode without giving back the
// stored lighting first.
TEST_F(SdkServerTest, AModeSetByAClientIsApplied) {
    const auto client = Connect();
    ASSERT_TRUE(Send(client, request(0, packet::kRequestProtocolVersion, hex("04 00 00 00"))));
    ASSERT_TRUE(Send(client, request(0, packet::kSetCustomMode)));
    ASSERT_TRUE(Send(client, request(0, packet::kUpdateMode, hex(R"(
        00 00 00 00  01 00 00 00  03 00 58 58 00
        63 00 00 00  ff ff ff ff  00 00 00 00  00 00 00 00  00 00 00 00  09 00 00 00
        00 00 00 00  00 00 00 00  00 00 00 00  02 00 00 00  00 00 00 00  02 00 00 00
        01 00  00 00 ff 00)"))));
    ASSERT_EQ(host.applied.size(), 1u);
    Mode expected = testing::padController().modes[1];
    expected.brightness = 2;
    expected.colours = {{0, 0, 255}};
    EXPECT_EQ(host.applied[0].first, 11u);
    EXPECT_EQ(host.applied[0].second, expected);
    server.Disconnect(client);
    EXPECT_TRUE(host.ended.empty());

    // The direct mode by its index.
    const auto other = Connect();
    ASSERT_TRUE(Send(other, request(0, packet::kUpdateMode, hex(R"(
        00 00 00 00  00 00 00 00  07 00 44 69 72 65 63 74 00
        00 01 00 00  20 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00
        00 00 00 00  00 00 00 00  01 00 00 00  00 00)"))));
    EXPECT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.applied.size(), 1u);
}

// What a client sends cannot overrun the server: a header without the
// magic, a body larger than any request, or a request whose fields run
// past its body close that connection and no other. Unknown packets are
// skipped whole.
TEST_F(SdkServerTest, MalformedPacketsCloseTheirConnectionOnly) {
    const std::vector<std::vector<uint8_t>> malformed = {
        hex("4f 52 47 58 00 00 00 00 00 00 00 00 00 00 00 00"),
        hex("4f 52 47 42 00 00 00 00 1a 04 00 00 01 40 00 00"),
        hex("4f 52 47 42 00 00 00 00 ff ff ff ff ff ff ff ff"),
        request(0, packet::kUpdateLeds, hex("0a 00 00 00 09 00 01 00 00 00")),
        request(0, packet::kRequestProtocolVersion, hex("04 00")),
    };
    const auto bystander = Connect();
    for (const auto& bytes : malformed) {
        const auto client = Connect();
        EXPECT_FALSE(Send(client, bytes));
        server.Disconnect(client);
    }
    std::vector<uint8_t> unknown = request(0, 9999, std::vector<uint8_t>(100, 0x4f));
    const auto count = request(0, packet::kRequestControllerCount);
    unknown.insert(unknown.end(), count.begin(), count.end());
    ASSERT_TRUE(Send(bystander, unknown));
    EXPECT_EQ(Replies(bystander).size(), 1u);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(SdkServerTest, ServesAFewClientsAndTellsThemOfNewDevices) {
    std::vector<SdkServer::ClientId> clients;
    for (size_t i = 0; i < SdkServer::kMaxClients; ++i) clients.push_back(Connect());
    EXPECT_FALSE(server.Connect());
    server.Disconnect(clients.back());
    clients.pop_back();
    EXPECT_TRUE(server.Connect());

    ASSERT_TRUE(Send(clients[0], request(1, packet::kSetCustomMode)));
    server.CheckDevices();
    for (auto client : clients) EXPECT_TRUE(Replies(client).empty()) << "nothing changed";
    host.entries.pop_back();  // the keyboard goes
    server.CheckDevices();
    for (auto client : clients)
        EXPECT_EQ(Replies(client), std::vector<std::vector<uint8_t>>{hex("4f 52 47 42 00 00 00 00 64 00 00 00 00 00 00 00")});
    // Its direct mode went with it: nothing to give back.
    server.Disconnect(clients[0]);
    EXPECT_TRUE(host.ended.empty());
}

}  // namespace
}  // namespace viremo::sdk
