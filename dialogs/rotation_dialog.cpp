/*
 * Lets the user choose a rotation and tries it out on a small demo figure. Control events change
 * g_state and then the shared preview figure, which is drawn again; a timer advances the figure
 * while an animated turn is shown. OK writes the direction and speed to g_rotation, with 'P'
 * standing for a static rotation. Only after the dialog has closed does apply_choice act on the
 * surface, and it still reads the angles and the preset from g_state.
 */
#include "dialogs/rotation_dialog.h"

#include <string>

#include "dialogs/main_window_services.h"
#include "platform/dialog.h"
#include "view3d/preview_figure.h"
#include "view3d/rotation.h"
#include "view3d/rotation_animation.h"
#include "view3d/rotation_turn.h"
#include "view3d/three_d_graph.h"
#include "view3d/three_d_settings.h"

namespace {

using namespace RotationControl;
using view3d::StaticAngles;

constexpr int kHelpTopic = 14;
constexpr int kSpeedLow = 1, kSpeedHigh = 10;

// The direction letter of each button, in the order of their numbers 1201 to 1206.
constexpr char kDirections[6] = {'x', 'X', 'y', 'Y', 'z', 'Z'};
// The pictures are numbered in the order of kDirections: 'y', at index 2, has picture 162 in
// control 1223.
constexpr int kFirstDirectionPicture = 160;

// Reset when the dialog opens, but kept after it closes, because apply_choice needs the angles and
// the preset.
struct DialogState {
    char direction = 'z';  // the checked direction button
    int speed = 5;
    bool demo_running = true;
    bool static_mode = false;
    StaticAngles angles;  // the angle sliders, degrees
    char preset = 'n';    // 't' "Show Top", 'b' "Show Bottom", 'n' none
};
DialogState g_state;

view3d::PreviewFigure& figure() { return view3d::g_preview_figure; }

// 'Y' is at index 3 and gives button 1204. A letter outside the table, such as 'P', gives the 'z'
// button, 1205.
int button_of(char direction) {
    for (int k = 0; k < 6; ++k)
        if (kDirections[k] == direction) return turn_x_down + k;
    return turn_z_up;
}

void redraw_demo(Window& w) {
    // Rendering comes before the repaint request, since the paint event only copies the figure's
    // bitmap.
    view3d::preview_render(figure(), 'y');
    w.repaint_control(demo);
}

// The demo figure stands at the slider angles.
void show_static_demo(Window& w) {
    view3d::PreviewFigure& f = figure();
    f.state = 'P';
    f.angle = 0;
    // The matrix takes the angles in the order z, x, y, unlike the sliders' x, y, z.
    view3d::preview_set_matrix(f, g_state.angles.z, g_state.angles.x, g_state.angles.y);
    redraw_demo(w);
}

// The sliders work in positions of their own, so each angle is converted first. The labels drop
// the fraction: 44.9 is shown as 44.
void show_angles(Window& w) {
    const StaticAngles& a = g_state.angles;
    w.set_position(x_angle, view3d::angle_slider_position(a.x));
    w.set_position(y_angle, view3d::angle_slider_position(a.y));
    w.set_position(z_angle, view3d::angle_slider_position(a.z));
    w.set_text(x_label, std::to_string(static_cast<int>(a.x)) + " Degrees Around X");
    w.set_text(y_label, std::to_string(static_cast<int>(a.y)) + " Degrees Around Y");
    w.set_text(z_label, std::to_string(static_cast<int>(a.z)) + " Degrees Around Z");
}

// Checks at most one of the two boxes. 'n' clears both and leaves the angles alone, which
// on_angle_slider relies on; 't' and 'b' replace the angles with ones worked out from the grid's x
// and y limits.
void apply_preset(Window& w, char preset) {
    const view3d::SurfaceGrid& grid = view3d::g_three_d.grid;
    g_state.preset = preset;
    w.set_checked(show_top, preset == 't');
    w.set_checked(show_bottom, preset == 'b');
    if (preset == 'n') return;
    g_state.angles = view3d::preset_angles(grid.x_beg, grid.x_end, grid.y_beg, grid.y_end, preset == 't');
    show_angles(w);
}

// Switches the enabled controls between the two modes and brings the demo into line. Static mode
// stops the demo and poses it at the sliders; animated mode restarts the turn from angle 0.
void set_mode(Window& w, bool static_mode) {
    g_state.static_mode = static_mode;
    w.set_checked(static_rotation, static_mode);
    w.set_checked(animated_rotation, !static_mode);
    for (int id : {x_angle, y_angle, z_angle, x_label, y_label, z_label, show_top, show_bottom})
        w.enable(id, static_mode);
    for (int k = 0; k < 6; ++k) {
        w.enable(turn_x_down + k, !static_mode);
        w.enable(first_picture + k, !static_mode);
    }
    w.enable(speed, !static_mode);
    w.enable(stop, !static_mode);
    if (static_mode) {
        g_state.demo_running = false;
        show_static_demo(w);
        return;
    }
    figure().state = g_state.direction;
    figure().angle = 0;
    g_state.demo_running = true;
    w.set_text(stop, "Stop");
    redraw_demo(w);
}

// Picking a direction also restarts a paused demo, so the Stop button gets its first caption back.
void choose_direction(Window& w, char direction) {
    g_state.direction = direction;
    w.check_radio(turn_x_down, turn_z_down, button_of(direction));
    figure().state = direction;
    figure().angle = 0;
    g_state.demo_running = true;
    w.set_text(stop, "Stop");
    w.enable(stop, true);
    redraw_demo(w);
}

void on_init(Window& w) {
    const view3d::RotationSettings& r = view3d::g_rotation;
    g_state = DialogState{};
    // The working copy is taken before the figure is pointed at it and before its direction is
    // read below.
    view3d::take_working_copy();
    view3d::PreviewFigure& f = figure();
    f.working = &view3d::g_three_d_working;
    const Rect area = w.control_rect(demo);
    view3d::preview_bitmap(f, area.width, area.height);
    view3d::preview_setup(f, view3d::main_preview_source());

    for (int k = 0; k < 6; ++k) w.set_picture(first_picture + k, kFirstDirectionPicture + k);
    const char direction = view3d::g_three_d_working.rotation_direction;
    // The dialog needs a letter that has a button, even when the current rotation is static.
    // Working 'x' gives 'x'; working 'P' with saved 'Y' gives 'Y'; 'P' in both gives 'z'.
    g_state.direction = direction == 'P' ? r.direction == 'P' ? 'z' : r.direction : direction;
    w.check_radio(turn_x_down, turn_z_down, button_of(g_state.direction));
    g_state.speed = r.speed;
    w.set_range(speed, kSpeedLow, kSpeedHigh);
    w.set_position(speed, r.speed);
    for (int id : {x_angle, y_angle, z_angle}) w.set_range(id, view3d::kAngleSliderLow, view3d::kAngleSliderHigh);
    g_state.angles = {r.static_angles[0], r.static_angles[1], r.static_angles[2]};
    show_angles(w);
    // The presets come after the saved angles because they overwrite them. If both flags were set,
    // Show Bottom would win.
    if (r.show_top == 'y') apply_preset(w, 't');
    if (r.show_bottom == 'y') apply_preset(w, 'b');
    w.start_timer(kDemoTimer, kDemoTimerMilliseconds);
    // Comes last, since it draws the first demo picture from the direction and angles set above.
    set_mode(w, direction == 'P');
}

void on_angle_slider(Window& w, int id, int position) {
    const double angle = view3d::angle_of_slider(position);
    if (id == x_angle) g_state.angles.x = angle;
    if (id == y_angle) g_state.angles.y = angle;
    if (id == z_angle) g_state.angles.z = angle;
    // A slider moved by hand no longer matches a preset, so both boxes are cleared while the new
    // angle is kept.
    apply_preset(w, 'n');
    show_angles(w);
    show_static_demo(w);
}

void on_timer(Window& w) {
    // The timer keeps ticking in static mode and while paused; those ticks are ignored here.
    if (!g_state.demo_running || g_state.static_mode) return;
    const char d = g_state.direction;
    // Capital and small letters turn opposite ways, but for z it is the small one that counts up.
    // At speed 5, 'z' goes 5, 10, 15 and 'Z' goes -5, -10, -15, one step per timer tick.
    figure().angle += (d == 'X' || d == 'Y' || d == 'z') ? g_state.speed : -g_state.speed;
    redraw_demo(w);
}

void on_ok(Window& w) {
    view3d::RotationSettings& r = view3d::g_rotation;
    r.direction = g_state.static_mode ? 'P' : g_state.direction;
    r.speed = w.position(speed);
    w.stop_timer(kDemoTimer);
    w.end_dialog(1);
}

std::intptr_t on_command(Window& w, const Event& e) {
    if (e.code != Notification::clicked) return 0;
    // The button numbers are consecutive, so the distance from the first one indexes the table:
    // 1203 gives index 2, 'y'.
    if (e.id >= turn_x_down && e.id <= turn_z_down) {
        choose_direction(w, kDirections[e.id - turn_x_down]);
        return 1;
    }
    switch (e.id) {
        // The mode follows the button's state after the click. Clearing one button selects the
        // other mode, and set_mode then leaves exactly one of them checked.
        case animated_rotation: set_mode(w, !w.checked(animated_rotation)); return 1;
        case static_rotation: set_mode(w, w.checked(static_rotation)); return 1;
        case stop:
            // Only pauses: the figure's angle is kept, so Resume goes on from where it stood.
            g_state.demo_running = !g_state.demo_running;
            w.set_text(stop, g_state.demo_running ? "Stop" : "Resume");
            return 1;
        case show_top:
        case show_bottom: {
            const bool checked = w.checked(e.id);
            apply_preset(w, !checked ? 'n' : e.id == show_top ? 't' : 'b');
            show_static_demo(w);
            return 1;
        }
        case kOk: on_ok(w); return 1;
        case kCancel:
            w.stop_timer(kDemoTimer);
            w.end_dialog(0);
            return 1;
        default: return 0;
    }
}

std::intptr_t rotation_dialog_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: on_init(w); return 1;
        case EventKind::command: return on_command(w, e);
        case EventKind::scroll:
            if (e.scroll == ScrollCode::end_scroll) return 0;
            // A new speed needs no redraw; the next timer tick uses it.
            if (e.id == speed) g_state.speed = e.value;
            if (e.id == x_angle || e.id == y_angle || e.id == z_angle) on_angle_slider(w, e.id, e.value);
            return 1;
        case EventKind::timer:
            if (e.id == kDemoTimer) on_timer(w);
            return 1;
        case EventKind::paint:
            if (e.id == demo && e.surface) {
                const Surface& bitmap = figure().bitmap;
                e.surface->copy_from(bitmap, 0, 0, bitmap.width(), bitmap.height(), 0, 0);
            }
            return 1;
        case EventKind::left_up:
            // A click on a direction's picture acts as a click on its button.
            if (!g_state.static_mode && e.id >= first_picture && e.id < first_picture + 6)
                w.click(turn_x_down + (e.id - first_picture));
            return 1;
        case EventKind::help:
        case EventKind::context_menu: g_main_services.show_help(kHelpTopic, nullptr); return 1;
        default: return 0;
    }
}

// After OK: the surface stands at the chosen angles or starts its turn.
void apply_choice() {
    view3d::RotationSettings& r = view3d::g_rotation;
    if (r.direction != 'P') {
        view3d::start_animated_rotation();
        return;
    }
    StaticAngles angles = g_state.angles;
    // The flags are written only for a static rotation, and init reads them to check the boxes
    // again at the next opening.
    r.show_top = g_state.preset == 't' ? 'y' : 'n';
    r.show_bottom = g_state.preset == 'b' ? 'y' : 'n';
    if (g_state.preset != 'n') {
        // With a preset, the angles are worked out again from the grid's limits instead of being
        // taken from the sliders.
        const view3d::SurfaceGrid& grid = view3d::g_three_d.grid;
        angles = view3d::preset_angles(grid.x_beg, grid.x_end, grid.y_beg, grid.y_end, g_state.preset == 't');
    }
    view3d::apply_static_rotation(angles);
}

}  // namespace

std::intptr_t run_rotation_dialog() {
    const std::intptr_t result = run_dialog(kRotationDialog, rotation_dialog_procedure, "3D Rotation Dialog Procedure",
                                            g_main_services.window());
    if (result != 1) return 0;
    apply_choice();
    return 1;
}
