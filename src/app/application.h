#pragma once
// The entry procedure of viremo, in its order: options, fonts, the single
// instance, the skin and the program's controls, the message bus, the main
// window and its tray icon, the event loop; then the teardown in reverse.
//
//   viremo [--demo] [--debug] [--dpi 96|144] [--hidden|--minimized]
//          [--sdk-server[=[ADDRESS:]PORT]]
//          [--screenshot FILE [--page keyboard|mouse|pad|headset|settings] [--tab TAB]
//           [--click CONTROL]]
//
// --demo runs against the emulated devices; --hidden (or --minimized) starts
// in the tray, as the session's autostart entry does; --sdk-server serves
// the lighting SDK for this run (port 6742 on 127.0.0.1 unless given);
// --screenshot draws the main
// window after the first discovery pass (with that device's page shown, on
// its function tab TAB, or the settings window once its update check has
// ended), writes a PNG and ends (no display needed); with --click, the
// window that a click on CONTROL (or its menu command) opens instead.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace viremo::app {

// Where the lighting SDK server listens.
struct SdkEndpoint {
    std::string address = "127.0.0.1";
    uint16_t port = 6742;
};

// "PORT", "ADDRESS:PORT" or "[IPV6]:PORT"; nothing when it is none of them.
std::optional<SdkEndpoint> ParseSdkEndpoint(std::string_view text);

struct Options {
    bool demo = false;
    bool debug = false;
    bool version = false;  // print the version and end
    bool hidden = false;  // the window stays in the tray until asked for
    std::optional<SdkEndpoint> sdkServer;
    int dpi = 0;  // 0: chosen by the monitor
    std::string screenshot;
    std::string page;
    std::string tab;  // a function tab of the page: light, key, macro, ...
    std::string click;  // the control whose window is drawn instead
};

// Nothing when the arguments are not understood.
std::optional<Options> ParseOptions(int argc, char** argv);
const char* Usage();

// Runs the program; the process's exit code.
int Run(const Options& options);

// The kind index of a --page name, or -1.
int PageKind(const std::string& page);
// The function tab option a --tab name selects; empty when unknown.
std::string_view FunctionTab(const std::string& tab);

}  // namespace viremo::app
