/*
 * Checks the Qt host: a toolkit window shown in a CHostWidget, driven by Qt events and helper
 * clicks. InputTest shows input.xml with a NotifyRecorder, and most tests compare recorder.lines
 * with the expected notifications. Tests wait on conditions with RunUntil where Qt work completes
 * later. They cover the native QLineEdit overlay, popup drop-downs, caption dragging, window
 * operations, tool tips, posting and sending from other threads, timers and how dirty areas are
 * merged for painting.
 */
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <thread>

#include "qt_test_support.h"
#include "toolkit/combo.h"
#include "toolkit/dirty_areas.h"
#include "toolkit/edit.h"

namespace viremo::toolkit::qt::testing {
namespace {

class InputTest : public QtHostTest {
protected:
    void SetUp() override {
        QtHostTest::SetUp();
        widget = ShowLayout(window, "input.xml", &recorder);
        ASSERT_TRUE(widget);
        recorder.lines.clear();  // "windowinit", "windowsize"
    }

    CControlUI* Find(const char* name) { return window.GetPaintManager().FindControl(name); }
    QLineEdit* LineEdit() { return widget->Overlay()->LineEdit(); }

    CWindowWnd window;
    NotifyRecorder recorder;
    CHostWidget* widget = nullptr;
};

TEST_F(InputTest, ClickThroughTheHostReachesTheToolkit) {
    EXPECT_EQ(window.GetPaintManager().GetClientSize(), (Size{300, 100}));
    Click(window, *Find("ok"));
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"setfocus:ok", "click:ok"}));
}

TEST_F(InputTest, NativeEditTypesFilteredTextAndReportsKillFocus) {
    auto* edit = static_cast<CEditUI*>(Find("number"));
    Click(window, *edit);
    ASSERT_TRUE(LineEdit()->isVisible());
    // The native line edit starts one pixel right of the edit's left edge, inside its border.
    EXPECT_EQ(LineEdit()->geometry().left(), edit->GetPos().left + 1);  // inside the border

    recorder.lines.clear();
    TypeText(LineEdit(), "12a345");  // letters refused, at most four characters
    EXPECT_EQ(edit->GetText(), "1234");
    EXPECT_EQ(LineEdit()->text(), "1234");
    // Only the four accepted characters each change the text, giving four events; 'a' and the
    // fifth digit add none.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>(4, "textchanged:number")));

    recorder.lines.clear();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(LineEdit(), &enter);  // applies the value as leaving does
    // Return hides the native edit. The recorded lines show the return and the edit's killfocus
    // before ok takes the focus.
    EXPECT_FALSE(LineEdit()->isVisible());
    Click(window, *Find("ok"));
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"return:number", "killfocus:number", "setfocus:ok", "click:ok"}));
}

TEST_F(InputTest, NativeEditFollowsTheProgramsTextAndTheLayout) {
    auto* edit = static_cast<CEditUI*>(Find("number"));
    Click(window, *edit);
    ASSERT_TRUE(LineEdit()->isVisible());
    edit->SetText("42");
    // Widening the window leaves the row's fixed widths, so the edit does not move.
    widget->resize(400, 100);  // the row keeps its widths; the edit stays put
    edit->SetFixedWidth(120);
    // The program's text reaches the native edit, and the new width of 120 less one border pixel
    // on each side gives 118.
    ASSERT_TRUE(RunUntil([&] { return LineEdit()->text() == "42" && LineEdit()->width() == 118; }));
    EXPECT_EQ(LineEdit()->geometry().left(), edit->GetPos().left + 1);
}

