/*
 * Acquire inspects the socket path in the runtime folder: a live instance there is asked to show
 * itself, a stale socket of ours is removed, and anything else refuses the start. Once listening,
 * TakeConnections accepts peers, limits how many are held, gives each a deadline, and feeds its
 * bytes to a request reader, calling the show callback on a show request. An empty m_path marks a
 * constructor that found no runtime folder, and m_problem holds the reason for any refusal.
 */
#include "app/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QTimer>

#include "platform/instance_request.h"
#include "platform/runtime_folder.h"
#include "platform/socket_path.h"
#include "ui/main_window/program_messages.h"

namespace viremo::app {

namespace {

constexpr int kAnswerMs = 1000;

QString SocketIn(const QString& folder) {
    return QDir(folder).filePath(QString::fromUtf8(ui::kIdentity.data(), static_cast<qsizetype>(ui::kIdentity.size())));
}

}  // namespace

SingleInstance::SingleInstance(QString folder) {
    // A folder given explicitly skips the lookup of the runtime folder.
    if (folder.isEmpty()) {
        const folders::RuntimeFolder runtime = folders::runtimeFolder();
        if (runtime.path.empty()) {
            m_problem = QString::fromStdString(runtime.problem);
            return;
        }
        folder = QString::fromStdString(runtime.path.string());
    }
    m_path = SocketIn(folder);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::Acquire() {
    // The constructor found no folder; m_problem already holds its reason.
    if (m_path.isEmpty()) return Outcome::Refused;
    const std::filesystem::path path = m_path.toStdString();
    const SocketPathOccupant occupant = inspectSocketPath(path);
    if (occupant.use == SocketPathUse::OwnSocket) {
        // True only when the connection succeeded within a second; whether the request was
        // actually written is not checked.
        if (AskRunningInstance()) return Outcome::Shown;
        // Nobody answered: a socket left by an instance that died.
        removeStaleSocket(path);
    } else if (occupant.use != SocketPathUse::Free) {
        m_problem = QString::fromStdString(inTheWay(path, occupant));
        return Outcome::Refused;
    }
    // UserAccessOption limits the socket to the user running the process.
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path)) {
        m_problem = m_path + ": " + m_server->errorString();
        m_server.reset();
        return Outcome::Refused;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, [this] { TakeConnections(); });
    return Outcome::First;
}

// Each connection may send one short request within the deadline; it is
// closed once the request is read, refused or late. Beyond the connections
// held already, new ones are closed at once.
void SingleInstance::TakeConnections() {
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        // Peers are children of the server, and the count includes the newcomer: with 8 already
        // held, held is 9, which exceeds 8, so the newcomer is closed.
        const auto held = m_server->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly).size();
        if (held > kMaxConnections) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
        // With the peer as context, the deadline is dropped if the peer is deleted first.
        QTimer::singleShot(kRequestDeadlineMs, peer, [peer] {
            peer->abort();
            peer->deleteLater();
        });
        // Each connection has its own reader, kept alive by the lambda, so a request split over
        // several readyRead calls is put together.
        auto request = std::make_shared<InstanceRequestReader>();
        QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer, request] {
            // At most one byte more than kMaxLength is taken per call; anything beyond stays
            // unread.
            const QByteArray bytes = peer->read(InstanceRequestReader::kMaxLength + 1);
            const auto state = request->Feed(std::string_view(bytes.constData(), size_t(bytes.size())));
            // Any state other than Incomplete closes the connection, whether the request was a
            // show request or not.
            if (state == InstanceRequestReader::State::Incomplete) return;
            if (state == InstanceRequestReader::State::Show && m_onShow) m_onShow();
            peer->abort();
            peer->deleteLater();
        });
    }
}

bool SingleInstance::AskRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(m_path);
    // No connection within a second means nobody is listening, and the caller treats the socket as
    // stale.
    if (!socket.waitForConnected(kAnswerMs)) return false;
    socket.write(kShowRequest.data(), qint64(kShowRequest.size()));
    socket.waitForBytesWritten(kAnswerMs);
    socket.disconnectFromServer();
    return true;
}

}  // namespace viremo::app
