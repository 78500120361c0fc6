// The main window's input hook: key capture through message 1054, and the
// capture and a recording ended when the device shown loses its link.
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "macros/macro_recording.h"
#include "ui/main_window/program_messages.h"

namespace viremo::app::testing {
namespace {

TEST_F(MainWindowTest, Message1054InstallsAndRemovesKeyCapture) {
    // wParam 1 asks for the hook; the window is expected as its receiver, capturing one key at a
    // time.
    toolkit::Message install{ui::kMsgInputHook, 1, 0};
    window->HandleMessage(install);
    EXPECT_TRUE(window->InputHook().IsInstalled());
    EXPECT_EQ(window->InputHook().Mode(), capture_mode::kSingleKey);
    EXPECT_EQ(window->InputHook().Receiver(), window.get());

    // The same message with wParam 0 takes the hook away again.
    toolkit::Message remove{ui::kMsgInputHook, 0, 0};
    window->HandleMessage(remove);
    EXPECT_FALSE(window->InputHook().IsInstalled());
}

TEST_F(MainWindowTest, ALostLinkEndsTheRecordingOfTheDeviceShown) {
    ASSERT_TRUE(window->SelectKind(devices::kKindMouse));
    macros::MacroEventList events;
    // The recording works through the window's own input hook, so anything the window does to the
    // hook when a link drops reaches this recording too.
    macros::MacroRecording recording(events, window->InputHook());
    int ended = 0;
    recording.onEnded = [&] { ++ended; };
    ASSERT_EQ(recording.Start({macros::TimingMode::Measured, capture_mode::kMacroAppend}, true),
              macros::RecordingStart::Started);

    // wParam names the device by its tab index and lParam 0 marks the link as lost, here for the
    // mouse page that is shown.
    toolkit::Message lost{ui::kMsgLinkState, static_cast<std::uintptr_t>(TabIndexOfKind(devices::kKindMouse)), 0};
    window->HandleMessage(lost);
    // onEnded must fire exactly once: the recording ends, and its hook is gone with it.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(recording.IsRecording());
    EXPECT_FALSE(window->InputHook().IsInstalled());
}

}  // namespace
}  // namespace viremo::app::testing
