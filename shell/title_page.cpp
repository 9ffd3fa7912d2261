/*
 * Draws the title picture and looks after the main window's picture buttons, their tooltips and
 * the toolbar's texts. create_title_buttons makes the controls from two tables at the origin, and
 * layout_buttons then places them by the client size and the state of the graph. mouse_hook turns
 * a mouse move into a button tooltip and a right click on the toolbar into a help page, with the
 * lookup functions supplying text and page. The window, the tooltips and the last tool shown live
 * in g_main, so the main window must exist before its buttons, and the tooltip windows before the
 * hook meets a button.
 */
#include "shell/title_page.h"

#include <cmath>
#include <vector>

#include "platform/screen.h"
#include "platform/toolbar.h"
#include "shell/commands.h"
#include "shell/help.h"
#include "shell/main_window.h"
#include "shell/three_d_window.h"
#include "view2d/graph_view.h"
#include "view3d/rotation.h"

namespace {

// ---- the title picture ----

// The world of the picture: x from -18 to 18 and y from -40 to 90 inside the plot area.
constexpr int kPlotLeft = 40, kPlotRight = 744, kPlotTop = 112, kPlotBottom = 462;
constexpr double kXFrom = -18, kXTo = 18, kYFrom = -40, kYTo = 90;

// Maps a world x to a pixel column, rounded to the nearest: x = 0 gives 40 + 18 / 36 * 704 = 392.
int picture_x(double x) {
    return kPlotLeft + static_cast<int>(std::lround((x - kXFrom) / (kXTo - kXFrom) * (kPlotRight - kPlotLeft)));
}
// Subtracts from the bottom edge because pixel rows grow downwards: y = 0 gives 462 - 108 = 354,
// and y = 90 gives the top edge, 112.
int picture_y(double y) {
    return kPlotBottom - static_cast<int>(std::lround((y - kYFrom) / (kYTo - kYFrom) * (kPlotBottom - kPlotTop)));
}

// The test for 0 is needed: draw_curve's column 392 is exactly x = 0, where sin(x)/x would be 0/0.
// The limit there is 1, hence 80.
double sinc80(double x) { return x == 0 ? 80 : std::sin(x) / x * 80; }
// The quotient rule on sin(x)/x, times 80. The curve is even, so its slope at 0 is 0; the formula
// itself would give no number there.
double sinc80_derivative(double x) { return x == 0 ? 0 : (std::cos(x) / x - std::sin(x) / (x * x)) * 80; }
double second_curve(double x) { return std::sin(x) * x + 10; }

// Samples f once for every pixel column of the plot, both edges included, which makes 705 points
// joined by one polyline.
void draw_curve(Surface& s, double (*f)(double), Colour colour) {
    std::vector<SurfacePoint> points;
    for (int px = kPlotLeft; px <= kPlotRight; ++px) {
        double x = kXFrom + (px - kPlotLeft) * (kXTo - kXFrom) / (kPlotRight - kPlotLeft);
        // Values outside the world are held at its lower or upper edge, so a curve cannot run over
        // the heading or out of the plot.
        double y = std::fmin(std::fmax(f(x), kYFrom), kYTo);
        points.push_back({px, picture_y(y)});
    }
    s.select_pen(solid_pen(colour, 3));
    s.polyline(points.data(), static_cast<int>(points.size()));
}

// Measures with the font selected at the time, so the font must be chosen before the call. A text
// 224 pixels wide starts at (784 - 224) / 2 = 280.
void centred_text(Surface& s, int y, const char* text) {
    int width = s.text_width(text);
    s.text((kTitlePictureWidth - width) / 2, y, text);
}

// ---- buttons ----

struct ButtonSpec {
    // Doubles as the control's identifier: the same number is used later to show, move and repaint
    // the button and to find its tooltip.
    int command;
    const char* caption;
    int bitmap;
    int width, height;
};

// layout_buttons repeats these sizes as plain numbers, so a change here must be made there too.
constexpr ButtonSpec kTitleButtons[] = {
    {Command::web_page_button, "WEB PAGE", 225, 250, 163},
    {Command::two_d_button, "TWO D GRAPH", 174, 175, 115},
    {Command::equation_button, "EQUATION", 173, 175, 115},
    {Command::three_d_button, "THREE D GRAPH", 237, 175, 115},
};

constexpr ButtonSpec kThreeDButtons[] = {
    {Command::stop_rotation, "STOP", 178, 111, 40},     {Command::resume_rotation, "RESUME", 176, 111, 40},
    {Command::return_rotation, "RETURN", 177, 111, 40}, {Command::shading, "SHADING", 180, 111, 40},
    {Command::move_back, "MOVE BACK", 210, 40, 40},     {Command::move_forward, "MOVE FORWARD", 211, 40, 40},
};

// A null result tells mouse_hook that the control has no tooltip; Stop, Resume, Return and Shading
// end up there, as does a pointer over no button.
const char* button_tooltip_text(int control) {
    switch (control) {
        case Command::web_page_button: return "Click Here To See Our Webpage";
        case Command::two_d_button:
        case Command::equation_button:
        case Command::three_d_button: return "Click Here To Begin";
        case Command::move_back: return "Move Back";
        case Command::move_forward: return "Move Forward";
        default: return nullptr;
    }
}

}  // namespace

