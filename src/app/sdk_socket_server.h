#pragma once
// The lighting SDK server on its TCP socket, on the user-interface thread:
// the listening socket, one socket per client feeding the protocol's
// sessions (sdk/sdk_server.h), and a look every half second at which
// devices are present, so that clients hear of hot-plugged ones.
//
// Bound to 127.0.0.1 unless the user names another address. A client that
// stops reading its answers is dropped once 1 MiB waits for it.
#include <QHostAddress>
#include <QTimer>

#include <map>
#include <memory>
#include <string>

#include "sdk/sdk_server.h"

class QTcpServer;
class QTcpSocket;

namespace viremo::app {

class SdkSocketServer {
public:
    explicit SdkSocketServer(sdk::ILightingHost& host);
    ~SdkSocketServer();
    SdkSocketServer(const SdkSocketServer&) = delete;
    SdkSocketServer& operator=(const SdkSocketServer&) = delete;

    // False when the address cannot be listened on (the port is taken, the
    // address is not this machine's); the reason is logged.
    bool Start(const QHostAddress& address, quint16 port);
    // Closes every connection; lights driven directly go back to their
    // stored lighting.
    void Stop();
    bool IsRunning() const { return listener_ != nullptr; }
    // "127.0.0.1:6742", as the settings window shows it.
    std::string Endpoint() const;

private:
    void OnNewConnection();
    void OnReadable(sdk::SdkServer::ClientId id, QTcpSocket* socket);
    void Send(sdk::SdkServer::ClientId id, std::vector<uint8_t> bytes);

    sdk::ILightingHost& host_;
    QHostAddress address_{QHostAddress::LocalHost};
    quint16 port_ = 0;
    std::unique_ptr<QTcpServer> listener_;
    std::unique_ptr<sdk::SdkServer> sessions_;
    std::map<sdk::SdkServer::ClientId, QTcpSocket*> sockets_;
    QTimer deviceWatch_;
};

}  // namespace viremo::app
