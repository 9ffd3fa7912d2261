#ifndef SHELL_MAIN_WINDOW_H
#define SHELL_MAIN_WINDOW_H

// The main window "QUORVANE": its procedure ("Main Window Procedure"), the controls that
// sit on it and the handles of the modeless dialogs that belong to it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/main_window_commands.h"
#include "platform/surface.h"
#include "platform/tooltip.h"
#include "platform/window.h"

// Numbers of the main window's own controls. The buttons carry their command numbers.
inline constexpr int kVerticalScrollBar = 901;
inline constexpr int kHorizontalScrollBar = 902;

// Resources of the main window.
inline constexpr int kMainMenu = 102;
inline constexpr int kSelectionMenu = 124;
inline constexpr int kToolbarTable = 119;
inline constexpr int kLoadingDialog = 116;

// The main window and what lives with it, one object for the whole run.
struct MainWindow {
    Window* window = nullptr;

    // The title picture, 784 by 482; drawn again on every return to the title page.
    Surface title_picture;

    // The graph tooltip (curves, grid lines, the title picture's curves) and the button
    // tooltip (the title-page buttons and the 3D step buttons).
    std::unique_ptr<Tooltip> graph_tooltip;
    std::unique_ptr<Tooltip> button_tooltip;
    int button_tooltip_tool = 0;  // the button the button tooltip was shown for, 0 none

    // The last mouse position the message loop's tooltip tracking saw (client coordinates).
    int last_mouse_x = -10;
    int last_mouse_y = -10;

    // The modeless dialogs of the main window, offered every message in this order; empty
    // handles while closed.
    WindowHandle three_d_tooltip_message;

    int mouse_hook = 0;
    int tracking_hook = 0;

    // The entries as the end of the desktop session settled them (written, or declined by
    // the user): the close that ends the session asks nothing more about the same entries.
    // A later change (the log-out was cancelled and the user went on) asks again.
    std::optional<std::string> entries_settled_at_session_end;
};

extern MainWindow g_main;

// Creates the main window (hidden): the screen view's surface, the toolbar, the menus in
// their title-page state. Returns false when the window could not be made.
bool create_main_window();

// The main window's procedure.
std::intptr_t main_window_procedure(Window& window, const Event& event);

// The quit sequence: asks about unsaved entries (and writes them on Yes), then destroys
// the main window, which ends the message loop.
void quit_program();

// The end of the desktop session (the session manager's request to save): the quit
// sequence's question and writing, without the end of the program.
void end_of_session(bool may_ask);

#endif