TEST_F(InputTest, ComboDropDownIsAPopupWhoseRowSelects) {
    auto* combo = static_cast<CComboUI*>(Find("choice"));
    Click(window, *combo);
    // The popup's widget is deleted once the drop-down ends.
    QPointer<CHostWidget> popup;
    ASSERT_TRUE(RunUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* host = dynamic_cast<CHostWidget*>(w);
            if (host && host->Kind() == WindowKind::Popup && host->isVisible()) popup = host;
        }
        return popup != nullptr;
    }));
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::Popup));
    const QPoint below = widget->mapToGlobal(QPoint(combo->GetPos().left, combo->GetPos().bottom));
    // The popup opens at the combo's bottom-left corner, mapped to screen coordinates.
    EXPECT_EQ(popup->geometry().topLeft(), below);

    recorder.lines.clear();
    // One frame pixel and one 20-pixel row are skipped, landing 10 pixels into row 1.
    Click(popup, QPoint(10, 1 + 20 + 10));  // the second row
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"itemselect:choice"}));
    EXPECT_TRUE(RunUntil([&] { return (!popup || !popup->isVisible()) && combo->GetDropWindow() == nullptr; }));

    // Opened again and closed by a click elsewhere (Qt closes the popup):
    // nothing is selected.
    Click(window, *combo);
    popup = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* host = dynamic_cast<CHostWidget*>(w);
            if (host && host->Kind() == WindowKind::Popup && host->isVisible()) popup = host;
        }
        return popup != nullptr;
    }));
    recorder.lines.clear();
    Click(popup, QPoint(-20, -20));  // Qt gives the open popup the press outside it
    EXPECT_TRUE(RunUntil([&] { return (!popup || !popup->isVisible()) && combo->GetDropWindow() == nullptr; }));
    // Closing by a press outside keeps the earlier selection and records nothing.
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(InputTest, CaptionBandDragsTheWindowButNotFromItsButtons) {
    const QPoint start = widget->pos();
    SendMouse(widget, QEvent::MouseButtonPress, QPoint(50, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 30), QPointF(widget->mapToGlobal(QPoint(80, 30))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    SendMouse(widget, QEvent::MouseButtonRelease, QPoint(80, 30));
    // The drag from (50, 10) to (80, 30) moves the window by (30, 20), and the caption band sends
    // no notification.
    EXPECT_EQ(widget->pos(), start + QPoint(30, 20));
    EXPECT_TRUE(recorder.lines.empty());

    Click(window, *Find("close"));
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"setfocus:close", "click:close"}));
}

TEST_F(InputTest, QtOnlyWindowOperations) {
    CQtWindowHost* host = QtHostOf(window);
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->SetIcon("icon.svg"));  // relative to the skin folder
    EXPECT_FALSE(widget->windowIcon().isNull());
    EXPECT_FALSE(host->SetIcon("missing.png"));

    host->Maximize();
    EXPECT_TRUE(host->IsMaximized());
    host->Minimize();
    EXPECT_TRUE(host->IsMinimized());
    host->Restore();
    EXPECT_FALSE(host->IsMinimized());
    EXPECT_FALSE(host->IsMaximized());

    window.SetBounds({10, 20, 310, 120});
    EXPECT_EQ(host->GetBounds(), (Rect{10, 20, 310, 120}));
    CWindowWnd child;
    ASSERT_TRUE(child.Create({WindowKind::Normal, &window, "child", {0, 0, 100, 40}}));
    QtHostOf(child)->CenterOverOwner();
    // The owner is 300 by 100 at (10, 20), so the 100 by 40 child centres at 10 + 100 = 110 and 20
    // + 30 = 50.
    EXPECT_EQ(QtHostOf(child)->GetBounds(), (Rect{110, 50, 210, 90}));
}

// Records the states kMsgSize reports.
class StateWindow : public CWindowWnd {
public:
    std::intptr_t HandleMessage(Message& msg) override {
        // Only the state is recorded; every message still goes on to the base window.
        if (msg.id == kMsgSize) states.push_back(msg.wParam);
        return CWindowWnd::HandleMessage(msg);
    }
    std::vector<std::uintptr_t> states;
};

TEST_F(InputTest, AWindowIsToldWhenItIsMaximisedAndRestored) {
    StateWindow state;
    ASSERT_TRUE(state.Create({WindowKind::Normal, nullptr, "state", {0, 0, 100, 40}}));
    state.ShowWindow();
    QtHostOf(state)->Maximize();
    // The state arrives while events are processed, not inside Maximize, hence the wait.
    ASSERT_TRUE(RunUntil([&] { return !state.states.empty(); }));
    EXPECT_EQ(state.states.back(), kSizeMaximized);
    QtHostOf(state)->Restore();
    ASSERT_TRUE(RunUntil([&] { return state.states.back() == kSizeRestored; }));
}

