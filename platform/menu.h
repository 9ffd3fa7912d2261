#ifndef PLATFORM_MENU_H
#define PLATFORM_MENU_H

// Menus and accelerators from tables, addressed by command number.
//
// A menu table, resources/menus/<number>_<name>.menu, is one entry a line:
//     popup "File"                  opens a popup (a top-level entry, or nested in a popup)
//     item 40009 "Two D Graph"      a command; "\t" in a caption separates the shortcut text
//     separator
//     end                           closes the innermost popup
//     command 40114 "ThreeD Rotation"   a top-level entry that is itself a command
// Lines starting with # are comments. An accelerator table,
// resources/menus/<number>_<name>.accelerators, is "<key> <command>" a line, keys written
// as Qt writes them ("Ctrl+A", "Del", "F1").
//
// Choosing a menu item or pressing an accelerator sends the command event with its number
// (code clicked) to the window's procedure. A grayed top-level entry keeps the states of
// its items; they are reachable again once it is enabled. A key whose command is a menu
// item that cannot be reached (grayed, or in a grayed entry) sends nothing.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

// Gives a frame window the menu bar of a table, replacing any it had. False: no such table.
bool load_menu_bar(Window& window, int table);
// Makes an accelerator table act on a window (and on nothing else). False: no such table.
bool load_accelerators(Window& window, int table);

// Items of the menu bar, by command number.
void menu_enable(Window& window, int command, bool enabled);  // false: grayed
bool menu_enabled(const Window& window, int command);
void menu_check(Window& window, int command, bool checked);
bool menu_checked(const Window& window, int command);
void menu_set_caption(Window& window, int command, std::string_view caption);
std::string menu_caption(const Window& window, int command);
bool menu_has_item(const Window& window, int command);
// Every command of the menu bar, in menu order.
std::vector<int> menu_commands(const Window& window);

// Top-level entries by position (0 = the first), and popups nested in them.
void menu_enable_top(Window& window, int position, bool enabled);
bool menu_top_enabled(const Window& window, int position);
int menu_top_count(const Window& window);
std::string menu_top_caption(const Window& window, int position);
void menu_enable_popup(Window& window, int top_position, int popup_position, bool enabled);
bool menu_popup_enabled(const Window& window, int top_position, int popup_position);

// True when the user can reach the item: it and every entry it lies in are enabled.
bool menu_reachable(const Window& window, int command);
// Chooses an item as the user would; false (and nothing sent) when it is not reachable.
bool menu_choose(Window& window, int command);

// Presses a key of the window's accelerator table ("Ctrl+A", "F1"); false when the table
// has no such key.
bool press_accelerator(Window& window, std::string_view key);
// The command of a key in the window's accelerator table, 0 when none.
int accelerator_command(const Window& window, std::string_view key);

// Context menus: shows popup number `popup` (0 = the first) of a menu table at a screen
// point (its right edge there with align_right) and waits for the choice. The chosen
// command is sent to the window's procedure and returned; 0 when the menu was dismissed.
// Items listed in `grayed` are shown grayed.
int show_popup_menu(Window& window, int table, int popup, int screen_x, int screen_y, bool align_right = false,
                    const std::vector<int>& grayed = {});

// Tests: the responder answers every context menu instead of the user, given the table,
// the popup and its enabled commands; it returns the command to choose (0: dismiss).
using PopupMenuResponder = std::function<int(int table, int popup, const std::vector<int>& commands)>;
void set_popup_menu_responder(PopupMenuResponder responder);

#endif
