#ifndef SHELL_TITLE_PAGE_H
#define SHELL_TITLE_PAGE_H

// The controls on the main window: the title picture and the four title-page buttons,
// the row of 3D tool buttons, the toolbar's tooltips and right-click help, and the two
// tooltip windows with the hook that feeds the button tooltip.

#include <string>

#include "platform/mouse_hook.h"
#include "platform/surface.h"

// The title picture's size and the colours of its three demonstration curves, which the
// title page's tooltips recognise by the pixel under the mouse.
inline constexpr int kTitlePictureWidth = 784;
inline constexpr int kTitlePictureHeight = 482;
inline constexpr Colour kTitleFunctionColour = rgb(0, 0, 255);
inline constexpr Colour kTitleDerivativeColour = rgb(255, 0, 0);
inline constexpr Colour kTitleSecondColour = rgb(153, 0, 255);

// Draws the title picture (784 by 482): the curves of sin(x)/x*80, its derivative and
// sin(x)*x+10 over a grid, with the program's name; at `ratio` device pixels per pixel for
// a HiDPI window (the same picture, drawn at the device's resolution).
void draw_title_picture(Surface& picture, double ratio = 1);

// The tooltip of the title picture for the colour of a pixel, "" for none.
std::string title_tooltip_for_colour(Colour colour);

// Creates the four title-page buttons and the six 3D tool buttons (hidden).
void create_title_buttons();
void show_title_buttons(bool shown);
// Places the buttons for the current client size (title page, or the 3D mode).
void layout_buttons();

// Creates the two tooltip windows.
void create_tooltip_windows();

// The toolbar's tooltip text for a button ("" for none).
std::string toolbar_text(int command);
// The help page a right click on a toolbar button opens ("" for none).
std::string toolbar_help_page(int command);
// The help page a right click on a title-page or 3D tool button opens ("" for none).
std::string button_help_page(int control);

// The mouse hook ("Mouse Hook Procedure"): button tooltips and the toolbar's help.
void mouse_hook(const MouseHookEvent& event);

#endif
