/*
 * Builds and runs Qt's own file dialog for the open and save entry points, which both go through
 * Run and differ only in accept mode. Run finds the owner's Qt widget to parent the modal dialog,
 * applies the skin palette and the owner's scale, sizes the detail columns and turns off
 * case-sensitive matching. It then converts each FileFilter with ToQtNameFilter and seeds the
 * starting folder or proposed name. The result is the first selected path, or an empty string when
 * the dialog is cancelled or nothing is selected.
 */
#include "toolkit/qt/file_dialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPalette>
#include <QStringList>
#include <QTreeView>

#include <utility>

#include "toolkit/paint_manager.h"
#include "toolkit/qt/qt_convert.h"
#include "toolkit/qt/qt_window_host.h"
#include "toolkit/window.h"

namespace viremo::toolkit::qt {

namespace {

// Strips only spaces and tabs from both ends; an all-blank piece becomes empty, and ToQtNameFilter
// skips it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The skin's colours: window, surface, raised, text, secondary text, accent.
QPalette DarkPalette() {
    const QColor window(0x11, 0x13, 0x18), surface(0x1A, 0x1D, 0x24), raised(0x23, 0x28, 0x33);
    const QColor text(0xE8, 0xEA, 0xED), secondary(0x9A, 0xA0, 0xA6), accent(0x19, 0xC3, 0xE6);
    // Roles the table leaves out keep QPalette's defaults.
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, surface},     {QPalette::WindowText, text},
        {QPalette::Base, window},        {QPalette::AlternateBase, surface},
        {QPalette::Text, text},          {QPalette::PlaceholderText, secondary},
        {QPalette::Button, raised},      {QPalette::ButtonText, text},
        {QPalette::ToolTipBase, raised}, {QPalette::ToolTipText, text},
        {QPalette::Highlight, accent},   {QPalette::HighlightedText, window},
        {QPalette::Link, accent},        {QPalette::Light, raised.lighter(130)},
        {QPalette::Midlight, raised},    {QPalette::Mid, surface},
        {QPalette::Dark, window},        {QPalette::Shadow, QColor(Qt::black)},
    };
    QPalette palette;
    for (const auto& [role, colour] : roles) palette.setColor(role, colour);
    // Only the Disabled group gets the secondary colour, so greyed-out labels and items differ
    // from active ones.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, secondary);
    return palette;
}

// The window's own face at the window's scale, and icons that grow with it.
void FollowOwnerScale(QFileDialog& dialog, const CPaintManagerUI& manager) {
    FontInfo font = CPaintManagerUI::GetFont(-1);
    // A default font with no positive size falls back to 12 before scaling.
    font.size = manager.ScaleValue(font.size > 0 ? font.size : 12);
    dialog.setFont(ToQFont(font));
    const QSize icon(manager.ScaleValue(16), manager.ScaleValue(16));
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) view->setIconSize(icon);
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) button->setIconSize(icon);
    // Scales the dialog's current default size by the same factor as fonts and icons, so the
    // layout does not look cramped at high scale.
    dialog.resize(dialog.size() * manager.GetDPIScale());
}

std::string Run(const FileDialogOptions& options, QFileDialog::AcceptMode mode) {
    QWidget* parent = nullptr;
    // Without an owner, or with an owner that has no Qt host, the dialog has no parent widget.
    if (options.owner) {
        if (CQtWindowHost* host = QtHostOf(*options.owner)) parent = host->Widget();
    }
    QFileDialog dialog(parent, ToQString(options.title));
    // Qt's own dialog, so that it can be dark like the window, take its scale
    // and match extensions without regard to case everywhere.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setPalette(DarkPalette());
    // Scaling needs the owner's paint manager, so without an owner the dialog keeps unscaled fonts
    // and icons.
    if (options.owner) FollowOwnerScale(dialog, options.owner->GetPaintManager());
    // The size, type and date columns as wide as what they show, the name
    // taking the rest.
    if (auto* details = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = details->header();
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        // Without this, the last column rather than the name would take the spare width.
        header->setStretchLastSection(false);
    }
    // Clearing the flag makes "*.json" also match "a.Json".
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const FileFilter& filter : options.filters) filters << ToQtNameFilter(filter);
    // With no filters, the dialog keeps Qt's default name filter.
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!options.defaultExtension.empty()) dialog.setDefaultSuffix(ToQString(options.defaultExtension));
    // A folder to start in, or a file name to propose ("*.png" proposes
    // nothing: the filter says it).
    const QString initial = ToQString(options.initialName);
    // An existing folder sets where to start; a plain name such as "report.json" is proposed,
    // while "*.png" is not.
    if (QFileInfo(initial).isDir()) dialog.setDirectory(initial);
    else if (!initial.isEmpty() && !initial.contains(u'*')) dialog.selectFile(initial);
    // exec blocks in a nested event loop until the user accepts or cancels.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return FromQString(dialog.selectedFiles().front());
}

}  // namespace

// Splits the pattern at ';', trims each piece and drops empty ones. For example, "Profile files"
// with "*.json;" gives "Profile files (*.json)", "*.txt; *.*" gives "(*.txt *)", and an empty
// pattern gives "(*)".
QString ToQtNameFilter(const FileFilter& filter) {
    QStringList patterns;
    std::string_view rest = filter.pattern;
    while (!rest.empty()) {
        std::size_t semicolon = rest.find(';');
        std::string_view one = Trimmed(rest.substr(0, semicolon));
        // With no ';' left, rest becomes empty and the loop ends after this piece.
        rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
        if (one.empty()) continue;
        patterns << (one == "*.*" ? QStringLiteral("*") : ToQString(one));
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    return ToQString(filter.description) + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")");
}

std::string GetOpenFileName(const FileDialogOptions& options) { return Run(options, QFileDialog::AcceptOpen); }

std::string GetSaveFileName(const FileDialogOptions& options) { return Run(options, QFileDialog::AcceptSave); }

}  // namespace viremo::toolkit::qt
