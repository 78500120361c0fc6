/*
 * A polling timer is armed that watches for a newly shown top-level window, then the named control
 * is clicked, or the menu command of that name runs, and the event loop is spun until the picture
 * is saved, fails, or five seconds pass. Once a window is found, polling stops and a single shot
 * after a settling delay saves and closes it. The outcome variable shared by the lambdas ends the
 * wait.
 */
#include "app/dialog_screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <chrono>
#include <cstdio>

#include "toolkit/qt/host_widget.h"
#include "toolkit/qt/qt_window_host.h"
#include "toolkit/qt/screenshot.h"
#include "ui/main_window/main_wnd.h"

namespace viremo::app {

namespace {

// The whole wait after the click; if it runs out while still waiting, the control is reported as
// having opened no window.
constexpr auto kOpenLimit = std::chrono::seconds(5);
// A file chooser reads its folder after it shows.
constexpr int kSettleMs = 400;
constexpr int kPollMs = 20;

// The newest top-level window besides the main window: a toolkit window (a
// dialog, or a popup such as the skin frame) or a Qt dialog.
QWidget* OpenedWindow(const QWidget* main) {
    // Each match overwrites found, so the last match in the order topLevelWidgets returns is the
    // one kept.
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget == main || !widget->isVisible()) continue;
        // A host widget counts only while it still carries a toolkit window.
        auto* host = dynamic_cast<toolkit::qt::CHostWidget*>(widget);
        if ((host && host->Window()) || qobject_cast<QDialog*>(widget)) found = widget;
    }
    return found;
}

bool SaveAndClose(QWidget* opened, const std::string& pngPath) {
    if (auto* host = dynamic_cast<toolkit::qt::CHostWidget*>(opened)) {
        toolkit::CWindowWnd* window = host->Window();
        const bool saved = toolkit::qt::SaveScreenshot(*window, pngPath);
        // The window is closed whether or not the picture could be written.
        window->Close(0);
        return saved;
    }
    const bool saved = opened->grab().save(QString::fromStdString(pngPath), "PNG");
    if (auto* dialog = qobject_cast<QDialog*>(opened)) dialog->reject();
    return saved;
}

}  // namespace

int TakeDialogScreenshot(ui::CMainWnd& window, const std::string& name, const std::string& pngPath) {
    const QWidget* main = toolkit::qt::QtHostOf(window) ? toolkit::qt::QtHostOf(window)->Widget() : nullptr;
    enum class Outcome { Waiting, Saved, Failed } outcome = Outcome::Waiting;
    // The timer is armed before the click because a modal window runs its own loop inside the
    // click call; the poll fires within that loop and closes the window, so the click returns.
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* opened = OpenedWindow(main);
        if (!opened) return;
        poll.stop();
        // With opened as the context, the save is dropped if that window is destroyed during the
        // delay; outcome then stays Waiting until the limit.
        QTimer::singleShot(kSettleMs, opened, [&, opened] {
            outcome = SaveAndClose(opened, pngPath) ? Outcome::Saved : Outcome::Failed;
        });
    });
    poll.start();

    toolkit::CPaintManagerUI& pm = window.GetPaintManager();
    // A control of that name gets a click notification; only when none exists is the name tried as
    // a menu command.
    if (toolkit::CControlUI* control = pm.FindControl(name)) pm.SendNotify(control, "click");
    else window.OnMenuCommand(name);

    // A modeless window is still open here; a modal one has been drawn.
    const auto limit = std::chrono::steady_clock::now() + kOpenLimit;
    while (outcome == Outcome::Waiting && std::chrono::steady_clock::now() < limit)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (outcome == Outcome::Saved) return 0;
    // Still waiting means no window appeared, so the control's name is printed; Failed means the
    // save failed, so the file path is printed.
    std::fprintf(stderr, outcome == Outcome::Waiting ? "viremo: %s opened no window\n" : "viremo: cannot write %s\n",
                 outcome == Outcome::Waiting ? name.c_str() : pngPath.c_str());
    return 1;
}

}  // namespace viremo::app
