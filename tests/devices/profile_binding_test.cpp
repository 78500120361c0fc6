// The profile binding of a driver: which file its profile list selects, the
// name it keeps, loading and saving that file, and the mode list of the
// device's kind.
#include "devices/profile_binding.h"

#include <gtest/gtest.h>

#include "data_folder_fixture.h"
#include "devices/device_tables.h"
#include "devices/vendrake_usb_device.h"
#include "hid/emulated_bus.h"
#include "profiles/profile_store.h"

namespace viremo::devices::testing {
namespace {

class ProfileBindingTest : public DataFolderTest {
protected:
    ProfileBindingTest() : DataFolderTest("bound") {}

    void SetUp() override {
        DataFolderTest::SetUp();
        factoryProfile["LightInfo"]["SelectItem"] = 2;
        writeFactoryProfile();
        InterfaceRecord identity;
        identity.modelId = kModelWiredMouse;
        device.SetIdentity(identity);
        device.SetKindName("bound");
        device.SetLightingPresetName("presets");
    }

    profiles::ProfileStore store() const {
        return profiles::ProfileStore(deviceFolder(), device.DefaultProfilePath(), kModelWiredMouse);
    }

    hid::EmulatedBus bus;
    CVendrakeUSBDevice device{bus};
    profiles::CBasicProfiledata profile;
    ProfileBinding binding{device, profile, {}};
};

// The first binding makes the list with a profile from the factory one; a
// second profile, selected and renamed, is the one bound next. What is saved
// goes to that file alone.
TEST_F(ProfileBindingTest, LoadsAndSavesTheProfileTheListSelects) {
    ASSERT_TRUE(binding.LoadSelected());
    const std::filesystem::path first = profile.GetProfilePath();
    EXPECT_EQ(first.parent_path(), deviceFolder());
    EXPECT_EQ(profile.GetLightConfigPath(), deviceFolder() / "presets.config");
    EXPECT_EQ(profile.GetDefaultDataPath(), device.DefaultProfilePath());

    profiles::ProfileStore list = store();
    ASSERT_EQ(list.LoadProfileList(), profiles::ProfileResult::Done);
    ASSERT_EQ(list.AddProfile(), profiles::ProfileResult::Done);
    ASSERT_EQ(list.SelectProfile(1), profiles::ProfileResult::Done);
    ASSERT_EQ(list.RenameProfile("game"), profiles::ProfileResult::Done);

    profiles::CBasicProfiledata other;
    ProfileBinding second(device, other, {});
    ASSERT_TRUE(second.LoadSelected());
    EXPECT_EQ(second.Name(), "game");
    EXPECT_EQ(other.GetProfilePath(), list.CurrentProfileFile());
    EXPECT_EQ(other.GetLightInfo().mode, 2);

    other.SetLightInfo(profiles::LightRecord{.mode = 5});
    second.Save();
    profiles::CBasicProfiledata reread;
    reread.LoadProfile(list.CurrentProfileFile());
    EXPECT_EQ(reread.GetLightInfo().mode, 5);
    reread.LoadProfile(first);
    EXPECT_EQ(reread.GetLightInfo().mode, 2);
}

// A device that binds again keeps the profile it has loaded while the list
// selects another, until the user switches.
TEST_F(ProfileBindingTest, BindingAgainKeepsTheLoadedProfile) {
    profiles::ProfileStore list = store();
    ASSERT_EQ(list.LoadProfileList(), profiles::ProfileResult::Done);
    ASSERT_EQ(list.AddProfile(), profiles::ProfileResult::Done);
    ASSERT_EQ(list.SelectProfile(1), profiles::ProfileResult::Done);
    ASSERT_TRUE(binding.LoadSelected());
    const std::filesystem::path loaded = profile.GetProfilePath();
    const std::string name = binding.Name();

    ASSERT_EQ(list.SelectProfile(0), profiles::ProfileResult::Done);
    binding.Bind();
    EXPECT_EQ(profile.GetProfilePath(), loaded);
    EXPECT_EQ(binding.Name(), name);
}

// A list that cannot be read binds no file: nothing is loaded.
TEST_F(ProfileBindingTest, AnUnreadableListLoadsNothing) {
    std::filesystem::create_directories(deviceFolder() / profiles::ProfileStore::kListFileName);
    EXPECT_FALSE(binding.LoadSelected());
    EXPECT_TRUE(profile.GetProfilePath().empty());
    EXPECT_EQ(binding.Name(), "");
}

// The mode list is the kind code's, read once; a new kind starts at the
// profile's first entry and reads its own modes.
TEST_F(ProfileBindingTest, AChangeOfKindReadsThatKindsModes) {
    putFactory("default_light.json", R"({"DefaultLightName": [
        [{"LightName": "zero", "visible": 1, "value": 1}],
        [{"LightName": "one", "visible": 1, "value": 2}]]})");
    device.SetKindCode(0);
    EXPECT_EQ(binding.Modes().modes.at(0).name, "zero");
    device.SetKindCode(1);
    EXPECT_EQ(binding.Modes().modes.at(0).name, "zero");
    profile.SetProfileIndex(3);

    binding.KindChanged();
    EXPECT_EQ(binding.Modes().modes.at(0).name, "one");
    EXPECT_EQ(profile.GetProfileIndex(), 0);
}

}  // namespace
}  // namespace viremo::devices::testing
