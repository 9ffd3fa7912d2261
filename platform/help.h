#ifndef PLATFORM_HELP_H
#define PLATFORM_HELP_H

// The help viewer: the compiled help file QuorvaneHelp.qch, shown in
// one window titled "Quorvane Help" with a contents, an index and a search pane beside
// the page, and back, forward, print and show/hide-panes buttons. The contents follow the
// page shown. The help collection the viewer needs is kept in the user's cache directory,
// so the help works when the program is installed read-only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Opens the help window (or brings it forward) at a page of the help file: "file16.htm",
// or with an anchor "file29.htm#switch". False when the help file is missing or cannot be
// read; nothing is shown then.
bool show_help_page(std::string_view page);

// The places QuorvaneHelp.qch is looked for, in this order: beside the program (the build
// tree) and the installed data directory (share/quorvane beside the installed bin/).
std::vector<std::string> help_file_places();
// The first of those places that holds a readable help file, else the first place; a path
// set here takes their place (tests), an empty one gives them back.
std::string help_file_path();
void set_help_file_path(std::string path);

// The page the help window shows ("" while it is closed), the title of that page, and
// closing the window.
std::string help_window_page();
std::string help_window_page_title();
bool help_window_open();
void close_help_window();

// Tests: the viewer takes every request instead of the help window; an empty function
// removes it.
using HelpViewer = std::function<bool(std::string_view page)>;
void set_help_viewer(HelpViewer viewer);

#endif
