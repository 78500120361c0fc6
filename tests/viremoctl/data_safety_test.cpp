// Broken, huge and concurrent input: the files are kept, the user is told
// which one, and no change is lost or reported when it was not made.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <set>

#include "platform/atomic_file.h"
#include "platform/json_file.h"
#include "platform/text.h"
#include "run_viremoctl.h"

namespace viremoctl {
namespace {

using testing::runViremoctl;
using testing::scratchHome;

// SetUp wipes only the data folder under the scratch home, so each test starts with no device
// files left by an earlier test; the config folder is left as it is.
struct DataSafety : ::testing::Test {
    void SetUp() override { std::filesystem::remove_all(scratchHome() / "data"); }
    // Path of one device kind's folder, e.g. "keyboard", "mouse" or "MousePad", inside the data
    // folder.
    static std::filesystem::path folder(const char* kind) {
        return scratchHome() / "data" / "VIREMO VR-TKL" / kind;
    }
    // ASSERT_TRUE here returns from put alone, not from the test, so a failed write is recorded
    // and the test goes on with whatever is on disk.
    static void put(const std::filesystem::path& file, std::string_view text) {
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(viremo::writeFileAtomically(file, text));
    }
    // A file that cannot be read compares as "<absent>", so an expected content check fails with a
    // readable value instead of throwing.
    static std::string text(const std::filesystem::path& file) {
        return viremo::readWholeFile(file).value_or("<absent>");
    }
    // The one profile file of a device folder.
    static std::filesystem::path profileFile(const std::filesystem::path& device) {
        // Returns the first entry in directory order whose extension is exactly ".Json" (case
        // matters), or an empty path when none is found; directory_iterator throws if the folder
        // does not exist.
        for (const auto& item : std::filesystem::directory_iterator(device))
            if (item.path().extension() == ".Json") return item.path();
        return {};
    }
};

// Runs the command and expects both exit code 1 and the given message somewhere in its output;
// both failures print the arguments and the whole output.
void expectRefused(const std::string& arguments, const std::string& says) {
    const auto run = runViremoctl(arguments);
    EXPECT_EQ(run.exitCode, 1) << arguments << "\n" << run.out;
    EXPECT_NE(run.out.find(says), std::string::npos) << arguments << "\n" << run.out;
}

// Key 12 is bound to macro 0, and then the macro list is emptied, so an apply would have to drop
// or renumber that binding.
TEST_F(DataSafety, AnUnreadableMacroListKeepsEveryBindingAndFailsTheApply) {
    ASSERT_EQ(runViremoctl("macro keyboard add").exitCode, 0);
    ASSERT_EQ(runViremoctl("keys keyboard set 12 macro:0").exitCode, 0);
    put(folder("keyboard") / "macro.config", "");
    expectRefused("--demo apply keyboard", "macro.config: empty; nothing written");
    // A readable one-entry list goes back before the listing, and the binding must still read
    // macro:0, which shows the refused apply left the profile untouched.
    put(folder("keyboard") / "macro.config", R"({"MacroInfo": [{"MacroName": "m", "Guid": "g"}]})");
    const auto keys = runViremoctl("keys keyboard");
    EXPECT_NE(keys.out.find("macro:0"), std::string::npos) << keys.out;
}

// A missing list while keys use macros would take every binding away: the
// apply refuses, for the keyboard and the mouse alike, and the bindings stay.
TEST_F(DataSafety, AMissingMacroListWhileKeysUseMacrosFailsTheApply) {
    // Both kinds run in one test with no SetUp in between; they do not disturb each other because
    // each kind has its own folder.
    for (const char* kind : {"keyboard", "mouse"}) {
        SCOPED_TRACE(kind);
        const std::string name(kind);
        ASSERT_EQ(runViremoctl("macro " + name + " add").exitCode, 0);
        ASSERT_EQ(runViremoctl("keys " + name + " set 3 macro:0").exitCode, 0);
        // remove returns false without throwing when the file is already gone.
        std::filesystem::remove(folder(kind) / "macro.config");
        expectRefused("--demo apply " + name, "macro.config: missing while keys are bound to macros; nothing written");
        const auto keys = runViremoctl("keys " + name);
        EXPECT_NE(keys.out.find("macro:0"), std::string::npos) << keys.out;
    }
}

TEST_F(DataSafety, BrokenFilesAreNamedKeptAndNothingIsWrittenFromThem) {
    // Run first so that the keyboard folder and its first profile exist for profileFile to find.
    ASSERT_EQ(runViremoctl("profile keyboard list").exitCode, 0);
    const auto keyboard = folder("keyboard");
    const auto profile = profileFile(keyboard);
    struct Case {
        std::filesystem::path file;
        const char* content;
        const char* arguments;
        std::filesystem::path keptAs;  // where the broken content must be afterwards
    };
    // Each case writes broken content to one file and runs one command over it. Only the demo
    // memory case expects the content moved aside to a .bad file instead of left in place.
    const Case cases[] = {
        {keyboard / "g.mac", "", "macro keyboard list", keyboard / "g.mac"},
        {keyboard / "g.mac", "", "--demo apply keyboard", keyboard / "g.mac"},
        {folder("mouse") / "ShootData_0.Shoot", "{", "recoil show 0", folder("mouse") / "ShootData_0.Shoot"},
        {folder("mouse") / "ShootData_0.Shoot", "[]", "--demo recoil apply", folder("mouse") / "ShootData_0.Shoot"},
        {folder("mouse") / "ShootData_0.Shoot", R"({"Events": [{"Type": 99}]})", "--demo recoil apply",
         folder("mouse") / "ShootData_0.Shoot"},
        {keyboard / "g.mac", R"({"Events": [{"Type": 10, "Button": 300}]})", "--demo apply keyboard", keyboard / "g.mac"},
        {profile, "{", "macro keyboard delete 0", profile},  // its bindings could not be renumbered
        {profile, "{", "profile keyboard copy", profile},
        {scratchHome() / "data" / "VIREMO VR-TKL" / "demo" / "keyboard.memory.json", "{",
         "--demo status keyboard", scratchHome() / "data" / "VIREMO VR-TKL" / "demo" / "keyboard.memory.json.bad"},
    };
    // One macro whose Guid names g.mac, with key 12 bound to it, gives apply, macro listing and
    // macro delete a macro binding to work through.
    put(keyboard / "macro.config", R"({"MacroInfo": [{"MacroName": "m", "Guid": "g"}]})");
    ASSERT_EQ(runViremoctl("keys keyboard set 12 macro:0").exitCode, 0);
    for (const Case& c : cases) {
        put(c.file, c.content);
        const auto run = runViremoctl(c.arguments);
        // The output must name the broken file by its full path.
        EXPECT_NE(run.out.find(c.file.string()), std::string::npos) << c.arguments << "\n" << run.out;
        // The broken bytes must be found unchanged where they are kept.
        EXPECT_EQ(text(c.keptAs), c.content) << c.arguments;
        // A file kept in place means the command could not go on, so it must fail; the moved-aside
        // demo memory lets the run continue, so its exit code is not checked.
        if (c.keptAs == c.file) {
            EXPECT_EQ(run.exitCode, 1) << c.arguments;
        }
        // Each touched file gets a small readable JSON object again, so the next case meets only
        // its own broken file.
        put(c.file, R"({"Events": []})");
    }
    // A second broken list does not replace the first one kept.
    put(keyboard / "macro.config", "{first");
    EXPECT_EQ(runViremoctl("macro keyboard add").exitCode, 1);
    put(keyboard / "macro.config", "{second");
    EXPECT_EQ(runViremoctl("macro keyboard add").exitCode, 1);
    // The first broken list keeps the plain .bad name and the second gets .2.bad instead of
    // overwriting it.
    EXPECT_EQ(text(keyboard / "macro.config.bad"), "{first");
    EXPECT_EQ(text(keyboard / "macro.config.2.bad"), "{second");
}

// Files that are replaced when they cannot be read are kept as .bad, and the
// command says which and where, but goes on.
TEST_F(DataSafety, ReplacedFilesAreKeptAndNamed) {
    ASSERT_EQ(runViremoctl("profile keyboard list").exitCode, 0);
    const auto keyboard = folder("keyboard");
    const auto profile = profileFile(keyboard);
    // Headset memory kept by the demo; its oversized case is made by a pad field in the JSON.
    const auto chip = scratchHome() / "data" / "VIREMO VR-TKL" / "demo" / "headset.chip.json";
    struct Case {
        std::filesystem::path file;
        std::string content;
        const char* arguments;
        const char* says;
    };
    // Each case gives a broken file, the command that meets it and a phrase its notice must hold.
    // size_t(5) << 20 is 5242880 'x' bytes, so the chip file is refused for its size before its
    // content is parsed.
    const Case cases[] = {
        {keyboard / "ProfileList.ini", "{broken", "profile keyboard list", "rebuilt with 1 profiles"},
        {keyboard / "KeyPositions.json", "[1, 2]", "--demo read keyboard", "not a JSON object"},
        {profile, R"({"profilename": "profile1", "Device": 5})", "profile keyboard show",
         "\"Device\" is not a list of profile entries"},
        {chip, "{\"playback\": {}, \"pad\": \"" + std::string(size_t(5) << 20, 'x') + "\"}", "--demo headset show",
         "larger than"},
    };
    for (const Case& c : cases) {
        put(c.file, c.content);
        const auto run = runViremoctl(c.arguments);
        // Exit 0, because these files are rebuilt or replaced and the command carries on.
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.file.string()), std::string::npos) << c.arguments << "\n" << run.out;
        // Output is cut to 2000 characters in the failure message so the 5 MiB case cannot flood
        // the log.
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << "\n" << run.out.substr(0, 2000);
        EXPECT_NE(run.out.find("kept as " + c.file.filename().string() + ".bad"), std::string::npos)
            << c.arguments << "\n" << run.out.substr(0, 2000);
        // The .bad copy sits next to the file and holds the original bytes exactly.
        EXPECT_EQ(text(c.file.string() + ".bad"), c.content) << c.arguments;
    }
}

