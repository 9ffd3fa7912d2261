#ifndef DIALOGS_ABOUT_DIALOG_H
#define DIALOGS_ABOUT_DIALOG_H

// The About box ("About Dialog Procedure"): the program's picture, its name and version
// and the maker's notice lines under them. F1 or a right click shows the help topic of the
// program; OK, Esc and the close box close it.

#include <cstdint>
#include <string>

inline constexpr int kAboutDialog = 223;
inline constexpr int kAboutPicture = 224;

// Controls of the dialog.
namespace AboutControl {
inline constexpr int name_and_version = 1270;
inline constexpr int notice = 1271;
inline constexpr int picture = 1272;
}  // namespace AboutControl

// What the box says; the shell fills it in from the build's settings.
struct AboutText {
    std::string name_and_version;  // "Quorvane 1.0"
    std::string notice;            // the owner and the maker's addresses, one a line
};

// Runs the box modally over the main window; ends with 0.
std::intptr_t run_about_box(const AboutText& text);

#endif
