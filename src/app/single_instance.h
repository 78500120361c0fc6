#pragma once
// One running instance per user: a local socket named after the identity
// string in the user's runtime folder (platform/runtime_folder.h). A second
// start connects to it, says "show yourself" and ends; the first instance
// hands that on as the identity message. A socket of ours left behind by a
// crashed instance answers nobody, so it is removed and taken over; anything
// else at that path is left alone and the start refused.
//
// Anyone who may write into the runtime folder may connect, so the running
// instance reads one short request per connection, within a second, then
// closes it, and holds only a few connections at once.
#include <QLocalServer>
#include <QString>

#include <functional>
#include <memory>

namespace viremo::app {

class SingleInstance {
public:
    static constexpr int kMaxConnections = 8;
    static constexpr int kRequestDeadlineMs = 1000;

    // `folder` empty: the user's runtime folder.
    explicit SingleInstance(QString folder = {});
    ~SingleInstance();

    const QString& SocketPath() const { return m_path; }

    enum class Outcome {
        First,    // this process is the first instance and now listens
        Shown,    // another instance answered and has been asked to show itself
        Refused,  // no private runtime folder, or something else is at the path
    };
    Outcome Acquire();
    // Why the start was refused, naming the folder or what is in the way.
    const QString& Problem() const { return m_problem; }

    // Called on the UI thread each time another start asks to be shown.
    void OnShowRequest(std::function<void()> onShow) { m_onShow = std::move(onShow); }

private:
    bool AskRunningInstance();
    void TakeConnections();

    QString m_path;
    QString m_problem;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_onShow;
};

}  // namespace viremo::app