// What a write killed half-way leaves behind (its temporary, a profile file
// the list does not name yet) is cleared at the next start, and said.
TEST_F(DataSafety, WhatAKilledWriteLeftIsClearedAndSaid) {
    ASSERT_EQ(runViremoctl("profile keyboard list").exitCode, 0);
    // The child exits at once and is reaped, so gone is the pid of a process known to be finished,
    // for the temporary below to look abandoned.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const auto keyboard = folder("keyboard");
    // Temporary names follow "ProfileList.ini.tmp<pid>.0"; this one carries the dead child's pid.
    const auto temporary = keyboard / ("ProfileList.ini.tmp" + std::to_string(gone) + ".0");
    // Carries the test process's own pid, which stays alive through the run, so this temporary
    // must be treated as still being written.
    const auto running = keyboard / ("ProfileList.ini.tmp" + std::to_string(::getpid()) + ".0");
    // A profile file whose UUID ProfileList.ini does not list.
    const auto orphan = keyboard / "2024_03_09_14_05_07_042.Json";
    put(temporary, "{half");
    put(running, "{being written");
    put(orphan, R"({"profilename": "lost", "profileUUID": "2024_03_09_14_05_07_042"})");

    const auto run = runViremoctl("profile keyboard list");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("removed " + temporary.string()), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_TRUE(std::filesystem::exists(running)) << "a writer still running keeps its temporary";
    EXPECT_NE(run.out.find(orphan.string() + ": a profile file ProfileList.ini does not name"), std::string::npos)
        << run.out;
    // The orphan is renamed with a .orphan suffix, its content unchanged, and the original name no
    // longer exists.
    EXPECT_EQ(text(orphan.string() + ".orphan"), R"({"profilename": "lost", "profileUUID": "2024_03_09_14_05_07_042"})");
    EXPECT_FALSE(std::filesystem::exists(orphan));
    // A second run prints no "viremoctl:" notice at all; the temporary of the live pid is left in
    // place and not reported again.
    EXPECT_EQ(runViremoctl("profile keyboard list").out.find("viremoctl:"), std::string::npos) << "said once";
}

