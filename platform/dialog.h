#ifndef PLATFORM_DIALOG_H
#define PLATFORM_DIALOG_H

// Dialogs built from their templates, resources/dialogs/<number>_<name>.ui (Qt Designer
// format). A template's positions and sizes are dialog units of the font the dialog uses
// (a horizontal unit is a quarter of its average letter width, a vertical unit an eighth
// of its height); the host converts them to pixels, so the dialog grows with its font and
// keeps its arrangement. Every control of a template carries the integer dynamic property
// `id`, its control number; the standard buttons are OK (kOk, 1) and Cancel (kCancel, 2).
// An up-down is a QSpinBox whose integer property `buddy` names the number of its edit
// box: that number reads and sets the spin box's text. Its box takes typed numbers within
// its range; a keystroke that would leave the range is refused, and a number below it
// becomes the least when the box is left. A push button with the boolean property
// `default` answers Enter; without one, OK does.
//
// The procedure of a dialog gets, in order: init (lparam = the creation parameter), then
// commands, notifications, scrolls, timers, user messages, help (F1), context_menu
// (right click; id = the control under the pointer), paint (canvas controls), mouse
// events over the dialog and its canvases, and destroy. Enter sends the command of the
// default button, Esc and the close box send the command kCancel unless the dialog has a
// disabled Cancel button (so a dialog that is computing cannot be closed). Nothing ends a
// dialog but its procedure: end_dialog(result) for a modal one, destroy() (or end_dialog)
// for a modeless one.

#include <cstdint>
#include <functional>

#include "platform/window.h"

// Runs the dialog modally, owned by `owner` (nullptr: no owner), and returns the result
// given to end_dialog. Returns -1 when the template does not exist.
std::intptr_t run_dialog(int template_number, Procedure procedure, const char* procedure_name, Window* owner = nullptr,
                         std::intptr_t parameter = 0);

// Creates and shows a modeless dialog and returns it (nullptr when the template does not
// exist). With `host_control`, the number of a tab control of `owner`, the dialog becomes
// the page of that control's current tab, without a frame of its own.
Window* create_dialog(int template_number, Procedure procedure, const char* procedure_name, Window* owner = nullptr,
                      std::intptr_t parameter = 0, int host_control = 0);

bool dialog_template_exists(int template_number);

// Tests: `driver` is called with every modal dialog once it is shown and running, on the
// dialog's own event loop, so that a test can set texts, press buttons and end it. It is
// called again for dialogs opened from inside (their template_number tells them apart).
// An empty function removes it.
void set_dialog_driver(std::function<void(Window&)> driver);

#endif
