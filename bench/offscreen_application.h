#pragma once
// The Qt application of a benchmark that paints: offscreen unless
// QT_QPA_PLATFORM says otherwise, made on first use.
#include <QGuiApplication>

namespace viremo::bench {

inline QGuiApplication& OffscreenApplication() {
    static int argc = 1;
    static char name[] = "viremo-bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

}  // namespace viremo::bench