TEST_F(InputTest, HoveringAControlShowsItsToolTip) {
    const Rect& close = Find("close")->GetPos();
    const QPoint over(close.left + 5, close.top + 5);
    QHelpEvent help(QEvent::ToolTip, over, widget->mapToGlobal(over));
    QApplication::sendEvent(widget, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Close");
    // The tip is hidden so that it does not stay up into the next test.
    QToolTip::hideText();
}

TEST_F(InputTest, WorkPostedFromAnotherThreadRunsOnTheUiThread) {
    const std::thread::id uiThread = std::this_thread::get_id();
    std::atomic<bool> ran{false};
    std::atomic<bool> onUiThread{false};
    std::jthread worker([&] {
        // The task is posted from the worker but must run on the thread that processes the UI
        // queue.
        UiQueue().PostTask([&] {
            onUiThread = std::this_thread::get_id() == uiThread;
            ran = true;
        });
    });
    // After join the task has been posted but not yet run; RunUntil lets the UI thread run it.
    worker.join();
    ASSERT_TRUE(RunUntil([&] { return ran.load(); }));
    EXPECT_TRUE(onUiThread);
}

// Answers kMsgUser with wParam + 1, on whichever thread handles it.
class EchoWindow : public CWindowWnd {
public:
    std::intptr_t HandleMessage(Message& msg) override {
        if (msg.id != kMsgUser) return CWindowWnd::HandleMessage(msg);
        handledOn = std::this_thread::get_id();
        // Returns wParam plus one, so 41 comes back as 42.
        return static_cast<std::intptr_t>(msg.wParam) + 1;
    }
    std::thread::id handledOn;
};

TEST_F(InputTest, SendFromAWorkerWaitsForTheUiThread) {
    EchoWindow echo;
    ASSERT_TRUE(echo.Create({WindowKind::Normal, nullptr, "echo", {0, 0, 10, 10}}));
    std::atomic<bool> sent{false};
    std::intptr_t result = 0;
    std::jthread worker([&] {
        // Send blocks the worker until the UI thread has handled the message, which happens while
        // RunUntil below processes events.
        sent = UiQueue().Send(echo.GetHWND(), {kMsgUser, 41, 0}, {}, &result);
    });
    ASSERT_TRUE(RunUntil([&] { return sent.load(); }));
    EXPECT_EQ(result, 42);
    // The message was handled on the test's own thread, not the worker.
    EXPECT_EQ(echo.handledOn, std::this_thread::get_id());
}

TEST_F(InputTest, ControlTimersFireThroughTheHost) {
    CControlUI* ok = Find("ok");
    // Timer id 7 on ok every 10 ms; its ticks reach the recorder as "timer:ok".
    window.GetPaintManager().SetTimer(ok, 7, 10);
    EXPECT_TRUE(RunUntil([&] { return !recorder.lines.empty(); }));
    EXPECT_EQ(recorder.lines.front(), "timer:ok");
    // The timer is killed so that it does not outlive the test's window.
    window.GetPaintManager().KillTimer(ok, 7);
}

// Counts the timer events Qt delivers to QTimer objects: the host's wake-ups.
class HostTimerWakes : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(watched)) ++count;
        // Returning false lets every event go on to its target; the filter only counts.
        return false;
    }
    int count = 0;
};

// A light tick every 5 ms: the host wakes when a timer is due, never before
// it only to find nothing to do and start itself again.
TEST_F(InputTest, TheHostWakesOnlyWhenATimerIsDue) {
    HostTimerWakes wakes;
    qApp->installEventFilter(&wakes);
    CControlUI* ok = Find("ok");
    window.GetPaintManager().SetTimer(ok, 7, 5);
    EXPECT_TRUE(RunUntil([&] { return recorder.lines.size() >= 20; }));
    window.GetPaintManager().KillTimer(ok, 7);
    qApp->removeEventFilter(&wakes);
    EXPECT_EQ(recorder.lines, std::vector<std::string>(recorder.lines.size(), "timer:ok"));
    // At most one wake more than the ticks recorded is allowed.
    EXPECT_LE(wakes.count, int(recorder.lines.size()) + 1);
}

// Records the region of each paint of a widget.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    // Paint regions are added up, so several paints before a check form one region.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion painted;
};

// Two areas far apart asked for before the next paint are painted each on
// its own; many are painted as one box, since under a clip of many
// rectangles Qt draws every picture the slow way.
TEST_F(InputTest, AreasFarApartArePaintedAloneManyAsOneBox) {
    ASSERT_TRUE(RunUntil([&] { return widget->isVisible(); }));
    // Paints already pending are handled before recording starts, so they are not counted.
    QApplication::processEvents();
    PaintRecorder recorder(widget);
    CPaintManagerUI& pm = window.GetPaintManager();
    pm.Invalidate({10, 10, 20, 20});
    pm.Invalidate({200, 60, 210, 70});
    ASSERT_TRUE(RunUntil([&] { return !recorder.painted.isEmpty(); }));
    // The two 10 by 10 areas are painted as two rectangles, not as the box spanning both.
    EXPECT_EQ(recorder.painted, QRegion(10, 10, 10, 10) + QRegion(200, 60, 10, 10));

    recorder.painted = QRegion();
    // kSeparate + 1 areas of 5 by 5, 10 pixels apart, is one more than CDirtyAreas keeps apart.
    for (int i = 0; i <= CDirtyAreas::kSeparate; ++i) pm.Invalidate({10 * i, 10, 10 * i + 5, 15});
    ASSERT_TRUE(RunUntil([&] { return !recorder.painted.isEmpty(); }));
    // They merge into a single box from x 0 to 10 * kSeparate + 5, covering y 10 to 15.
    EXPECT_EQ(recorder.painted, QRegion(0, 10, 10 * CDirtyAreas::kSeparate + 5, 5));
}

}  // namespace
}  // namespace viremo::toolkit::qt::testing
