#ifndef DIALOGS_COORDINATE_INFORMATION_DIALOG_H
#define DIALOGS_COORDINATE_INFORMATION_DIALOG_H

// The modeless "Coordinate Information" dialog ("Information Dialog Procedure"): the y and
// the slope y' of the 2D function at a given x, and every x at which it takes a given y
// (the curve finder, on a worker); for an equation graph every y that solves the equation
// at a given x and every x at a given y (the equation finder). Any value found can be shown
// on the graph, where the view marks it with its dotted position lines.
//
// The curve finder works on copies of its own of the formula store and of the function's
// points, taken when Find X is pressed, so the main window may paint, show tooltips and
// even go away while it runs without either side seeing the other's data.
//
// Also here, shared with the Equation Solutions dialog: centring the screen view on a
// point, moving a dialog off the point it shows, and the main window's menu state while
// such a dialog is open.

#include <string>
#include <vector>

#include "platform/post_message.h"
#include "platform/window.h"

inline constexpr int kCoordinateInformationDialog = 103;

// Controls of the dialog.
namespace CoordinateControl {
inline constexpr int x_box = 1005;
inline constexpr int find_y = 1008;
inline constexpr int slope_line = 1095;  // "y'=%f", "y'=INDEFINITE" or "y=INDEFINITE"
inline constexpr int find_slope = 1094;  // "Find Y'", hidden for equation graphs
inline constexpr int y_box = 1007;
inline constexpr int find_x = 1009;
inline constexpr int values = 1010;        // the drop-down list of the values found
inline constexpr int values_label = 1138;  // "x=", "y=" or blank
inline constexpr int show = 1033;
inline constexpr int pi_units = 1044;  // "Display in PI Units"
inline constexpr int progress = 1012;
}  // namespace CoordinateControl

// The curve finder tells the dialog it has ended.
inline constexpr int kCurveFindFinishedMessage = kUserMessage + 20;

// The longest text of the x and y boxes.
inline constexpr int kCoordinateTextLimit = 99;

// What the dialog keeps between openings and shows while open.
struct CoordinateInformationState {
    // The texts of the x and y boxes.
    std::string x_text;
    std::string y_text;
    // The values found by the last Find, in the order found; `found_are_y` after Find Y on
    // an equation graph, whose list holds y values for the x of the x box.
    std::vector<double> found;
    bool found_are_y = false;
    bool pi_units = false;  // the list in PI units
};
extern CoordinateInformationState g_coordinate_information;
// The open dialog (modeless), an empty handle while it is closed.
extern WindowHandle g_coordinate_information_window;

// "Find X / Y Values" of the Math dialog: clears the coordinate texts and opens the
// dialog, or shows the open one anew.
void show_coordinate_information();

// A right click on the 2D graph at (px, py), plot-window pixels with y below the toolbar:
// looks for the curve near the click and shows its point (or the clicked x) in the dialog,
// opening it beside the point when it is closed. Does nothing outside the 2D mode and
// while a Find X runs.
void show_coordinate_information_at(int px, int py);

// ---- shared with the Equation Solutions dialog ----

// Scrolls the screen view so that (x, y) lies in the middle of the plot area, as far as
// the canvas allows, and asks for a repaint.
void centre_view_on_point(double x, double y);

// Moves a dialog 5 pixels beside the screen position of the graph point (x, y): to its
// right when the point lies in the left half of the view, else to its left; above it
// when the dialog fits there, else below. Only when the dialog covers the point, unless
// `always`.
void move_dialog_off_point(Window& dialog, double x, double y, bool always = false);

// The main window's menus and toolbar while a modeless dialog works on the graph shown:
// the File, Math, Customization and ThreeD Rotation entries are grayed and the toolbar
// buttons that would open another graph, another analysis or an output are disabled.
// release() puts every one of them back as it was at engage().
class GraphDialogMenuState {
public:
    void engage();
    void release();
    bool engaged() const { return engaged_; }

private:
    bool engaged_ = false;
    std::vector<bool> entries_;
    std::vector<bool> buttons_;
};

#endif
