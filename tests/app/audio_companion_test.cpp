// The main window and the audio companion: greeted when the window starts,
// told goodbye when it ends; audio lighting shown unavailable while no
// companion answers, and the sound it measures shown on the keyboard's
// lighting panel.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "app_test_support.h"
#include "companion/audio_companion_server.h"
#include "companion/companion_protocol.h"
#include "toolkit/paint_manager.h"
#include "toolkit/slider.h"
#include "platform/atomic_file.h"
#include "platform/log.h"
#include "toolkit/combo.h"
#include "toolkit/language.h"
#include "toolkit/qt/screenshot.h"
#include "ui/main_window/program_messages.h"
#include "wav_writer.h"
#include "ui/controls/audio_record.h"
#include "ui/controls/chart_view.h"
#include "ui/pages/device_page.h"
#include "ui/panels/light_control.h"
#include "ui/controls/program_controls.h"
#include "ui/controls/stand_in_control.h"

namespace viremo::app::testing {
namespace {

using companion::Command;
using Sent = std::pair<Command, int64_t>;

// A companion listening in a runtime folder of the test's own.
class FakeCompanion {
public:
    // XDG_RUNTIME_DIR points at the pid-named folder before Listen, so socketPath() lands in the
    // test's folder; the old value is kept for the destructor.
    FakeCompanion() {
        folder_ = std::filesystem::temp_directory_path() / ("viremo-app-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        savedRuntime_ = runtime ? std::optional<std::string>(runtime) : std::nullopt;
        ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        server_ = AudioCompanionServer::Listen(companion::socketPath(),
                                               {[this](Command c, int64_t a) { Add(c, a); },
                                                [this](const companion::StyleColour&) { ++colours_; }});
        // Serve runs on its own thread until stop is requested; if Listen failed, no thread starts
        // and Listening() is false.
        if (server_) serving_ = std::jthread([this](std::stop_token stop) { server_->Serve(stop); });
    }
    ~FakeCompanion() {
        // Assigning an empty jthread requests stop and joins, so Serve has returned before the
        // server it uses is destroyed.
        serving_ = {};
        server_.reset();
        if (savedRuntime_) ::setenv("XDG_RUNTIME_DIR", savedRuntime_->c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing in a destructor.
        std::filesystem::remove_all(folder_, ignored);
    }
    bool Listening() const { return server_ != nullptr; }
    std::vector<Sent> WaitFor(size_t count) {
        std::unique_lock lock(mutex_);
        // Waits at most 5 s; on timeout, the copy returned holds fewer than count commands, which
        // the caller's matcher then reports.
        arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return commands_.size() >= count; });
        return commands_;
    }
    int Colours() const { return colours_; }

private:
    // Runs on the serving thread. The mutex guards commands_ against WaitFor on the test thread,
    // and notify_all wakes that wait.
    void Add(Command command, int64_t argument) {
        std::lock_guard lock(mutex_);
        commands_.emplace_back(command, argument);
        arrived_.notify_all();
    }
    std::filesystem::path folder_;
    std::optional<std::string> savedRuntime_;
    std::unique_ptr<AudioCompanionServer> server_;
    std::jthread serving_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Sent> commands_;
    // Atomic because the serving thread increments it while the test thread reads it.
    std::atomic<int> colours_{0};
};

class MainWindowAudioCompanion : public toolkit::qt::testing::QtHostTest {
protected:
    void SetUp() override {
        QtHostTest::SetUp();
        toolkit::CPaintManagerUI::SetResourcePath(VIREMO_SOURCE_DIR "/resources/skin");
        ui::RegisterProgramControls();
        ui::RegisterControlStandIns();
        // Only the window object is made here, with no devices plugged; Build is left to the test,
        // after it has checked that the companion listens.
        window = std::make_unique<ui::CMainWnd>(bus);
    }
    void TearDown() override {
        window.reset();
        QtHostTest::TearDown();
    }
    // Declared first, so it is constructed before the window and destroyed after it.
    FakeCompanion companion;
    hid::EmulatedBus bus;
    std::unique_ptr<ui::CMainWnd> window;
};

TEST_F(MainWindowAudioCompanion, IsGreetedAtStartAndToldGoodbyeAtShutdown) {
    ASSERT_TRUE(companion.Listening());
    ASSERT_TRUE(window->Build());
    ASSERT_TRUE(RunUntil([&] { return window->AudioCompanion().IsConnected(); }));

    // A colour slider of the audio panel passes its value on.
    toolkit::CSliderUI green;
    green.SetName("G_light_slider");
    green.SetMaxValue(255);
    // The slider is not in the window; the notification goes straight to Notify, so only its name
    // and value count.
    green.SetValue(7);
    toolkit::TNotifyUI moved;
    moved.sType = "valuechanged";
    moved.pSender = &green;
    window->Notify(moved);

    window->Shutdown();
    // The greeting is Connect with the pid, then Reset and Start; Green 7 comes from the slider;
    // Shutdown sends Stop, Release and Quit.
    EXPECT_THAT(companion.WaitFor(8), ::testing::ElementsAre(Sent{Command::Connect, ::getpid()},
                                                             Sent{Command::Reset, 0}, Sent{Command::Start, 0},
                                                             Sent{Command::Green, 7}, Sent{Command::Stop, 0},
                                                             Sent{Command::Release, 0}, Sent{Command::Quit, 0},
                                                             Sent{Command::Stop, 0}));  // the link closed
    EXPECT_EQ(companion.Colours(), 1);
}

// The demo set with a runtime folder of the test's own, where no sound
// server (and at first no companion) is to be found.
class AudioLightingWindowTest : public PrivateDataTest {
protected:
    void SetUp() override {
        // Set before PrivateDataTest::SetUp builds the window, so the window and any viremo-audio
        // it starts see only the empty runtime folder; PIPEWIRE_REMOTE is unset so no remote name
        // points elsewhere.
        runtime_ = std::filesystem::temp_directory_path() / ("viremo-runtime-" + std::to_string(::getpid()));
        std::filesystem::create_directories(runtime_);
        for (const char* name : {"XDG_RUNTIME_DIR", "PIPEWIRE_RUNTIME_DIR", "PIPEWIRE_REMOTE"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        ::setenv("PIPEWIRE_RUNTIME_DIR", runtime_.c_str(), 1);
        ::unsetenv("PIPEWIRE_REMOTE");
        PrivateDataTest::SetUp();
    }
    void TearDown() override {
        PrivateDataTest::TearDown();
        // All three are unset first, then only the saved ones are set back, so a variable that was
        // unset before stays unset.
        for (const char* name : {"XDG_RUNTIME_DIR", "PIPEWIRE_RUNTIME_DIR", "PIPEWIRE_REMOTE"}) ::unsetenv(name);
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
    // The keyboard shows audio lighting (as chosen on its panel).
    ui::CLightControlUI* ChooseAudioLighting() {
        if (!window->SelectKind(devices::kKindKeyboard)) return nullptr;
        ui::CLightControlUI* panel = KeyboardPanel();
        auto* modes = panel ? dynamic_cast<toolkit::CComboUI*>(panel->FindSubControl("light_combo_modeSelect")) : nullptr;
        // Null unless the keyboard page, its panel and the mode combo exist and the combo has an
        // item at index 29.
        if (!modes || modes->GetCount() <= 29) return nullptr;
        modes->SelectItem(29);
        return panel;
    }
    ui::CLightControlUI* KeyboardPanel() {
        ui::CDevicePage* page = window->CurrentDevice();
        return page ? page->GetLightControl() : nullptr;
    }
    bool Shows(std::string_view reason) {
        toolkit::CControlUI* label = KeyboardPanel()->FindSubControl("audio_state_label");
        // True only when the state label is visible with exactly this text and both the audio mode
        // layout and the music settings button are disabled.
        return label && label->IsVisible() && label->GetText() == reason &&
               !KeyboardPanel()->FindSubControl("light_audio_mode_layout")->IsEnabled() &&
               !KeyboardPanel()->FindSubControl("music_setting_btn")->IsEnabled();
    }

    std::filesystem::path runtime_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(AudioLightingWindowTest, UnavailableWithoutASoundServerUntilACompanionAnswers) {
    // Choosing audio lighting starts viremo-audio, which finds no sound server.
    ui::CLightControlUI* panel = ChooseAudioLighting();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(RunUntil([&] { return Shows("audio_state_no_sound_server"); }, 8000));

    // A companion that starts later is found.
    auto server = AudioCompanionServer::Listen(companion::socketPath(), {});
    ASSERT_TRUE(server);
    // Declared after server, so at scope end it is joined before server is destroyed.
    std::jthread serving([&](std::stop_token stop) { server->Serve(stop); });
    ASSERT_TRUE(RunUntil([&] { return panel->IsAudioAvailable(); }, 3000));
    EXPECT_FALSE(panel->FindSubControl("audio_state_label")->IsVisible());
    EXPECT_TRUE(panel->FindSubControl("light_audio_mode_layout")->IsEnabled());

    // Its blocks reach the level trace (the samples' magnitudes on the
    // trace's 13-bit scale) and the band chart.
    companion::SampleBlock samples{};
    // Samples alternate between 8000 and -4000. A magnitude up to 32767 fits 15 bits and the trace
    // drops two bits, so 8000 shows as 2000 and -4000 as 1000.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = i % 2 ? -4000 : 8000;
    const companion::BandBlock bands{10, 20, 30, 40, 50, 60};
    auto* trace = dynamic_cast<ui::CAudioRecordUI*>(panel->FindSubControl("audio_record"));
    auto* chart = dynamic_cast<ui::CChartViewUI*>(panel->FindSubControl("audio_chart"));
    ASSERT_TRUE(trace && chart);
    // Both blocks are sent again on every poll until the trace holds exactly one block's worth of
    // samples.
    ASSERT_TRUE(RunUntil([&] {
        server->SendBands(bands);
        server->SendSamples(samples);
        return trace->Samples().size() == samples.size();
    }, 3000));
    EXPECT_EQ(trace->Samples()[0], 2000);
    EXPECT_EQ(trace->Samples()[1], 1000);
    EXPECT_EQ(chart->GetItemCount(), 6);

    // It goes away: unavailable again, and our own companion is tried again.
    log::Capture log;
    // The serving thread is stopped and joined first, then the server is destroyed.
    serving = {};
    server.reset();
    EXPECT_TRUE(RunUntil([&] { return Shows("audio_state_no_sound_server"); }, 3000));
    // With the companion gone, the window starts its own viremo-audio again, which still finds no
    // sound server, so the panel stays unavailable.
    EXPECT_TRUE(RunUntil([&] { return log.contains("started (process"); }, 5000));
    EXPECT_TRUE(Shows("audio_state_no_sound_server"));
}

// viremo-audio playing a 1 kHz tone at a quarter of full scale: its blocks
// reach the keyboard panel's level trace at the tone's level, block after
// block. With VIREMO_AUDIO_SCREENSHOTS set, the window is also drawn into
// that folder at 96 and 144 DPI (scripts/audio-screenshots).
TEST_F(AudioLightingWindowTest, ViremoAudioPlayingAToneMovesTheLevelTrace) {
    const std::filesystem::path tone = runtime_ / "tone.wav";
    // 48000 frames at 48000 Hz is one second of tone, and --loop repeats it.
    ASSERT_TRUE(writeFileAtomically(tone, viremo::testing::toneFile(1000, 0.25, 48000, 48000)));
    std::string program = VIREMO_AUDIO, input = "--input", file = tone.string(), loop = "--loop";
    // posix_spawn takes mutable char* arguments, so the strings' buffers are passed; environ hands
    // the child the test's runtime folder, so the child and the window share one.
    char* argv[] = {program.data(), input.data(), file.data(), loop.data(), nullptr};
    pid_t companion = -1;
    ASSERT_EQ(::posix_spawn(&companion, program.c_str(), nullptr, nullptr, argv, environ), 0);
    // The destructor sends SIGTERM and reaps the child on every way out of the test, including a
    // failed ASSERT and the early return.
    struct Ending {
        pid_t pid;
        ~Ending() {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    } ending{companion};

    ui::CLightControlUI* panel = ChooseAudioLighting();
    ASSERT_TRUE(panel);
    auto* trace = dynamic_cast<ui::CAudioRecordUI*>(panel->FindSubControl("audio_record"));
    ASSERT_TRUE(trace);
    // Returns the largest level in the trace, or 0 while the trace is empty.
    auto loudest = [&] {
        int32_t most = 0;
        for (int32_t level : trace->Samples()) most = std::max(most, level);
        return most;
    };
    // A quarter of 32767, shown at a quarter of that.
    ASSERT_TRUE(RunUntil([&] { return panel->IsAudioAvailable() && loudest() > 1900; }, 5000)) << loudest();
    EXPECT_LE(loudest(), 2048);
    // A snapshot; the wait below passes once the trace differs from it, which shows that blocks
    // keep arriving.
    const std::vector<int32_t> first(trace->Samples().begin(), trace->Samples().end());
    EXPECT_TRUE(RunUntil([&] { return !std::equal(first.begin(), first.end(), trace->Samples().begin()); }, 2000))
        << "the trace follows the sound";

    const char* folder = std::getenv("VIREMO_AUDIO_SCREENSHOTS");
    if (!folder) return;
    std::ifstream english(VIREMO_SOURCE_DIR "/resources/skin/lan_en.lang");
    // English text is loaded so the screenshots carry words; the Clear at the end leaves no
    // language behind for later tests.
    toolkit::Language().LoadText(std::string(std::istreambuf_iterator<char>(english), {}));
    for (int dpi : {96, 144}) {
        // The DPI is forced and a display change posted. The wait ends once the window reports
        // that DPI, then runs 300 ms more so the layout settles before the capture.
        window->SetFixedDpi(dpi);
        window->PostMessage({ui::kMsgDisplayChange, 0, 0});
        ASSERT_TRUE(RunUntil([&] { return window->GetDpi() == dpi; }, 2000));
        RunUntil([] { return false; }, 300);
        const std::string png = std::string(folder) + "/viremo-audio-lighting-" + std::to_string(dpi) + ".png";
        EXPECT_TRUE(toolkit::qt::SaveScreenshot(*window, png)) << png;
    }
    toolkit::Language().Clear();
}

}  // namespace
}  // namespace viremo::app::testing
