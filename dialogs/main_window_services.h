#ifndef DIALOGS_MAIN_WINDOW_SERVICES_H
#define DIALOGS_MAIN_WINDOW_SERVICES_H

// What the dialogs ask of the main window. The shell fills these in at start-up; until then
// (and in tests that fill in none) there is no main window and every request does nothing.
// The dialog tests fill in their own to record what a dialog asked for.

#include <functional>

#include "platform/window.h"

struct MainWindowServices {
    // The main window, null before it is made and after it is gone: the owner of the
    // dialogs, its repaints, its menu items and toolbar buttons by command number, the
    // screen position of a graph point, the handle the workers post their progress to.
    std::function<Window*()> window = [] { return static_cast<Window*>(nullptr); };

    // The mode: a 2D function, an equation or a 3D graph is shown.
    std::function<bool()> graph_present = [] { return false; };
    // The menu and toolbar states of the modes after an entry dialog changed the graph.
    std::function<void()> state_entry = [] {};
    std::function<void()> state_2d = [] {};
    std::function<void()> state_equation = [] {};
    std::function<void()> state_3d = [] {};
    // "Draw Grid" / "Erase Grid" and the grid button, after the grid went off.
    std::function<void()> update_grid_caption = [] {};
    // The second function's menu items and button, after it was computed or given up.
    std::function<void()> second_function_added = [] {};
    std::function<void()> erase_second_function = [] {};
    // The integral shown (1) or not (0), with "Erase Integral".
    std::function<void(int flag)> set_integral_shown = [](int) {};
    // The toolbar shown or hidden (the customization dialogs' "Display Toolbar"): its
    // height goes to or comes from the graph area.
    std::function<void(bool shown)> set_toolbar_shown = [](bool) {};
    // A new entry replaces the 3D graph shown.
    std::function<void()> release_three_d_graph = [] {};

    // Shows a help topic, with an anchor inside its page or nullptr.
    std::function<void(int topic, const char* anchor)> show_help = [](int, const char*) {};
};

extern MainWindowServices g_main_services;

#endif
