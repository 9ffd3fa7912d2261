// The runner of the tests that start the program's main window: offscreen, on a screen of a
// desktop's size (1280 by 1024), so that the title page and the dialogs have the room
// they have on one.

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/application.h"
#include "tests/support/paint_warnings.h"

int main(int argc, char** argv) {
    QString config;
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        // One file per runner: ctest starts several at once.
        config = QDir::tempPath() + "/quorvane_desktop_screen_" + QString::number(QCoreApplication::applicationPid()) +
                 ".json";
        QFile file(config);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
        }
    }
    QApplication application(argc, argv);
    if (!config.isEmpty()) QFile::remove(config);  // read by the platform's start
    init_platform();
    ::testing::InitGoogleTest(&argc, argv);
    fail_tests_on_paint_warnings();
    return RUN_ALL_TESTS();
}
