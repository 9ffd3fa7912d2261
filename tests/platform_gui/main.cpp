// The GUI tests need an application object; they run offscreen.

#include <QApplication>

#include <gtest/gtest.h>

#include "platform/application.h"
#include "tests/support/paint_warnings.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    init_platform();
    ::testing::InitGoogleTest(&argc, argv);
    fail_tests_on_paint_warnings();
    return RUN_ALL_TESTS();
}
