#pragma once
// The program's link to the audio companion. Connect finds the companion's
// socket and announces the program (commands 0, 3, 1, then the style
// colour); from then on the link's own thread writes what is sent, reads the
// companion's blocks and hands band levels and band values to the handlers,
// on that thread. Nothing here waits on the caller's thread: connecting
// never blocks (a companion whose backlog is full counts as absent for now)
// and frames are queued for the link's thread to write.
//
// Once asked to connect, the link stays wanted until Disconnect: when the
// companion goes away, restarts or sends a frame that cannot be read, the
// link's thread connects again, first after 100 ms, then waiting twice as
// long after each failed attempt, up to 5 s, and greets the companion anew.
// Disconnect says goodbye (commands 2, 4, 5) and stops the thread.
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "companion/audio_data_receiver.h"
#include "companion/companion_blocks.h"
#include "companion/companion_socket.h"

namespace viremo {

class AudioCompanionLink {
public:
    static constexpr std::chrono::milliseconds kFirstRetry{100};
    static constexpr std::chrono::milliseconds kLongestRetry{5000};
    // Frames waiting to be written; more are refused.
    static constexpr size_t kMaxQueuedFrames = 64;

    explicit AudioCompanionLink(AudioDataReceiver::Handlers handlers,
                                std::filesystem::path socket = companion::socketPath());
    ~AudioCompanionLink();
    AudioCompanionLink(const AudioCompanionLink&) = delete;
    AudioCompanionLink& operator=(const AudioCompanionLink&) = delete;

    // Tries once at once; true when a companion was found and its greeting
    // queued. Either way the link is wanted from now on.
    bool Connect();
    void Disconnect();
    bool IsConnected() const { return connected_; }

    // False when no companion is connected or too much is queued already.
    // A companion that does not take a frame within 1500 ms is dropped and
    // connected again.
    bool SendCommand(companion::Command command, int64_t argument);
    // The selected style's colour: kept for every greeting, and sent now
    // when a companion is connected (false when none is).
    bool SendStyleColour(companion::StyleColour colour);
    // Kept for the greetings only.
    void SetGreetingColour(companion::StyleColour colour);

private:
    using Frame = std::vector<uint8_t>;
    using Connection = std::shared_ptr<companion::SocketConnection>;

    bool TryConnect();
    bool Queue(Frame frame);
    void Wake();
    void Run(std::stop_token stop);
    Connection Current();
    bool Flush(const Connection& connection, std::chrono::milliseconds timeout);
    void Close(const Connection& connection);
    void WaitForWork(const Connection& connection, std::chrono::milliseconds wait);

    std::filesystem::path socket_;
    AudioDataReceiver receiver_;
    int wake_ = -1;  // an eventfd that wakes the link's thread
    mutable std::mutex mutex_;
    Connection connection_;
    std::deque<Frame> outbox_;
    std::optional<companion::StyleColour> colour_;
    bool wanted_ = false;
    std::atomic<bool> connected_{false};
    std::jthread thread_;
};

}  // namespace viremo
