// viremo: the windowed application.
#include <QApplication>

#include <cstdio>

#include "app/application.h"
#include "platform/application_version.h"

// Options are parsed before any Qt object exists: bad arguments print the usage and exit with 1,
// and --version prints and exits with 0 without a QApplication.
int main(int argc, char** argv) {
    const auto options = viremo::app::ParseOptions(argc, argv);
    if (!options) {
        std::fputs(viremo::app::Usage(), stderr);
        return 1;
    }
    if (options->version) {
        std::printf("viremo %.*s\n", int(viremo::platform::applicationVersion().size()),
                    viremo::platform::applicationVersion().data());
        return 0;
    }
    // A screenshot needs no screen.
    if (!options->screenshot.empty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin here, so the offscreen choice must be made before this line; a
    // QT_QPA_PLATFORM already set by the user is kept.
    QApplication application(argc, argv);
    return viremo::app::Run(*options);
}
