#ifndef TESTS_EQUATION_DIALOG_DIALOG_FIXTURE_H
#define TESTS_EQUATION_DIALOG_DIALOG_FIXTURE_H

// The program started offscreen (tests/gui's fixture) with the Equation / ThreeD Function
// dialog opened over it as the main window's commands open it, and played by a driver.

#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <string>

#include "analysis/equation_solver.h"
#include "dialogs/equation_dialog.h"
#include "formula/formula_store.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "shell/mode_states.h"
#include "tests/gui/program_fixture.h"
#include "view2d/graph_view.h"

// The five texts of an entry, in the order of the boxes.
struct EquationTexts {
    const char* x_begin;
    const char* x_end;
    const char* y_begin;
    const char* y_end;
    const char* formula;
};

class EquationDialogTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        forget_last_equation_entry();
        g_formula.equation_points_x = g_formula.equation_points_y = 500;
        g_formula.precision_exponent = 5;
        g_formula.surface_points_x = g_formula.surface_points_y = 100;
        g_formula.set_log_base(10);
    }
    void TearDown() override {
        set_dialog_driver({});
        wait_for_workers();
        ProgramTest::TearDown();
    }

    // Opens the dialog (kEquationVariant or kThreeDFunctionVariant) and plays `drive` in
    // it, and `inner` in a dialog it opens (the Log Base dialog). A dialog the driver left
    // open is stopped and cancelled, so a failed expectation never leaves a test waiting.
    std::intptr_t run(std::intptr_t variant, const std::function<void(Window&)>& drive,
                      const std::function<void(Window&)>& inner = {}) {
        set_dialog_driver([&](Window& w) {
            if (w.template_number() != kEquationDialog) {
                if (inner) inner(w);
                else ADD_FAILURE() << "dialog " << w.template_number();
                if (w.window_visible()) w.click(kCancel);
                return;
            }
            activate(w);
            drive(w);
            close_if_open(w);
        });
        const std::intptr_t result = open_equation_dialog(variant);
        set_dialog_driver({});
        return result;
    }

    // The dialog becomes the active window, as on a desktop, so that its boxes take the focus.
    static void activate(Window& w) {
        w.bring_to_front();
        for (int i = 0; i < 200 && !w.is_active(); ++i) process_events(5);
    }

    // Out of the title page, as a mode button or menu command leaves it.
    static void leave_title_page() {
        g_screen_view.graph_shown = 1;
        state_entry();
    }

    static void close_if_open(Window& w) {
        if (!w.window_visible()) return;
        if (w.enabled(EquationControl::stop)) {
            w.click(EquationControl::stop);
            wait_for_worker();
        }
        w.click(kCancel);
    }

    static void enter(Window& w, const EquationTexts& texts) {
        using namespace EquationControl;
        w.set_text(x_begin, texts.x_begin);
        w.set_text(x_end, texts.x_end);
        w.set_text(y_begin, texts.y_begin);
        w.set_text(y_end, texts.y_end);
        w.set_text(formula, texts.formula);
    }

    static std::string box_texts(const Window& w) {
        using namespace EquationControl;
        std::string texts;
        for (int id : {x_begin, x_end, y_begin, y_end, formula}) texts += w.text(id) + "|";
        return texts;
    }

    // Handles the dialog's events until the worker's run is over (true), or 30 seconds.
    static bool wait_for_worker() {
        for (int i = 0; i < 3000 && g_screen_view.computing; ++i) process_events(10);
        return !g_screen_view.computing;
    }

    // An edit box of the template, for typing into it as the user does.
    static QLineEdit* line_edit(const Window& w, int id) {
        auto* top = static_cast<QWidget*>(w.native_widget());
        for (QLineEdit* edit : top->findChildren<QLineEdit*>()) {
            if (edit->property("id").toInt() == id) return edit;
        }
        return nullptr;
    }

    // The selected text of an edit box.
    static std::string selected_text(const Window& w, int id) {
        QLineEdit* edit = line_edit(w, id);
        return edit ? edit->selectedText().toStdString() : "(no box)";
    }
};

#endif
