/*
 * Connects a sound source to the block maker and the companion server. The source's consumer calls
 * Consume, which passes samples to the maker under making_, but only while sending_ is set. Each
 * finished sample and band block pair goes out through server_. OnCommand turns the program's
 * commands into starting, stopping and rewinding the source, and into quitting. main calls
 * UseSource before Listen. That order works because the handler reaches server_ only when a block
 * is finished, and blocks are made only after a Start command arrives through the server.
 */
#include "companion.h"

#include "platform/log.h"

namespace viremo::audio {

using companion::Command;

bool Companion::UseSource(const MakeSource& make) {
    // The consumer exists before maker_ is set. Consume still never reaches an empty maker_,
    // because sending_ stays false until Start.
    source_ = make([this](std::span<const float> samples) { Consume(samples); });
    if (!source_) return false;
    maker_.emplace(source_->SampleRate(), [this](const companion::SampleBlock& samples, const companion::BandBlock& bands) {
        server_->SendSamples(samples);
        server_->SendBands(bands);
    });
    return true;
}

bool Companion::Listen(const std::filesystem::path& socket, std::string& problem) {
    server_ = AudioCompanionServer::Listen(
        socket, {[this](Command command, int64_t argument) { OnCommand(command, argument); },
                 [](const companion::StyleColour& colour) {
                     log::linef("viremo-audio: style colour %d %d %d", colour.red, colour.green, colour.blue);
                 }},
        &problem);
    return server_ != nullptr;
}

void Companion::Run() { server_->Serve(quit_.get_token()); }

void Companion::OnCommand(Command command, int64_t argument) {
    log::linef("viremo-audio: command %u (%lld)", unsigned(command), static_cast<long long>(argument));
    switch (command) {
    case Command::Start:
        sending_ = true;
        source_->Start();
        break;
    case Command::Stop:
    case Command::Release:
        sending_ = false;
        source_->Stop();
        break;
    case Command::Reset: {
        source_->Rewind();
        // The lock keeps Reset from running while the source thread is inside Add.
        std::lock_guard lock(making_);
        maker_->Reset();
        break;
    }
    case Command::Quit:
        Quit();
        break;
    case Command::Connect:
    case Command::Red:
    case Command::Green:
    case Command::Blue:
        break;
    }
}

void Companion::Consume(std::span<const float> samples) {
    // Samples that arrive before Start or after Stop are dropped and not buffered.
    if (!sending_) return;
    std::lock_guard lock(making_);
    maker_->Add(samples);
}

}  // namespace viremo::audio
