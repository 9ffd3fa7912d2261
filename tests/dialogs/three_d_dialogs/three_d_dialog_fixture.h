#ifndef TESTS_DIALOGS_THREE_D_DIALOGS_THREE_D_DIALOG_FIXTURE_H
#define TESTS_DIALOGS_THREE_D_DIALOGS_THREE_D_DIALOG_FIXTURE_H

// The program started offscreen with a surface entered through "THREE D GRAPH", and the 3D
// dialogs opened over it by their commands and played by a driver.

#include <QTest>
#include <QWidget>

#include <functional>

#include "shell/commands.h"
#include "shell/main_window.h"
#include "tests/dialogs/equation_dialog/dialog_fixture.h"
#include "view3d/rotation.h"
#include "view3d/rotation_animation.h"
#include "view3d/three_d_graph.h"
#include "view3d/three_d_settings.h"

class ThreeDDialogTest : public EquationDialogTest {
protected:
    void SetUp() override {
        EquationDialogTest::SetUp();
        start();
        view3d::g_rotation = view3d::RotationSettings{};
    }

    // "THREE D GRAPH" with the entry typed and OK pressed.
    void enter_surface(const char* formula = "sin(x)*cos(y)", const char* range = "3") {
        const std::string low = std::string("-") + range;
        set_dialog_driver([&](Window& w) {
            if (w.template_number() != kEquationDialog) return;
            enter(w, {low.c_str(), range, low.c_str(), range, formula});
            w.click(kOk);
            EXPECT_TRUE(wait_for_worker());
            close_if_open(w);
        });
        on_command(Command::three_d_button);
        set_dialog_driver({});
        process_events(20);
    }

    // Runs `command`, which opens a dialog of `template_number`, and plays `drive` in it.
    void run_dialog_of(int command, int template_number, const std::function<void(Window&)>& drive) {
        bool driven = false;
        set_dialog_driver([&](Window& w) {
            if (w.template_number() != template_number) return;
            driven = true;
            drive(w);
            if (w.window_visible() && w.enabled(kCancel)) w.click(kCancel);
        });
        on_command(command);
        set_dialog_driver({});
        EXPECT_TRUE(driven);
        process_events(20);
    }

    // Handles the window's events until the turn has ended (true), or 60 seconds.
    static bool wait_for_turn() {
        for (int i = 0; i < 6000 && view3d::turn_running(); ++i) process_events(10);
        return !view3d::turn_running();
    }

    // A left click at (x, y) of a dialog's canvas control.
    static void click_canvas(const Window& w, int id, int x, int y) {
        auto* top = static_cast<QWidget*>(w.native_widget());
        for (QWidget* child : top->findChildren<QWidget*>()) {
            if (child->property("id").toInt() != id) continue;
            QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(x, y));
            return;
        }
        ADD_FAILURE() << "no control " << id;
    }

    static const Surface& canvas() { return *view3d::g_three_d.canvas; }
    // How many pixels of the canvas differ from `before`.
    static int changed_pixels(const Surface& before) {
        int changed = 0;
        for (int y = 0; y < canvas().height(); y += 2)
            for (int x = 0; x < canvas().width(); x += 2) changed += canvas().pixel(x, y) != before.pixel(x, y);
        return changed;
    }
    static void keep_canvas(Surface& copy) {
        copy.create_bitmap(canvas().width(), canvas().height());
        copy.copy_from(canvas(), 0, 0, canvas().width(), canvas().height(), 0, 0);
    }
};

#endif
