/*
 * Holds the one table of command rows and the two lookups over it. main takes the first word as a
 * name, gets its rows from commandsNamed, picks the row serving the next word with findCommand and
 * calls that row's run. Rows of one name stand together, and findCommand takes the first that fits
 * in table order, so a row with an empty first argument ahead of keyed rows of the same name would
 * catch every call. The help texts read usage, summary and details from the same rows, so editing
 * a row changes dispatch and help together.
 */
#include "command_table.h"

namespace viremoctl {

// Each group lives in cmd_<group>.cpp.
int runList(const Options&, Arguments);
// Each of these must match Command::run: it gets the options and every word after the command
// name, the first argument included.
int runInfo(const Options&, Arguments);
int runRead(const Options&, Arguments);
int runPadRead(const Options&, Arguments);
int runMouseRead(const Options&, Arguments);
int runApply(const Options&, Arguments);
int runPadApply(const Options&, Arguments);
int runMouseApply(const Options&, Arguments);
int runLighting(const Options&, Arguments);
int runPadLighting(const Options&, Arguments);
int runHeadsetLighting(const Options&, Arguments);
int runMouseLighting(const Options&, Arguments);
int runStatus(const Options&, Arguments);
int runMouseStatus(const Options&, Arguments);
int runMouseDpi(const Options&, Arguments);
int runMouseRate(const Options&, Arguments);
int runPadEffect(const Options&, Arguments);
int runHeadsetEffect(const Options&, Arguments);
int runMouseEffect(const Options&, Arguments);
int runHeadset(const Options&, Arguments);
int runProfile(const Options&, Arguments);
int runKeys(const Options&, Arguments);
int runMacro(const Options&, Arguments);
int runRecoil(const Options&, Arguments);
int runRecoilApply(const Options&, Arguments);
int runSignal(const Options&, Arguments);
int runUpdate(const Options&, Arguments);

namespace {

// A usage holds one form per line and details one help line per line; the help code splits both on
// '\n'. A row given no details gets the empty default. Example: "viremoctl read pad" has name
// "read" and arguments ["pad"]; the second "read" row serves "pad", so runPadRead is called with
// ["pad"]. "recoil show 2" likewise reaches runRecoil with ["show", "2"].
const Command kCommands[] = {
    {"list", "", "list", "show the HID interfaces of supported devices present", runList},
    {"info", "", "info keyboard|mouse|pad|headset", "show a device's 34-byte information block", runInfo},

    {"read", "keyboard", "read keyboard", "read the keyboard's settings, key table and macro memory", runRead},
    {"read", "pad", "read pad", "read the mouse pad's settings block", runPadRead},
    {"read", "mouse", "read mouse", "read the mouse's identity, button table and settings", runMouseRead},
    {"apply", "keyboard", "apply keyboard", "write the current profile: macros, key table, settings", runApply,
     "nothing is written when a macro file cannot be read or the macros do not fit"},
    {"apply", "pad", "apply pad", "write the current profile's lighting into the mouse pad", runPadApply},
    {"apply", "mouse", "apply mouse", "write the current profile: macros, button table, settings", runMouseApply,
     "nothing is written when a macro file cannot be read or the macros do not fit"},

    {"lighting", "keyboard",
     "lighting keyboard [--mode 0-30] [--brightness 0-4] [--speed 0-4] [--direction 0|1] [--color RRGGBB]"
     " [--multicolor 0|1]\n"
     "lighting keyboard [these options] --run SECONDS [--reaction LIGHT]... [--audio LEVEL]",
     "set the keyboard's lighting in the profile and the device", runLighting,
     "--run 1-3600 then drives the lights in software for that long and prints the\n"
     "light frames per second; --reaction 0-169 presses the key at that light at the\n"
     "start and releases it half-way; --audio feeds a constant sound level"},
    {"lighting", "pad",
     "lighting pad [--mode 0-30] [--brightness 0-4] [--speed 0-4] [--direction 0|1] [--color RRGGBB]"
     " [--multicolor 0|1]",
     "set the mouse pad's lighting in the profile and the device", runPadLighting},
    {"lighting", "headset",
     "lighting headset [--mode 0-30] [--brightness 0-4] [--speed 0-4] [--direction 0|1] [--color RRGGBB]"
     " [--multicolor 0|1]",
     "set the headset's lighting in the profile and the device", runHeadsetLighting},
    {"lighting", "mouse",
     "lighting mouse [--mode 0-9] [--brightness 0-4] [--speed 0-4] [--direction 0|1] [--color RRGGBB]"
     " [--multicolor 0|1]",
     "set the mouse's lighting in the profile and the device", runMouseLighting},

    {"status", "keyboard", "status keyboard", "show the keyboard's battery level", runStatus},
    {"status", "mouse", "status mouse", "show the mouse's battery level", runMouseStatus},
    {"dpi", "mouse", "dpi mouse [--stages N] [--stage I --dpi V [--color RRGGBB]] [--active I]",
     "set the mouse's DPI stages in the profile and the device", runMouseDpi,
     "--stages 1-5 switches stages 0 to N-1 on and the others off; --stage 0-4 with\n"
     "--dpi sets that stage's DPI, within the sensor's range (a value outside it is\n"
     "refused, naming the range), and --color its colour; --active 0-4 chooses the\n"
     "active stage"},
    {"rate", "mouse", "rate mouse 125|250|500|1000", "set the mouse's report rate in the profile and the device",
     runMouseRate},
    {"effect", "pad", "effect pad --run SECONDS", "run the mouse pad's software effect and count the frames",
     runPadEffect, "SECONDS is 1-3600; --debug shows every frame"},
    {"effect", "headset", "effect headset --run SECONDS", "run the headset's software effect and count the frames",
     runHeadsetEffect, "SECONDS is 1-3600; --debug shows every frame"},
    {"effect", "mouse", "effect mouse --run SECONDS", "stream the mouse's software effect and count the frames",
     runMouseEffect,
     "SECONDS is 1-3600; through the receiver the frames are not sent (--debug\n"
     "shows them)"},

    {"headset", "",
     "headset show\n"
     "headset eq PRESET\n"
     "headset eq custom NAME\n"
     "headset eq-custom add NAME GAIN x10\n"
     "headset eq-custom delete NAME\n"
     "headset mic LEVEL|mute|unmute\n"
     "headset monitor LEVEL|mute|unmute\n"
     "headset voice off|1-4\n"
     "headset surround on|off",
     "show and set the headset's audio settings", runHeadset,
     "equaliser, microphone and monitor levels, voice changer and virtual surround;\n"
     "PRESET is 1-12, each GAIN -20 to 20 (at most 20 custom equalisers), LEVEL\n"
     "0-100"},

    {"profile", "",
     "profile KIND list|show|add|copy|delete|reset\n"
     "profile KIND rename NAME\n"
     "profile KIND switch NUMBER|NAME\n"
     "profile KIND import FILE\n"
     "profile KIND export FILE",
     "manage the named profiles of a device kind", runProfile,
     "KIND is keyboard, mouse, pad or headset; list marks the current profile; show\n"
     "decodes it; add, copy, delete and reset act on it as the profile panel does;\n"
     "switch chooses another by number or name"},
    {"keys", "", "keys keyboard|mouse [set KEY ASSIGNMENT]", "show or set the key assignments of the current profile",
     runKeys,
     "KEY is a number or a name; ASSIGNMENT a hexadecimal code (0x200004), Ctrl+A,\n"
     "macro:2, media:play-pause, mouse:left, dpi:up ... or default"},
    {"macro", "",
     "macro keyboard|mouse list\n"
     "macro keyboard|mouse show MACRO\n"
     "macro keyboard|mouse add\n"
     "macro keyboard|mouse rename MACRO NAME\n"
     "macro keyboard|mouse delete MACRO\n"
     "macro keyboard|mouse import FILE\n"
     "macro keyboard|mouse export MACRO FILE",
     "manage the macro library of the keyboard or the mouse", runMacro,
     "MACRO is a number (as list shows it) or a name; deleting a macro renumbers the\n"
     "key bindings of every profile"},
    {"recoil", "show", "recoil show GUN", "show the recoil pattern of gun 0-3", runRecoil},
    {"recoil", "apply", "recoil apply", "write the four guns' recoil patterns into the mouse", runRecoilApply},

    {"signal", "", "signal NAME [WPARAM LPARAM]", "send a registered message to programs on the session bus",
     runSignal},
    {"update", "check", "update check [--service URL] [--ca-file FILE] [--allow-plain-http]",
     "ask the update service about the program and the devices", runUpdate},
};

}  // namespace

// The array has static storage, so the span over every row stays valid for the whole run.
std::span<const Command> commandTable() { return kCommands; }

// A linear scan over every row, and the pointers point into the table itself. Example: "lighting"
// gives the keyboard, pad, headset and mouse rows in that order; an unknown name gives an empty
// vector, which main reports as an unknown command.
std::vector<const Command*> commandsNamed(std::string_view name) {
    std::vector<const Command*> rows;
    for (const Command& command : kCommands)
        if (command.name == name) rows.push_back(&command);
    return rows;
}

// Matching is exact and case-sensitive on the first argument only. "headset" with ["eq", "3"]
// returns its one row, whose first argument is empty, whatever follows. "read" with ["mouse"]
// returns the third "read" row. "read" with no arguments matches none, because each "read" row
// needs a first argument; the null result makes main print the name's usage.
const Command* findCommand(std::string_view name, Arguments arguments) {
    for (const Command* command : commandsNamed(name))
        if (command->firstArgument.empty() || (!arguments.empty() && arguments[0] == command->firstArgument))
            return command;
    return nullptr;
}

}  // namespace viremoctl