void draw_title_picture(Surface& s, double ratio) {
    // Everything below is placed in the 784 by 482 coordinates whatever the ratio is; only the
    // bitmap is told about it.
    s.create_bitmap(kTitlePictureWidth, kTitlePictureHeight, ratio);
    s.fill(rgb(255, 255, 255));

    // The program's name and what it is.
    s.set_text_background_mode(TextBackground::transparent);
    s.set_text_colour(rgb(0, 0, 120));
    SurfaceFont name = SurfaceFont::courier_new(46, 28, 700);
    s.select_font(name);
    centred_text(s, 10, "QUORVANE");
    SurfaceFont line = SurfaceFont::courier_new(18, 9, 500);
    s.select_font(line);
    centred_text(s, 62, "A GRAPHING CALCULATOR FOR 2D, EQUATION AND 3D GRAPHS");

    // The grid and the axes.
    s.select_pen(dotted_pen(rgb(170, 190, 200)));
    for (int gx = -15; gx <= 15; gx += 5) s.line(picture_x(gx), kPlotTop, picture_x(gx), kPlotBottom);
    for (int gy = -40; gy <= 90; gy += 20) s.line(kPlotLeft, picture_y(gy), kPlotRight, picture_y(gy));
    // The axes follow the grid so that they cover the dotted lines at x = 0 and y = 0.
    s.select_pen(solid_pen(rgb(110, 110, 110)));
    s.line(kPlotLeft, picture_y(0), kPlotRight + 1, picture_y(0));
    s.line(picture_x(0), kPlotTop, picture_x(0), kPlotBottom + 1);
    SurfaceFont labels = SurfaceFont::courier_new(12, 6, 500);
    s.select_font(labels);
    s.set_text_colour(rgb(90, 90, 90));
    for (int gx = -15; gx <= 15; gx += 5) {
        // Zero gets no label on either axis, since both labels would crowd the crossing point.
        if (gx == 0) continue;
        std::string text = std::to_string(gx);
        s.text(picture_x(gx) - s.text_width(text.c_str()) / 2, picture_y(0) + 3, text.c_str());
    }
    for (int gy = -40; gy <= 80; gy += 20) {
        if (gy == 0) continue;
        std::string text = std::to_string(gy);
        s.text(picture_x(0) + 4, picture_y(gy) - 6, text.c_str());
    }

    // The three demonstration curves, in the colours the title page's tooltips know.
    draw_curve(s, second_curve, kTitleSecondColour);
    draw_curve(s, sinc80_derivative, kTitleDerivativeColour);
    // Drawn last, so where curves cross, the pixel has this colour and the tooltip names this
    // function.
    draw_curve(s, sinc80, kTitleFunctionColour);

    // Their names, beside a sample of each line.
    s.select_font(line);
    s.set_text_colour(rgb(0, 0, 120));
    struct Legend {
        Colour colour;
        const char* text;
    } legend[] = {{kTitleFunctionColour, "y = sin(x)/x*80"},
                  {kTitleDerivativeColour, "its derivative"},
                  {kTitleSecondColour, "y = sin(x)*x+10"}};
    int y = kPlotTop + 2;
    for (const Legend& entry : legend) {
        // The sample bars use the curves' own colours, so a colour lookup on a bar gives the same
        // tooltip text as on its curve.
        s.fill_rect(kPlotRight - 250, y + 7, kPlotRight - 220, y + 10, entry.colour);
        s.text(kPlotRight - 212, y, entry.text);
        y += 22;
    }

    s.select_pen(solid_pen(rgb(180, 180, 180)));
    // The frame spans the whole finished picture, so the brush selected here must leave the inside
    // alone; a filling one would wipe out all that was drawn.
    s.select_brush(SurfaceBrush{true, 0});
    s.rectangle(0, 0, kTitlePictureWidth, kTitlePictureHeight);
}

