/*
 * Builds a skin window in a fixed order: the shared defaults, the control tree, the native window,
 * attaching the tree and registering the notifier.
 */
#include "ui/skin/skin_window.h"

#include "toolkit/dialog_builder.h"
#include "toolkit/window.h"
#include "ui/skin/skin_defaults.h"

namespace viremo::ui {

bool BuildSkinWindow(toolkit::CWindowWnd& window, std::string_view layout, toolkit::CWindowWnd* owner,
                     std::string title, toolkit::INotifyUI& notifier) {
    toolkit::CPaintManagerUI& manager = window.GetPaintManager();
    // The result is ignored: without res.xml the layout still builds, only without shared
    // defaults.
    ApplySkinDefaults(manager, toolkit::CPaintManagerUI::GetResourcePath());
    toolkit::CDialogBuilder builder;
    auto root = builder.Create(layout, nullptr, &manager);
    // On failure no native window has been created yet.
    if (!root) return false;
    window.Create({toolkit::WindowKind::Normal, owner, std::move(title), {}});
    manager.AttachDialog(std::move(root));
    manager.AddNotifier(&notifier);
    return true;
}

}  // namespace viremo::ui
