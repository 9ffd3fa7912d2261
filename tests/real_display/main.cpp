// The runner of the tests on a real X server (run_on_xvfb gives it one): the xcb platform
// on the display in DISPLAY, a window manager when one runs there.

#include <QApplication>

#include <gtest/gtest.h>

#include "platform/application.h"
#include "tests/support/paint_warnings.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    init_platform();
    ::testing::InitGoogleTest(&argc, argv);
    fail_tests_on_paint_warnings();
    return RUN_ALL_TESTS();
}
