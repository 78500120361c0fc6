/*
 * Tests a settings store kept as one JSON file. Values set through setInteger or setText reach the
 * disk, as a second store over the same path reads them back. Members of the wrong JSON type read
 * as absent. A file that cannot be parsed, or is larger than kResourceFileCap, is copied aside as
 * "settings.json.bad" before a write replaces it. A FIFO or a symbolic link in the file's place
 * makes a write fail and is left where it is.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "support/scratch_folder.h"

namespace viremo {
namespace {

// Each test gets a fresh scratch folder; folder is declared after scratch, so scratch is built
// before folder reads its path.
class SettingsStoreTest : public ::testing::Test {
protected:
    const viremo::testing::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
};

TEST_F(SettingsStoreTest, WriteCreatesTheFileAndKeepsOtherMembers) {
    SettingsStore store(folder / "settings.json");
    EXPECT_FALSE(store.exists());
    // With no file yet, every read gives nullopt rather than a default value.
    EXPECT_EQ(store.integer("LANGUAGE"), std::nullopt);

    ASSERT_TRUE(store.setText("UpdateServiceUrl", "https://example.invalid/"));
    ASSERT_TRUE(store.setInteger("LANGUAGE", 1033));
    // A second write to the same key replaces the first value, so 2052 and not 1033 is expected
    // below.
    ASSERT_TRUE(store.setInteger("LANGUAGE", 2052));

    // A new store over the same path can only know these values from the file, so this checks what
    // was written to disk, not what the first store holds.
    SettingsStore again(folder / "settings.json");
    EXPECT_TRUE(again.exists());
    EXPECT_EQ(again.integer("LANGUAGE"), 2052);
    EXPECT_EQ(again.text("UpdateServiceUrl"), "https://example.invalid/");
}

TEST_F(SettingsStoreTest, MembersOfTheWrongTypeReadAsAbsent) {
    ASSERT_TRUE(writeFileAtomically(folder / "settings.json",
                                    R"({"LANGUAGE": "2052", "UpdateServiceUrl": 7, "Big": 1e30})"));
    SettingsStore store(folder / "settings.json");
    EXPECT_EQ(store.integer("LANGUAGE"), std::nullopt);
    EXPECT_EQ(store.text("UpdateServiceUrl"), std::nullopt);
    // 1e30 is a number, but it is far outside the int range, so it reads as absent rather than
    // clipped.
    EXPECT_EQ(store.integer("Big"), std::nullopt);
}

TEST_F(SettingsStoreTest, BrokenFileIsKeptAsBadAndReplacedOnWrite) {
    // A document cut off after 100000 opening brackets, nested far deeper than any real settings
    // file.
    const std::string tooDeep = "{\"LANGUAGE\": " + std::string(100000, '[');
    for (const std::string& broken : {std::string("{\"LANGUAGE\": 20"), std::string("[1, 2]"), std::string(), tooDeep}) {
        SCOPED_TRACE(broken.substr(0, 20));
        std::filesystem::remove(folder / "settings.json.bad");  // a later .bad would be numbered
        ASSERT_TRUE(writeFileAtomically(folder / "settings.json", broken));
        SettingsStore store(folder / "settings.json");
        EXPECT_EQ(store.integer("LANGUAGE"), std::nullopt);
        // The copy set aside holds the broken bytes exactly as they were, including the empty
        // text.
        EXPECT_EQ(readWholeFile(folder / "settings.json.bad"), broken);

        ASSERT_TRUE(store.setInteger("LANGUAGE", 1033));
        EXPECT_EQ(store.integer("LANGUAGE"), 1033);
    }
}

// A file too large to read is kept like one that cannot be parsed; what is
// no regular file is neither moved nor written through.
TEST_F(SettingsStoreTest, NothingIsReplacedWithoutAKeptCopyOrWrittenThroughALink) {
    const auto file = folder / "settings.json";
    ASSERT_TRUE(writeFileAtomically(file, ""));
    // One byte over the cap, filled with zero bytes, so the file is rejected for its size before
    // its content matters.
    std::filesystem::resize_file(file, kResourceFileCap + 1);
    SettingsStore store(file);
    ASSERT_TRUE(store.setInteger("LANGUAGE", 1033));
    std::error_code error;
    EXPECT_EQ(std::filesystem::file_size(folder / "settings.json.bad", error), kResourceFileCap + 1);
    EXPECT_EQ(store.integer("LANGUAGE"), 1033);

    std::filesystem::remove(file);
    // A FIFO in the file's place: the write returns false and the FIFO stays.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_FALSE(store.setInteger("LANGUAGE", 2052));
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(file)));
    std::filesystem::remove(file);
    std::filesystem::create_symlink("/dev/null", file);
    EXPECT_FALSE(store.setInteger("LANGUAGE", 2052));
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    // No numbered copy appears, so the link was not moved aside as a bad file.
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.json.2.bad"));
}

}  // namespace
}  // namespace viremo