// A name edited into a file by hand reaches no terminal as a command.
TEST_F(DataSafety, NamesFromFilesPrintWithoutControlCharacters) {
    // The macro name is a JSON-escaped control sequence that begins with ESC and ends with BEL.
    put(folder("mouse") / "macro.config", R"({"MacroInfo": [{"MacroName": "\u001b]52;c;eA==\u0007", "Guid": "g"}]})");
    // An empty event list keeps the macro readable, so it is listed instead of reported as broken.
    put(folder("mouse") / "g.mac", R"({"Events": []})");
    // Creates the MousePad folder and its ProfileList.ini, which is then edited by hand below.
    ASSERT_EQ(runViremoctl("profile pad list").exitCode, 0);
    const auto list = folder("MousePad") / "ProfileList.ini";
    Json::Value profiles = viremo::json::readFile(list);
    // The first profile's name becomes ESC followed by "[2J".
    profiles["profilelist"][0]["profilename"] = "\x1b[2J";
    put(list, viremo::json::styledText(profiles));
    for (const char* arguments : {"macro mouse list", "profile pad list"}) {
        const auto run = runViremoctl(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments << "\n" << run.out;
        // Neither ESC nor BEL may appear anywhere in the output.
        EXPECT_EQ(run.out.find_first_of("\x1b\x07"), std::string::npos) << arguments << "\n" << run.out;
    }
}

