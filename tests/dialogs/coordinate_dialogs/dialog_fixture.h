#ifndef TESTS_COORDINATE_DIALOGS_DIALOG_FIXTURE_H
#define TESTS_COORDINATE_DIALOGS_DIALOG_FIXTURE_H

// The program started offscreen with a real graph on screen: a 2D function sampled as the
// 2D dialog samples it, or an equation solved by the grid solver. The dialogs are opened
// through their entry points and driven by control number.

#include <string>
#include <vector>

#include "platform/window.h"
#include "tests/gui/program_fixture.h"

class CoordinateDialogTest : public ProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The first function over [x0, x1] with n samples, drawn and painted once.
    void show_function(const char* formula, double x0, double x1, int n = 100000);
    // The equation 0 = F(x, y) over the range, solved on its grid and drawn.
    void show_equation_graph(const char* formula, double x0, double x1, double y0, double y1);

    Window* information() const;  // the open Coordinate Information dialog
    Window* solutions() const;    // the open Equation Solutions dialog

    // Handles events until the curve finder has ended and the dialog has heard of it.
    void wait_for_find();

    static std::vector<std::string> items(const Window& w, int id);
    static std::vector<double> item_values(const Window& w, int id);
    // The control of the dialog that has the focus, or gets it when the dialog is active.
    static int focus_of(const Window& w);
    // The whole text of an edit box is selected.
    static bool text_selected(const Window& w, int id);
    // The message a number box text fails with.
    static std::string validation_message(const char* text);

    // The enabled state of every top-level menu entry and toolbar button.
    std::vector<bool> menu_and_toolbar_states() const;
    // The screen position of a graph point in the main window.
    void screen_position(double x, double y, int& sx, int& sy) const;
};

#endif
