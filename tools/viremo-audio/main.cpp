// viremo-audio: the audio companion of viremo. Measures what the computer
// plays (the PipeWire monitor of the default output) or a WAV file, and sends
// the program sample and band blocks over the companion socket.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "companion.h"
#include "companion/companion_protocol.h"
#include "pipewire_capture.h"
#include "platform/log.h"
#include "platform/runtime_folder.h"
#include "wav_playback.h"

namespace {

using namespace viremo;

// Printed on stderr whenever parseOptions refuses the arguments, and main then exits with 2.
constexpr const char* kUsage =
    "usage: viremo-audio [--input FILE.wav [--loop]] [--debug]\n"
    "  --input FILE.wav  measure a WAV file instead of what the computer plays\n"
    "  --loop            start the file over at its end\n"
    "  --debug           print the debug log on stderr\n";

struct Options {
    std::string input;
    bool loop = false;
    bool debug = false;
};

// Returns nullopt for any unknown word, and for --input with no file after it. --loop is accepted
// without --input but only has an effect on a file.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--input" && i + 1 < argc) {
            options.input = argv[++i];
        } else if (argument == "--loop") {
            options.loop = true;
        } else if (argument == "--debug") {
            options.debug = true;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

int fail(const std::string& reason) {
    std::fprintf(stderr, "viremo-audio: %s\n", reason.c_str());
    return 1;
}

// SIGINT and SIGTERM end the companion as command 5 does; they are blocked
// in every thread and taken here.
std::jthread quitOnSignals(audio::Companion& companion, const sigset_t& signals) {
    // Waits at most 50 ms at a time, so the jthread's stop request at destruction ends the loop.
    // The first signal quits the companion and ends the thread.
    return std::jthread([&companion, signals](std::stop_token stop) {
        const timespec wait{0, 50'000'000};
        while (!stop.stop_requested()) {
            // sigtimedwait returns the signal number when one of the blocked signals is pending,
            // and -1 on timeout.
            if (::sigtimedwait(&signals, nullptr, &wait) > 0) {
                companion.Quit();
                return;
            }
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options->debug) log::toStderr();

    // The signals are blocked before any thread starts, so threads created later inherit the mask.
    // SIGINT and SIGTERM then stay pending for sigtimedwait and do not end the process.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::optional<audio::WavSound> sound;
    if (!options->input.empty()) {
        // The WAV file is read before anything else is set up, so a bad file fails at once with
        // the reader's error.
        auto reading = audio::readWav(options->input);
        if (!reading.sound) return fail(reading.error);
        sound = std::move(reading.sound);
    }

    audio::Companion companion;
    std::string error;
    // The WAV is moved into the playback. The PipeWire path fills error when it cannot open, and
    // that error is what fail prints.
    const bool haveSound = companion.UseSource([&](audio::SoundSource::Consumer consumer) -> std::unique_ptr<audio::SoundSource> {
        if (sound) return std::make_unique<audio::WavPlayback>(std::move(*sound), options->loop, std::move(consumer));
        return audio::PipeWireCapture::Open(std::move(consumer), error);
    });
    if (!haveSound) return fail(error);

    // Checked first so that a missing runtime folder is reported with its own problem text before
    // the socket path is built.
    const folders::RuntimeFolder runtime = folders::runtimeFolder();
    if (runtime.path.empty()) return fail(runtime.problem);
    const auto socket = companion::socketPath();
    // An empty socket path means the runtime folder's path is too long to fit a socket address.
    if (socket.empty()) return fail("the runtime folder " + runtime.path.string() + " is too long a path for a socket");
    if (!companion.Listen(socket, error)) return fail("cannot listen: " + error);

    log::linef("viremo-audio: listening on %s", socket.c_str());
    // signalWatch is declared after companion, so it is destroyed first: its thread is stopped and
    // joined before the companion goes.
    auto signalWatch = quitOnSignals(companion, signals);
    // Blocks until command 5, SIGINT or SIGTERM.
    companion.Run();
    return 0;
}
