#include "platform/session_autostart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "support/scratch_folder.h"

namespace viremo {
namespace {

class SessionAutostartTest : public ::testing::Test {
protected:
    void Write(const std::string& text) {
        std::filesystem::create_directories(entry.parent_path());
        std::ofstream(entry) << text;
    }

    const viremo::testing::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
    const std::filesystem::path entry = folder / "autostart" / autostart::kEntryName;
};

// On creates the autostart folder and an entry the desktop accepts; off
// removes it, and a file deleted by hand reads as off.
TEST_F(SessionAutostartTest, OnWritesAValidEntryOffRemovesIt) {
    EXPECT_FALSE(autostart::isOn(entry));
    ASSERT_TRUE(autostart::turn(true, entry));
    EXPECT_TRUE(autostart::isOn(entry));
    EXPECT_NE(autostart::entryText().find("\nExec=viremo --hidden\n"), std::string::npos);
    if (std::system("command -v desktop-file-validate >/dev/null") == 0)
        EXPECT_EQ(std::system(("desktop-file-validate '" + entry.string() + "'").c_str()), 0);
    else
        ADD_FAILURE() << "desktop-file-validate is missing (package desktop-file-utils)";

    ASSERT_TRUE(autostart::turn(false, entry));
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_TRUE(autostart::turn(false, entry));  // already off

    ASSERT_TRUE(autostart::turn(true, entry));
    std::filesystem::remove(entry);
    EXPECT_FALSE(autostart::isOn(entry));
}

// An entry the desktop's own settings turned off counts as off, in its main
// group only.
TEST_F(SessionAutostartTest, AnEntryThatTurnsItselfOffIsOff) {
    const std::pair<const char*, bool> cases[] = {
        {"[Desktop Entry]\nExec=viremo --hidden\n", true},
        {"[Desktop Entry]\nExec=viremo --hidden\nHidden=true\n", false},
        {"[Desktop Entry]\nHidden = true\r\n", false},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nHidden=false\nX-GNOME-Autostart-enabled=true\n", true},
        {"[Desktop Entry]\nExec=viremo\n[Desktop Action x]\nHidden=true\n", true},
    };
    for (const auto& [text, on] : cases) {
        Write(text);
        EXPECT_EQ(autostart::isOn(entry), on) << text;
    }
}

// Something other than a file in the entry's place is neither read nor
// replaced; a link is the user's and is replaced by the program's file
// without writing through it.
TEST_F(SessionAutostartTest, OnlyAFileOrALinkIsReplaced) {
    std::filesystem::create_directories(entry);
    EXPECT_FALSE(autostart::isOn(entry));
    EXPECT_FALSE(autostart::turn(true, entry));
    EXPECT_FALSE(autostart::turn(false, entry));
    EXPECT_TRUE(std::filesystem::is_directory(entry));
    std::filesystem::remove(entry);

    const auto target = folder / "elsewhere.desktop";
    std::ofstream(target) << "[Desktop Entry]\nHidden=true\n";
    std::filesystem::create_symlink(target, entry);
    EXPECT_FALSE(autostart::isOn(entry));
    ASSERT_TRUE(autostart::turn(true, entry));
    EXPECT_FALSE(std::filesystem::is_symlink(entry));
    EXPECT_TRUE(autostart::isOn(entry));
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "[Desktop Entry]\nHidden=true\n");
}

}  // namespace
}  // namespace viremo