// Names edited by hand may hold any bytes; what is printed is UTF-8 all the
// same, and --json output is JSON a strict reader takes.
TEST_F(DataSafety, OutputIsUtf8WhateverBytesTheNamesHold) {
    // \xe9 and \xff are raw bytes that are not valid UTF-8 inside the JSON string.
    put(folder("mouse") / "macro.config", "{\"MacroInfo\": [{\"MacroName\": \"caf\xe9 \xff!\", \"Guid\": \"g\"}]}");
    ASSERT_EQ(runViremoctl("profile pad list").exitCode, 0);
    const auto list = folder("MousePad") / "ProfileList.ini";
    Json::Value profiles = viremo::json::readFile(list);
    // \xc3 opens a two-byte UTF-8 sequence, but "(" is not a continuation byte, so the pair is
    // invalid.
    profiles["profilelist"][0]["profilename"] = "\xc3(";
    put(list, viremo::json::styledText(profiles));
    struct Case {
        const char* arguments;
        const char* name;  // as --json gives it
    };
    for (const Case& c : {Case{"macro mouse list", nullptr}, Case{"--json macro mouse list", "caf\uFFFD \uFFFD!"},
                          Case{"profile pad list", nullptr}, Case{"--json profile pad list", "\uFFFD("}}) {
        const auto run = runViremoctl(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.out;
        // The test takes the round trip through toWide and toUtf8, returning the same bytes, as
        // its proof that the output is valid UTF-8.
        EXPECT_EQ(viremo::text::toUtf8(viremo::text::toWide(run.out)), run.out) << c.arguments;
        if (!c.name) continue;
        const Json::Value document = testing::jsonOf(run);
        // The macro listing is a top-level array, while the profile listing is an object with a
        // "profiles" array.
        const Json::Value& first = document.isArray() ? document[0] : document["profiles"][0];
        EXPECT_EQ(first["name"].asString(), c.name) << run.out;
    }
}

TEST_F(DataSafety, ParallelWritersLoseNothing) {
    const std::string home = scratchHome().string();
    // The background runs get the same data and config homes as the scratch folder, so they share
    // files with runViremoctl.
    std::string script = "export XDG_DATA_HOME='" + home + "/data' XDG_CONFIG_HOME='" + home + "/config'\n";
    script += "for i in $(seq 15); do\n";
    // Each of the 15 rounds starts two profile adds and one macro add in the background, 45
    // processes in all, and a single wait follows them.
    for (const char* add : {"profile keyboard add", "profile keyboard add", "macro keyboard add"})
        script += std::string("  '") + VIREMOCTL + "' " + add + " >/dev/null &\n";
    script += "done\nwait\n";
    put(scratchHome() / "writers.sh", script);
    // The status is that of the script's final wait, not of each writer, so the counts below are
    // what prove no write was lost.
    ASSERT_EQ(std::system(("sh '" + (scratchHome() / "writers.sh").string() + "'").c_str()), 0);
    const Json::Value list = viremo::json::readFile(folder("keyboard") / "ProfileList.ini");
    std::set<std::string> listed;
    // The file name each listed entry should have, the UUID plus ".Json".
    for (const auto& entry : list["profilelist"]) listed.insert(entry["profileUUID"].asString() + ".Json");
    std::set<std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(folder("keyboard")))
        if (item.path().extension() == ".Json") files.insert(item.path().filename().string());
    // 1 + 15 × 2 = 31.
    EXPECT_EQ(list["profilelist"].size(), 31u);  // the first profile and 30 added
    // Every listed profile has its file, and no profile file is left unlisted.
    EXPECT_EQ(listed, files);
    // One macro per round, 15 in all.
    EXPECT_EQ(viremo::json::readFile(folder("keyboard") / "macro.config")["MacroInfo"].size(), 15u);
}

