// Fonts need the application object; the tests run offscreen.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "tests/support/paint_warnings.h"
#include "view2d/graph_view.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    fail_tests_on_paint_warnings();
    const int result = RUN_ALL_TESTS();
    // The global views' fonts and bitmaps go before the application object does.
    for (GraphView* view : {&g_screen_view, &g_printer_view, &g_preview_view, &g_bitmap_view}) view->destroy_surface();
    return result;
}
