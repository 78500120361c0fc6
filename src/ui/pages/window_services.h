#pragma once
// What a device page and its panels need from the window that shows them:
// message boxes, the file chooser, the palette, menus, the input capture,
// the device writes with their progress, and the key-edit lock step that
// spans the device selector. The main window implements it; pages reach
// the window only through it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/geometry.h"
#include "ui/windows/msg_wnd.h"

namespace viremo {
class CDeviceHook;
}

namespace viremo::ui {

class CDevicePage;

class WindowServices {
public:
    // Message boxes by text identifier, over the window unless it is to
    // stay usable (`owned` false); 1 for OK.
    virtual int ShowMessage(std::string_view textId, MessageButtons buttons, bool owned = true) = 0;
    // A text that carries a number ("message_text_16"), in the language in
    // use.
    virtual int ShowMessageWithNumber(std::string_view textId, int number) = 0;

    // Whether files can be chosen at all; the commands that need a file do
    // nothing without.
    virtual bool CanChooseFiles() const = 0;
    // The file chooser's answer for one kind of file, its description a
    // text identifier; a save proposes `name` as the file's name. "" when
    // the user cancelled.
    virtual std::string ChooseFile(bool save, std::string_view descriptionId, std::string_view pattern,
                                   std::string_view name = {}) = 0;
    // The palette for one colour, showing `shown` first; none when the user
    // cancelled or a palette is open already.
    virtual std::optional<toolkit::Color> ChooseColour(toolkit::Color shown) = 0;
    // A menu of the window's (its layout file) at the pointer, or below the
    // left of `anchor` (window coordinates) without one; its commands go to
    // the window's menu handling.
    virtual void ShowMenuAt(std::string_view layout, const toolkit::Rect& anchor) = 0;

    // The window's input capture, which macro recording listens to.
    virtual CDeviceHook& InputHook() = 0;

    // Runs a device write off the user-interface thread with the page locked
    // and its progress shown over the window; false when the page is busy.
    virtual bool StartWrite(CDevicePage& page, std::function<int()> work, std::function<void(int)> done) = 0;

    // The lock step: with `lockSelector` the device selector and the profile
    // panel are enabled only while nothing waits (`unchanged`); the shown
    // page's key panel says whether an edit waits to be written.
    virtual void LockStep(bool lockSelector, bool unchanged) = 0;
    virtual bool IsKeyEditUnchanged() const = 0;
    // Whether `page` is the one shown.
    virtual bool ShowsPage(const CDevicePage& page) = 0;
    // The key edits of `page` that wait to be written are offered for
    // writing; `then` runs afterwards, whatever the answer.
    virtual void OfferKeyEditWrite(CDevicePage& page, bool ask, std::function<void()> then) = 0;
    // A save waits for the data folder: the window looks at the folders
    // again shortly (and then again while the save waits).
    virtual void LookAtDataSoon() = 0;

protected:
    ~WindowServices() = default;
};

}  // namespace viremo::ui