// The blue and the red must match exactly, while the purple has a tolerance of 2 in its red part:
// rgb(155, 0, 255) still matches, rgb(156, 0, 255) does not. A step of one in green already
// changes the number by 256.
std::string title_tooltip_for_colour(Colour colour) {
    if (colour == kTitleFunctionColour) return "(sin(x)/x*80)";
    if (colour == kTitleDerivativeColour) return "DERIVATIVE (sin(x)/x*80)";
    // Compared as whole colour numbers with red in the lowest byte, as the colours were
    // always stored: the near purples differ only in their red part.
    auto as_number = [](Colour c) { return red_of(c) + (green_of(c) << 8) + (blue_of(c) << 16); };
    if (std::abs(as_number(colour) - as_number(kTitleSecondColour)) < 3) return "(sin(x)*x+10)";
    return {};
}

// The positions are placeholders until layout_buttons runs. The 3D buttons are hidden at once, as
// they have no place on the title page.
void create_title_buttons() {
    Window& w = *g_main.window;
    for (const ButtonSpec& b : kTitleButtons)
        w.create_control(ControlKind::picture_button, b.command, b.caption, {0, 0, b.width, b.height}, b.bitmap);
    for (const ButtonSpec& b : kThreeDButtons) {
        w.create_control(ControlKind::picture_button, b.command, b.caption, {0, 0, b.width, b.height}, b.bitmap);
        w.show(b.command, false);
    }
}

void show_title_buttons(bool shown) {
    for (const ButtonSpec& b : kTitleButtons) g_main.window->show(b.command, shown);
}

void layout_buttons() {
    // A layout request may come before the window exists and is then ignored.
    if (!g_main.window) return;
    Window& w = *g_main.window;
    const GraphView& view = g_screen_view;
    const int right = w.client_width();
    const int bottom = w.client_height();
    const int sb = scroll_bar_width();
    const int top = toolbar_height(w);
    // One button goes to each corner. Room for a scroll bar is kept free at the right and bottom:
    // with a client width of 800 and a bar of 16, the Two D button starts at 800 - 16 - 175 = 609.
    if (view.graph_shown == 0) {
        const int below_toolbar = top + static_cast<int>(view.margin_y);
        w.move_control(Command::web_page_button, {3, below_toolbar, 250, 163});
        w.move_control(Command::two_d_button, {right - sb - 175, bottom - sb - 115, 175, 115});
        w.move_control(Command::equation_button, {3, bottom - sb - 115, 175, 115});
        w.move_control(Command::three_d_button, {right - sb - 175, below_toolbar, 175, 115});
    }
    // The full-screen state counts as well, so the rotation's buttons are placed even when
    // three_d_graph is not set.
    if (view.three_d_graph || three_d_full_screen()) {
        w.move_control(Command::stop_rotation, {right - sb - 111, top, 111, 40});
        // Resume takes the very place of Stop, so only one of the two can usefully be visible at a
        // time.
        w.move_control(Command::resume_rotation, {right - sb - 111, top, 111, 40});
        // Return stands where Stop would while a static rotation shows.
        const int return_x = view3d::g_rotation.rotation.state == 'P' ? right - sb - 111 : right - sb - 222;
        w.move_control(Command::return_rotation, {return_x, top, 111, 40});
        if (view.three_d_graph) w.move_control(Command::shading, {right - sb - 333, top, 111, 40});
        // The two move buttons fill the 80 pixels left of Return's usual place, which lies inside
        // Shading's area. With a width of 800 and a bar of 16, Shading covers 451 to 562, Move
        // Back starts at 482 and Move Forward at 522.
        w.move_control(Command::move_back, {right - sb - 302, top, 40, 40});
        w.move_control(Command::move_forward, {right - sb - 262, top, 40, 40});
        for (const ButtonSpec& b : kThreeDButtons) w.repaint_control(b.command);
    }
}

