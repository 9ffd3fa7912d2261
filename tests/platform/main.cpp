// Fonts need the application object; the tests run offscreen.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "tests/support/paint_warnings.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    fail_tests_on_paint_warnings();
    return RUN_ALL_TESTS();
}