// A gun file that cannot be read becomes the factory pattern, as on the
// mouse's page; the user is told, and the mouse keeps its patterns until
// they apply what they have now seen.
TEST_F(DataSafety, RecoilApplyTellsOfAReplacedGunAndWritesNothingThatRun) {
    const auto gun = folder("mouse") / "ShootData_1.Shoot";
    put(gun, "{");
    // Matches the debug trace marker line followed by bytes "04 xx xx 17", which this test treats
    // as a recoil write to the device.
    const std::regex recoilWrite("命令\n04 [0-9a-f]{2} [0-9a-f]{2} 17");
    const auto first = runViremoctl("--demo --debug recoil apply");
    EXPECT_EQ(first.exitCode, 1) << first.out;
    EXPECT_NE(first.out.find(gun.string() + ": not JSON; kept as ShootData_1.Shoot.bad, replaced by the factory pattern"),
              std::string::npos) << first.out;
    // The run that found the broken file sends no recoil write at all.
    EXPECT_FALSE(std::regex_search(first.out, recoilWrite)) << first.out;
    EXPECT_EQ(text(gun.string() + ".bad"), "{");
    // The gun file now holds exactly the factory file from the source tree.
    EXPECT_EQ(text(gun), text(VIREMO_SOURCE_DIR "/resources/DefaultData/ShootData_1.Shoot"));

    // Now every gun file is readable, so the next apply writes and succeeds.
    const auto second = runViremoctl("--demo --debug recoil apply");
    EXPECT_EQ(second.exitCode, 0) << second.out;
    EXPECT_TRUE(std::regex_search(second.out, recoilWrite)) << second.out;

    // A factory pattern that cannot be copied does not go as an empty one.
    const auto third = folder("mouse") / "ShootData_2.Shoot";
    // Replaced by a dangling symlink, so the file cannot be read, and the factory copy over it is
    // expected to fail too.
    std::filesystem::remove(third);
    std::filesystem::create_symlink(scratchHome() / "nowhere", third);
    const auto refused = runViremoctl("--demo --debug recoil apply");
    EXPECT_EQ(refused.exitCode, 1) << refused.out;
    EXPECT_NE(refused.out.find(third.string() + ": cannot be made from the factory pattern"), std::string::npos)
        << refused.out;
    // The refused run sends no recoil write either.
    EXPECT_FALSE(std::regex_search(refused.out, recoilWrite)) << refused.out;
}

// Each run of the demo keeps the devices' memory; runs at the same time
// each keep what they wrote, whichever ends last.
TEST_F(DataSafety, DemoRunsAtOnceLoseNoWrite) {
    // Four demo writes run at once; three of them touch the mouse and one the keyboard, and each
    // sets a different value.
    const std::string home = scratchHome().string();
    std::string script = "export XDG_DATA_HOME='" + home + "/data' XDG_CONFIG_HOME='" + home + "/config'\n";
    for (const char* write : {"lighting keyboard --mode 3 --color 123456", "rate mouse 250",
                              "lighting mouse --mode 2 --color 00ff40", "dpi mouse --stage 1 --dpi 1300"})
        script += std::string("'") + VIREMOCTL + "' --demo " + write + " >/dev/null &\n";
    script += "wait\n";
    put(scratchHome() / "demo-writers.sh", script);
    ASSERT_EQ(std::system(("sh '" + (scratchHome() / "demo-writers.sh").string() + "'").c_str()), 0);

    // Each value written must still be there, whichever run ended last.
    const Json::Value keyboard = testing::jsonOf(runViremoctl("--demo --json read keyboard"));
    EXPECT_EQ(keyboard["settings"]["mode"], 3);
    EXPECT_EQ(keyboard["settings"]["color"], "123456");
    const Json::Value mouse = testing::jsonOf(runViremoctl("--demo --json read mouse"));
    EXPECT_EQ(mouse["reportRate"], 250);
    EXPECT_EQ(mouse["lighting"]["color"], "00ff40");
    EXPECT_EQ(mouse["stages"][1]["dpi"], 1300);
}

// The macro panel holds 4000 rows; the file may hold more, and show lists
// what the device would play.
TEST_F(DataSafety, MacroShowListsEveryEventOfALongMacro) {
    Json::Value macro;
    // parse returns an optional that is dereferenced here, relying on the literal being valid
    // JSON.
    const auto press = *viremo::json::parse(R"({"Type": 10, "Action": "down", "Button": 4, "Delay": "1"})");
    // 4001 presses, one more than the panel's 4000 rows.
    for (int i = 0; i < 4001; ++i) macro["Events"].append(press);
    put(folder("keyboard") / "macro.config", R"({"MacroInfo": [{"MacroName": "long", "Guid": "g"}]})");
    put(folder("keyboard") / "g.mac", viremo::json::styledText(macro));
    const auto run = runViremoctl("--json macro keyboard show 0");
    EXPECT_EQ(run.exitCode, 0);
    // The JSON array has one entry per event, with no cut at 4000.
    EXPECT_EQ(testing::jsonOf(run).size(), 4001u);
}

