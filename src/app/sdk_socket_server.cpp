/*
 * Connects Qt TCP sockets to the protocol sessions of sdk::SdkServer. Start listens and creates
 * the sessions with a send callback; each accepted socket is stored in sockets_ under the client
 * id the sessions hand out. Incoming bytes go to Receive, and answers come back through Send to
 * the socket of that id. Stop undoes this and must run before the sessions go; while running, a
 * timer asks the sessions to check devices every 500 ms.
 */
#include "app/sdk_socket_server.h"

#include <QTcpServer>
#include <QTcpSocket>

#include "platform/log.h"

namespace viremo::app {
namespace {

constexpr int kDeviceWatchMs = 500;
// 1024 × 1024 = 1,048,576 bytes may wait unsent per client.
constexpr qint64 kMaxUnsent = 1024 * 1024;
// What a socket reads ahead of the sessions: a few of the largest packets.
constexpr qint64 kReadBuffer = 64 * 1024;

}  // namespace

SdkSocketServer::SdkSocketServer(sdk::ILightingHost& host) : host_(host) {
    deviceWatch_.setInterval(kDeviceWatchMs);
    QObject::connect(&deviceWatch_, &QTimer::timeout, [this] {
        if (sessions_) sessions_->CheckDevices();
    });
}

SdkSocketServer::~SdkSocketServer() { Stop(); }

bool SdkSocketServer::Start(const QHostAddress& address, quint16 port) {
    // Stopping first means a second Start replaces the listener and drops the clients of the
    // first.
    Stop();
    auto listener = std::make_unique<QTcpServer>();
    // The pending queue is limited to the number of clients the sessions serve.
    listener->setMaxPendingConnections(int(sdk::SdkServer::kMaxClients));
    if (!listener->listen(address, port)) {
        log::line("lighting SDK server: cannot listen on " + address.toString().toStdString() + ":" +
                  std::to_string(port) + ": " + listener->errorString().toStdString());
        return false;
    }
    address_ = address;
    // The actual port is kept, since port 0 lets the system choose one.
    port_ = listener->serverPort();
    listener_ = std::move(listener);
    // Sessions exist only once listening has succeeded; their callback routes each answer to Send.
    sessions_ = std::make_unique<sdk::SdkServer>(
        host_, [this](sdk::SdkServer::ClientId id, std::vector<uint8_t> bytes) { Send(id, std::move(bytes)); });
    QObject::connect(listener_.get(), &QTcpServer::newConnection, [this] { OnNewConnection(); });
    deviceWatch_.start();
    log::line("lighting SDK server on " + Endpoint());
    return true;
}

void SdkSocketServer::Stop() {
    if (!listener_) return;
    deviceWatch_.stop();
    listener_->close();
    // The map is moved out first, so a Send made during the sessions' Disconnect finds no socket
    // to write to.
    const auto sockets = std::move(sockets_);
    sockets_.clear();
    for (const auto& [id, socket] : sockets) {
        // Signals are cut before abort, so the disconnected handler cannot run for a socket
        // already being dropped here.
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
        socket->abort();
        socket->deleteLater();
        sessions_->Disconnect(id);
    }
    sessions_.reset();
    listener_.reset();
}

std::string SdkSocketServer::Endpoint() const {
    const QString host = address_.protocol() == QAbstractSocket::IPv6Protocol ? "[" + address_.toString() + "]"
                                                                               : address_.toString();
    return host.toStdString() + ":" + std::to_string(port_ ? port_ : 0);
}

void SdkSocketServer::OnNewConnection() {
    while (QTcpSocket* socket = listener_->nextPendingConnection()) {
        // No id comes back when the sessions already serve their maximum number of clients.
        const auto id = sessions_->Connect();
        if (!id) {
            log::line("lighting SDK server: a client more than it serves; closed");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        sockets_[*id] = socket;
        socket->setReadBufferSize(kReadBuffer);
        QObject::connect(socket, &QTcpSocket::readyRead, [this, id = *id, socket] { OnReadable(id, socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, [this, id = *id, socket] {
            // Zero erased means Stop already removed this socket and told the sessions, so nothing
            // is done twice.
            if (sockets_.erase(id) == 0) return;
            sessions_->Disconnect(id);
            socket->deleteLater();
        });
    }
}

void SdkSocketServer::OnReadable(sdk::SdkServer::ClientId id, QTcpSocket* socket) {
    while (socket->bytesAvailable() > 0) {
        // Bytes are read in chunks of at most 64 KiB until none are left.
        const QByteArray bytes = socket->read(kReadBuffer);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        if (!sessions_->Receive(id, std::span(data, size_t(bytes.size())))) {
            log::line("lighting SDK server: a malformed packet; connection closed");
            // The function returns at once, without reading further from the dropped connection.
            socket->abort();  // disconnected: the session goes
            return;
        }
    }
}

// Called inside the sessions' work: a socket to drop is closed once that
// work has ended.
void SdkSocketServer::Send(sdk::SdkServer::ClientId id, std::vector<uint8_t> bytes) {
    const auto found = sockets_.find(id);
    if (found == sockets_.end()) return;
    QTcpSocket* socket = found->second;
    // For example, 1,040,000 bytes already waiting plus a 10,000-byte answer exceeds 1,048,576, so
    // the client is dropped and the answer is not written.
    if (socket->bytesToWrite() + qint64(bytes.size()) > kMaxUnsent) {
        log::line("lighting SDK server: a client does not read its answers; connection closed");
        // The abort is queued so that the disconnected handler, which calls Disconnect on the
        // sessions, does not run inside the sessions' own work.
        QMetaObject::invokeMethod(socket, &QTcpSocket::abort, Qt::QueuedConnection);
        return;
    }
    socket->write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

}  // namespace viremo::app
