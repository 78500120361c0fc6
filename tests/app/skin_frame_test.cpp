// The skin frame over the main window: stock images and colours, the
// default, the user's picture, one frame at a time, and "main.ini".
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "toolkit/paint_manager.h"
#include "ui/skin/skin_change.h"
#include "ui/windows/skin_frame.h"

namespace viremo::app::testing {
namespace {

// The file chooser stub checks that an open dialog with the filters *.png and *.* is asked for and
// returns `picture`; the message presenter records each text id and answers 1. root is the control
// whose background the frame changes.
class SkinFrameTest : public PrivateDataTest {
protected:
    void SetUp() override {
        PrivateDataTest::SetUp();
        window->SetFileChooser([this](const ui::CMainWnd::FileRequest& request) {
            EXPECT_FALSE(request.save);
            std::vector<std::string> patterns;
            for (const auto& filter : request.filters) patterns.push_back(filter.pattern);
            EXPECT_EQ(patterns, (std::vector<std::string>{"*.png", "*.*"}));
            return picture;
        });
        window->SetMessagePresenter([this](std::string_view textId, ui::MessageButtons) {
            messages.emplace_back(textId);
            return 1;
        });
        root = window->GetPaintManager().FindControl("root");
        ASSERT_TRUE(root);
    }

    // Opens the frame and clicks the first of its controls with that name.
    void Choose(std::string_view name) {
        // The frame is opened only when none is shown, because a second click on skinbtn returns
        // the frame already open.
        if (!window->SkinFrame()) window->GetPaintManager().SendNotify(window->GetPaintManager().FindControl("skinbtn"), "click");
        toolkit::CWindowWnd* frame = window->SkinFrame();
        ASSERT_TRUE(frame);
        toolkit::CControlUI* control = frame->GetPaintManager().FindControl(name);
        ASSERT_TRUE(control) << name;
        frame->GetPaintManager().SendNotify(control, "click");
    }

    std::string SkinChoice() {
        // "(none)" stands for a main.ini that cannot be read, that is, no choice recorded.
        return readWholeFile(folders::applicationData() / "main.ini").value_or("(none)");
    }

    toolkit::CControlUI* root = nullptr;
    std::string picture;
    std::vector<std::string> messages;
};

TEST_F(SkinFrameTest, StockImageThenColourThenDefault) {
    Choose("skin_image_btn");
    EXPECT_EQ(root->GetBkImage(), "image/skins/dusk.svg");
    EXPECT_EQ(root->GetBkColor(), 0u);
    // A stock image is recorded with FLAGS=1 and its path.
    EXPECT_EQ(SkinChoice(), "[SKINIMAGE]\nFLAGS=1\nIMAGE=image/skins/dusk.svg\n");

    Choose("skin_color");
    Choose("skin_color_btn");
    // A colour clears the image, and main.ini keeps the image chosen before.
    EXPECT_EQ(root->GetBkColor(), 0xFF111318u);
    EXPECT_EQ(root->GetBkImage(), "");
    EXPECT_EQ(SkinChoice(), "[SKINIMAGE]\nFLAGS=1\nIMAGE=image/skins/dusk.svg\n") << "colours are not recorded";

    Choose("skin_reset");
    // Reset brings back the default background and records it with FLAGS=0.
    EXPECT_EQ(root->GetBkImage(), "image/controls/background.svg");
    EXPECT_EQ(SkinChoice(), "[SKINIMAGE]\nFLAGS=0\nIMAGE=image/controls/background.svg\n");
}

TEST_F(SkinFrameTest, UsersPictureIsTakenAsAFileNameOnly) {
    picture = "/home/someone/Pictures/desk.png";
    Choose("skin_Custom");
    EXPECT_EQ(root->GetBkImage(), picture);

    // Cancelled, or a name the image syntax would read as attributes; the
    // second is refused with a word to the user.
    for (const char* refused : {"", "file='/etc/x.png' corner='9,9,9,9'"}) {
        // The empty name acts as a cancelled dialog and leaves the background as it was.
        picture = refused;
        Choose("skin_Custom");
        EXPECT_EQ(root->GetBkImage(), "/home/someone/Pictures/desk.png") << refused;
    }
    EXPECT_EQ(messages, std::vector<std::string>{"message_skin_image_refused_text"});
    // A quote and a space in the file name are accepted as they stand.
    picture = "/home/someone/it's mine.png";
    Choose("skin_Custom");
    EXPECT_EQ(root->GetBkImage(), picture);
    EXPECT_EQ(SkinChoice(), "(none)") << "the user's picture is not recorded";
}

TEST_F(SkinFrameTest, OneFrameAtATime) {
    auto& pm = window->GetPaintManager();
    pm.SendNotify(pm.FindControl("skinbtn"), "click");
    toolkit::CWindowWnd* first = window->SkinFrame();
    ASSERT_TRUE(first);
    pm.SendNotify(pm.FindControl("skinbtn"), "click");
    EXPECT_EQ(window->SkinFrame(), first);
    first->Close(0);
    // The frame pointer is cleared only once the close has gone through the event loop.
    ASSERT_TRUE(RunUntil([&] { return window->SkinFrame() == nullptr; }));
}

// Receivers are told in the order they registered.
TEST(SkinChangeObserverTest, TellsReceiversInOrder) {
    struct Receiver : ui::ISkinChangeReceiver {
        Receiver(std::vector<int>& calls, int id) : calls(calls), id(id) {}
        int OnPublish(const ui::SkinChangedParam&) override { return calls.push_back(id), 1; }
        std::vector<int>& calls;
        int id;
    };
    std::vector<int> calls;
    Receiver a(calls, 1), b(calls, 2);
    ui::CSkinChangeObserver observer;
    observer.AttachReceiver(&a);
    observer.AttachReceiver(&b);
    // A null receiver is accepted and Publish still tells the others; after DetachReceiver only b
    // is told, giving 1, 2, 2.
    observer.AttachReceiver(nullptr);
    observer.Publish({});
    observer.DetachReceiver(&a);
    observer.Publish({});
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

}  // namespace
}  // namespace viremo::app::testing
