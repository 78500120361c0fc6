/*
 * Plays a decoded WAV to its consumer at real-time pace on a thread of its own. Start launches
 * Play once. Play then hands over one block of up to kSampleCount mono samples per block time, and
 * moves the shared position_ forward unless a rewind changed it in the meantime. At the end of the
 * sound it stops, or starts again from zero when looping.
 */
#include "wav_playback.h"

#include <algorithm>

#include "companion/companion_protocol.h"
#include "platform/clock.h"
#include "platform/stoppable_sleep.h"

namespace viremo::audio {

WavPlayback::WavPlayback(WavSound sound, bool loop, Consumer consumer)
    : sound_(std::move(sound)), loop_(loop), consumer_(std::move(consumer)) {}

void WavPlayback::Start() {
    // A second Start while the thread is running does nothing.
    if (!player_.joinable()) player_ = std::jthread([this](std::stop_token stop) { Play(stop); });
}

void WavPlayback::Play(std::stop_token stop) {
    const Clock& clock = systemClock();
    // The time one block lasts. For example, 500 samples at 48000 Hz take about 10.4 ms.
    const auto blockTime = std::chrono::duration_cast<Clock::Monotonic::duration>(
        std::chrono::duration<double>(double(companion::kSampleCount) / sound_.sampleRate));
    // Deadlines advance in fixed steps from this start, so lateness in one sleep does not add up
    // over many blocks.
    auto due = clock.now();
    while (!stop.stop_requested()) {
        size_t seen = position_;
        size_t position = seen;
        if (position >= sound_.mono.size()) {
            // An empty sound ends playback even with loop set, since restarting from zero would
            // send nothing forever.
            if (!loop_ || sound_.mono.empty()) return;
            position = 0;
        }
        // The last block of the file can be shorter than kSampleCount.
        const size_t count = std::min(companion::kSampleCount, sound_.mono.size() - position);
        consumer_(std::span(sound_.mono).subspan(position, count));
        position_.compare_exchange_strong(seen, position + count);  // unless rewound meanwhile
        due += blockTime;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - clock.now());
        // A wait of zero or less means playback is behind, and the next block goes at once. A
        // false return from sleepFor is treated as a stop.
        if (wait.count() > 0 && !sleepFor(stop, wait)) return;
    }
}

}  // namespace viremo::audio
