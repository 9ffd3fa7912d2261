#ifndef SHELL_COMMANDS_H
#define SHELL_COMMANDS_H

// The command table of the main window: every menu item, accelerator, toolbar button and
// button of the main window sends its command number here.

#include <cstdint>

#include "dialogs/main_window_commands.h"

// Runs a command of the main window.
void on_command(int command);

// The commands that keep an existing selection; every other one clears it first.
bool command_keeps_selection(int command);

// Removes the second function (its points, the caption of "Add Another Function", the
// state of "Switch Functions" and of the toolbar's button).
void erase_second_function();
// What the shell shows once a second function has been computed.
void second_function_added();
// The painted area and integral title are shown (1) or not (0); "Erase Integral" follows.
void set_integral_shown(int flag);

// Switch Functions (40054) and Return To Title Page (40110, 40111).
void switch_functions();
void return_to_title_page();

#endif
