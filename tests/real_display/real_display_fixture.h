#ifndef TESTS_REAL_DISPLAY_REAL_DISPLAY_FIXTURE_H
#define TESTS_REAL_DISPLAY_REAL_DISPLAY_FIXTURE_H

// The program started on the real X server (tests/gui's fixture), and what the screen
// itself shows.

#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <functional>

#include "platform/application.h"
#include "shell/main_window.h"
#include "tests/gui/program_fixture.h"

// What the screen shows now.
inline QImage screen_image() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

class RealDisplayTest : public ProgramTest {
protected:
    // Starts the program and waits until the window manager has shown it maximized.
    void start_shown() {
        start();
        wait_until([] { return g_main.window->is_maximized() && g_main.window->is_active(); }, 3000);
        process_events(200);
    }

    // Handles events until `condition` holds; false after `timeout_ms`.
    static bool wait_until(const std::function<bool()>& condition, int timeout_ms = 3000) {
        for (int waited = 0; waited < timeout_ms; waited += 10) {
            if (condition()) return true;
            process_events(10);
        }
        return condition();
    }

    // The main window's client area, where its mouse events and pixels are.
    static QWidget* main_client() { return static_cast<QMainWindow*>(g_main.window->native_widget())->centralWidget(); }
};

#endif