// mouse_hook uses the button tooltip without testing for it, so this has to run before the pointer
// can reach a button.
void create_tooltip_windows() {
    g_main.graph_tooltip = std::make_unique<Tooltip>(5000, 10, 1);
    g_main.button_tooltip = std::make_unique<Tooltip>(1000, 10, 0);
}

// Add Function and Grid name what the next click will do, so their texts depend on the current
// state and must be asked for anew each time. In the full-screen state no button has a text.
std::string toolbar_text(int command) {
    if (three_d_full_screen()) return {};
    switch (command) {
        case Command::two_d_graph: return "FUNCTION";
        case Command::add_function: return second_function_shown() ? "ERASE SECOND FUNCTION" : "ADD SECOND FUNCTION";
        case Command::switch_functions: return "SWITCH FUNCTIONS";
        case Command::equation: return "EQUATION WITH TWO VARIABLES";
        case Command::three_d_graph: return "THREE D FUNCTION F (X, Y)";
        case Command::save_as_file: return "SAVE TO FILE";
        case Command::print: return "PRINT";
        case Command::copy: return "COPY SELECTION";
        case Command::math_dialog: return "MATH DIALOG";
        case Command::calculator: return "OPEN CALCULATOR";
        case Command::mouse_move: return "MOUSE MOVE";
        case Command::mouse_select: return "MOUSE SELECT";
        case Command::grid: return g_screen_view.grid_on == 1 ? "ERASE GRID" : "DRAW GRID";
        case Command::zoom_in_both: return "ZOOM IN";
        case Command::zoom_out_both: return "ZOOM OUT";
        case Command::restore: return "RESTORE ZOOM";
        case Command::rotate_right: return "ROTATE RIGHT";
        case Command::rotate_left: return "ROTATE LEFT";
        case Command::drawing_process: return "SHOW DRAWING PROCESS";
        case Command::return_to_title_button: return "RETURN TO TITLE PAGE";
        default: return {};
    }
}

// An empty name means no help: mouse_hook then ignores the right click.
std::string toolbar_help_page(int command) {
    switch (command) {
        case Command::two_d_graph: return help_page_name(11);
        case Command::three_d_graph: return help_page_name(12);
        case Command::rotate_right:
        case Command::rotate_left: return help_page_name(14);
        case Command::equation: return help_page_name(17);
        case Command::zoom_out_both:
        case Command::restore: return help_page_name(22);
        case Command::add_function: return help_page_name(29);
        case Command::switch_functions: return help_page_name(29, "switch");
        case Command::mouse_move:
        case Command::mouse_select: return help_page_name(30);
        default: return {};
    }
}

std::string button_help_page(int control) {
    switch (control) {
        case Command::two_d_button: return help_page_name(11);
        case Command::three_d_button: return help_page_name(12);
        case Command::equation_button: return help_page_name(17);
        case Command::stop_rotation:
        case Command::resume_rotation:
        case Command::return_rotation:
        case Command::shading: return help_page_name(15);
        default: return {};
    }
}

void mouse_hook(const MouseHookEvent& e) {
    if (!g_main.window) return;
    Window& w = *g_main.window;
    if (e.kind == EventKind::mouse_move) {
        // A control counts only when the event belongs to the main window itself, since another
        // window may use the same control numbers.
        const char* text = e.window == w.handle() ? button_tooltip_text(e.control) : nullptr;
        if (!text) {
            // button_tooltip_tool is 0 while no tool is shown, so hide is called once on leaving a
            // button and not on every later move.
            if (g_main.button_tooltip_tool != 0) g_main.button_tooltip->hide();
            g_main.button_tooltip_tool = 0;
            return;
        }
        // A new tool shows its text; moving over the same one leaves the tooltip to its time.
        if (e.control != g_main.button_tooltip_tool) {
            g_main.button_tooltip_tool = e.control;
            g_main.button_tooltip->show(text, e.screen_x, e.screen_y);
        }
        return;
    }
    if (e.kind == EventKind::right_up) {
        Rect bar = toolbar_screen_rect(w);
        // The event and the toolbar's rectangle are both in screen coordinates; right clicks
        // outside the bar are left alone here.
        if (!bar.contains(e.screen_x, e.screen_y)) return;
        std::string page = toolbar_help_page(toolbar_command_at(w, e.screen_x, e.screen_y));
        if (!page.empty()) show_help_page_or_ask(page);
    }
}
