#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/log.h"
#include "qt_test_support.h"
#include "toolkit/qt/file_dialog.h"
#include "toolkit/qt/private_fonts.h"
#include "toolkit/qt/qt_translations.h"
#include "toolkit/qt/tray_icon.h"

namespace viremo::toolkit::qt::testing {
namespace {

// The filter reads as the user expects it; which files it shows is the
// dialog's (below).
TEST(FileFilterTest, FiltersReadAsDescriptionAndPatterns) {
    const std::pair<FileFilter, const char*> cases[] = {
        {{"Profile files", "*.json;"}, "Profile files (*.json)"},
        {{"Macro files", "*.mac;*.mac2"}, "Macro files (*.mac *.mac2)"},
        {{"All files", "*.*"}, "All files (*)"},
        {{"Anything", ""}, "Anything (*)"},
    };
    for (const auto& [filter, shown] : cases) EXPECT_EQ(ToQtNameFilter(filter), QString::fromUtf8(shown));
}

using FileDialogTest = QtHostTest;

// What a file dialog offered.
struct DialogSeen {
    QStringList filters;
    QStringList files;  // the names its list shows once it has read the folder
    QString name;  // its file name edit
    QPalette palette;
    int fontPixels = 0;
    QString lookIn;  // the label before the folder
};

// Answers the next file dialog once it shows: notes what it offers, then
// picks the file (or cancels when pick is empty).
void AnswerDialog(DialogSeen& seen, const QString& pick) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, pick] {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
        }
        if (!dialog) return;
        poll->deleteLater();
        poll->stop();
        seen.filters = dialog->nameFilters();
        seen.palette = dialog->palette();
        seen.fontPixels = dialog->font().pixelSize();
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))) seen.lookIn = label->text();
        QTimer::singleShot(300, dialog, [dialog, &seen, pick] {
            if (auto* view = dialog->findChild<QListView*>(QStringLiteral("listView")); view && view->model()) {
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < view->model()->rowCount(root); ++row)
                    seen.files << view->model()->index(row, 0, root).data().toString();
            }
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name) seen.name = name->text();
            if (pick.isEmpty()) {
                dialog->reject();
                return;
            }
            if (name) name->setText(pick);
            static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
        });
    });
    poll->start(10);
}

TEST_F(FileDialogTest, OpenDialogOffersTheFilterAndReturnsTheChoice) {
    QTemporaryDir dir;
    for (const char* name : {"a.json", "B.Json", "c.JSON", "notes.txt", "a.json.bak"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileDialogOptions options;
    options.filters = {{"Profile files", "*.json;"}};
    options.initialName = dir.path().toStdString();

    DialogSeen seen;
    AnswerDialog(seen, "B.Json");
    EXPECT_EQ(GetOpenFileName(options), dir.filePath("B.Json").toStdString());
    EXPECT_EQ(seen.filters, QStringList{"Profile files (*.json)"});
    // Every case of the extension, nothing else.
    seen.files.sort();
    EXPECT_EQ(seen.files, (QStringList{"B.Json", "a.json", "c.JSON"}));
    // Dark like the window: light text on a dark ground.
    EXPECT_LT(seen.palette.color(QPalette::Window).lightness(), 64);
    EXPECT_GT(seen.palette.color(QPalette::WindowText).lightness(), 192);
}

// A save proposes the name it was given; cancelling returns nothing.
TEST_F(FileDialogTest, SaveDialogProposesTheNameAndCancelReturnsNothing) {
    QTemporaryDir dir;
    FileDialogOptions options;
    options.filters = {{"Profile files", "*.json;"}};
    options.initialName = dir.filePath("Game 2.json").toStdString();
    DialogSeen seen;
    AnswerDialog(seen, QString());
    EXPECT_EQ(GetSaveFileName(options), "");
    EXPECT_EQ(seen.name, "Game 2.json");
}

// Over a window drawn at 144 DPI the dialog's text is as large as the
// window's (12 pixels at 96 DPI), and Qt's own words are in the program's
// language while it is Chinese, English again after.
TEST_F(FileDialogTest, TheDialogTakesItsOwnersScaleAndTheProgramsLanguage) {
    CWindowWnd owner;
    ASSERT_TRUE(ShowLayout(owner, "input.xml"));
    owner.GetPaintManager().SetDPIScale(1.5);
    CQtTranslations qtWords;
    FileDialogOptions options;
    options.owner = &owner;
    const struct {
        const char* language;
        QString lookIn;
    } cases[] = {{"zh_CN", QStringLiteral("查找范围：")}, {"en_US", QStringLiteral("Look in:")}};
    for (const auto& c : cases) {
        qtWords.Follow(c.language);
        DialogSeen seen;
        AnswerDialog(seen, QString());
        EXPECT_EQ(GetSaveFileName(options), "");
        EXPECT_EQ(seen.fontPixels, 18);
        EXPECT_EQ(seen.lookIn, c.lookIn) << c.language;
    }
}

using PrivateFontsTest = QtHostTest;

TEST_F(PrivateFontsTest, LoadsFontFilesAndSkipsBrokenOnes) {
    // A font of the Debian package the build installs.
    const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    if (!QFile::exists(font)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(font, dir.filePath("mono.ttf")));
    QFile broken(dir.filePath("broken.ttf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font");
    broken.close();

    EXPECT_EQ(LoadPrivateFonts(dir.path().toStdString()), std::vector<std::string>{"DejaVu Sans Mono"});
    EXPECT_TRUE(LoadPrivateFonts(dir.filePath("missing").toStdString()).empty());
    RemovePrivateFonts();
}

// Fonts go in the reverse order of their loading: Qt numbers them as they
// come, so the ids removed run downwards.
TEST_F(PrivateFontsTest, FontsAreRemovedLastLoadedFirst) {
    const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    if (!QFile::exists(font)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    QTemporaryDir dir;
    for (const char* name : {"a.ttf", "b.ttf", "c.ttf"}) ASSERT_TRUE(QFile::copy(font, dir.filePath(name)));
    ASSERT_EQ(LoadPrivateFonts(dir.path().toStdString()).size(), 3u);
    const std::vector<int> removed = RemovePrivateFonts();
    ASSERT_EQ(removed.size(), 3u);
    EXPECT_GT(removed[0], removed[1]);
    EXPECT_GT(removed[1], removed[2]);
}

using TrayIconTest = QtHostTest;

TEST_F(TrayIconTest, WithoutANotificationAreaTheWindowMinimisesInsteadOfHiding) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "this desktop has a notification area";
    CWindowWnd window;
    ASSERT_TRUE(window.Create({WindowKind::Normal, nullptr, "tray", {0, 0, 100, 100}}));
    window.ShowWindow();
    log::Capture capture;
    CTrayIcon tray(window, 1025, "", "VIREMO");
    EXPECT_FALSE(tray.IsShown());
    EXPECT_TRUE(capture.contains("no notification area"));

    window.ShowWindow(false);
    EXPECT_TRUE(WidgetOf(window)->isMinimized());
    EXPECT_TRUE(WidgetOf(window)->isVisible());
}

}  // namespace
}  // namespace viremo::toolkit::qt::testing