// The demo's memory that cannot be kept is said so; a run that wrote nothing
// to a device keeps nothing.
TEST_F(DataSafety, DemoMemoryThatCannotBeKeptIsSaidSo) {
    const auto memory = scratchHome() / "data" / "VIREMO VR-TKL" / "demo" / "keyboard.memory.json";
    std::filesystem::create_directories(memory.parent_path());
    // A dangling symlink stands in place of the keyboard's demo memory.
    std::filesystem::create_symlink(scratchHome() / "nowhere", memory);
    const auto status = runViremoctl("--demo status keyboard");
    EXPECT_EQ(status.exitCode, 0) << status.out;
    // status writes nothing to the device, so it must not report the memory as unwritable.
    EXPECT_EQ(status.out.find("cannot be written"), std::string::npos) << status.out;
    const auto write = runViremoctl("--demo lighting keyboard --mode 2");
    // A run that writes to the device reports the memory path as not writable and leaves the
    // symlink as it is.
    EXPECT_NE(write.out.find(memory.string() + " cannot be written"), std::string::npos) << write.out;
    EXPECT_TRUE(std::filesystem::is_symlink(memory));
}

TEST_F(DataSafety, OversizeAndSpecialFilesAreRefusedWithoutReading) {
    const auto sparse = scratchHome() / "huge.Json";
    // The file starts as "{", then resize_file grows it to 1 << 30 = 1073741824 bytes, sparse on
    // most file systems, so only a size check done before reading refuses it quickly.
    put(sparse, "{");
    std::filesystem::resize_file(sparse, std::uintmax_t{1} << 30);
    expectRefused("profile keyboard import '" + sparse.string() + "'", "larger than");
    // /dev/zero is a character device whose reading never ends, so it must be refused as not a
    // regular file before any read.
    expectRefused("profile keyboard import /dev/zero", "/dev/zero: not a regular file");
    expectRefused("macro keyboard import /dev/zero", "/dev/zero: not a regular file");
    // The huge file lies outside the data folder, which SetUp does not clear, so it is removed
    // here.
    std::filesystem::remove(sparse);
}

TEST_F(DataSafety, ArgumentsNamesAndHomesAreCheckedStrictly) {
    // A leading sign or space, which lenient number parsers accept, must be refused; the single
    // quotes pass " 0ff00" with its space through the shell.
    for (const char* colour : {"-0ff00", "' 0ff00'", "+0ff00"})
        expectRefused(std::string("--demo lighting keyboard --color ") + colour, "--color takes RRGGBB");
    // The stem of " .Json" is a single space, which cannot serve as a profile name.
    put(scratchHome() / " .Json", R"({"profilename": "a", "profileUUID": "b"})");
    expectRefused("profile keyboard import '" + (scratchHome() / " .Json").string() + "'", "the name would come from the file name of");

    ASSERT_EQ(runViremoctl("macro keyboard add").exitCode, 0);
    // "--" ends the options, so "-h" is taken as the new name and not as a help request.
    const auto rename = runViremoctl("macro keyboard rename 0 -- -h");
    EXPECT_EQ(rename.exitCode, 0) << rename.out;
    EXPECT_NE(rename.out.find("renamed macro 0: -h"), std::string::npos) << rename.out;
    // A binding given as a bare code, with no prefix such as "macro:", is accepted.
    EXPECT_EQ(runViremoctl("keys keyboard set 7 200029").exitCode, 0);
}

TEST_F(DataSafety, DeletingAMacroByNameDeletesThatOne) {
    // The entries have no Guid; deleting by name must pick the second entry, not read "second" as
    // an index.
    put(folder("keyboard") / "macro.config", R"({"MacroInfo": [{"MacroName": "first"}, {"MacroName": "second"}]})");
    const auto run = runViremoctl("macro keyboard delete second");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const Json::Value list = viremo::json::readFile(folder("keyboard") / "macro.config");
    // ASSERT so that [0] is read only when exactly one entry is left.
    ASSERT_EQ(list["MacroInfo"].size(), 1u);
    EXPECT_EQ(list["MacroInfo"][0]["MacroName"], "first");
}

}  // namespace
}  // namespace viremoctl
