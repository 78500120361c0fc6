/*
 * Tests the helpers that read and write the date of the last update check in a small JSON file,
 * with a fake clock set to local noon of a fixed day. Dates are written as year-month-day without
 * padding. A missing, mistyped or unparsable file yields the clock's day, and an unparsable one is
 * first kept beside it under a .bad suffix.
 */
#include "update/update_time.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/atomic_file.h"
#include "platform/json_file.h"
#include "support/scratch_folder.h"

namespace viremo::update {
namespace {

Clock::Wall localNoon(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    // Noon with tm_isdst at -1 lets mktime choose daylight saving itself, and an hour's shift
    // either way stays inside the same day.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

class UpdateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.setWall(localNoon(2024, 3, 9));
    }

    const viremo::testing::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
    std::filesystem::path file = folder / "updatetime.config";
    FakeClock clock;
};

TEST_F(UpdateTimeTest, DatesHaveNoLeadingZeros) {
    EXPECT_EQ(dateText(localNoon(2024, 3, 9)), "2024-3-9");
    EXPECT_EQ(dateText(localNoon(2025, 12, 31)), "2025-12-31");
}

TEST_F(UpdateTimeTest, AMissingDateBecomesTodayAndIsStored) {
    EXPECT_EQ(lastCheckDate(file, clock), "2024-3-9");
    EXPECT_EQ(json::readFile(file)["updatelasttime"]["value"].asString(), "2024-3-9");
}

TEST_F(UpdateTimeTest, AStoredDateIsKept) {
    ASSERT_TRUE(writeLastCheckDate(file, "2023-12-1"));
    EXPECT_EQ(json::readFile(file)["updatelasttime"]["value"].asString(), "2023-12-1");
    EXPECT_EQ(lastCheckDate(file, clock), "2023-12-1");
}

TEST_F(UpdateTimeTest, ABrokenOrMistypedFileIsReplaced) {
    // The value is a number, not a text, so it is treated like a missing date.
    writeFileAtomically(file, R"({"updatelasttime": {"value": 20231201}})");
    EXPECT_EQ(lastCheckDate(file, clock), "2024-3-9");
    writeFileAtomically(file, "{\"updatelasttime\": ");
    EXPECT_EQ(lastCheckDate(file, clock), "2024-3-9");
    EXPECT_EQ(readWholeFile(folder / "updatetime.config.bad"), "{\"updatelasttime\": ");
    EXPECT_EQ(json::readFile(file)["updatelasttime"]["value"].asString(), "2024-3-9");
}

// The date written after a check does not replace a broken file unkept, nor
// write through what is no regular file.
TEST_F(UpdateTimeTest, TheDateAfterACheckKeepsABrokenFileAndNoFifoIsWritten) {
    writeFileAtomically(file, "{\"updatelasttime\": ");
    ASSERT_TRUE(writeLastCheckDate(file, "2024-3-10"));
    EXPECT_EQ(readWholeFile(folder / "updatetime.config.bad"), "{\"updatelasttime\": ");
    EXPECT_EQ(lastCheckDate(file, clock), "2024-3-10");

    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Writing fails instead of going through the fifo, and reading afterwards falls back to the
    // clock's day.
    EXPECT_FALSE(writeLastCheckDate(file, "2024-3-11"));
    EXPECT_EQ(lastCheckDate(file, clock), "2024-3-9");
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(file)));
    // The fifo stays in place and is not moved aside as a further backup.
    EXPECT_FALSE(std::filesystem::exists(folder / "updatetime.config.2.bad"));
}

}  // namespace
}  // namespace viremo::update
