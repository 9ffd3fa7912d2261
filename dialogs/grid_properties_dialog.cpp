#include "dialogs/grid_properties_dialog.h"

#include <vector>

#include "dialogs/main_window_services.h"
#include "formula/display_settings.h"
#include "platform/dialog.h"
#include "view2d/graph_view.h"
#include "view2d/grid.h"
#include "view3d/three_d_graph.h"

namespace {

namespace C = GridControl;

// An axis of the dialog: its PI box, its list, the candidate lists it draws from (2D or 3D
// box) and the settings it edits.
struct GridAxisControls {
    int pi_box;
    int list;
    GridAxis axis_2d;
    GridAxis axis_3d;
    bool PiUnitSettings::*pi;
    double GridSettings::*step;
};
constexpr GridAxisControls kAxes[] = {
    {C::x_pi, C::x_step, GridAxis::x2d, GridAxis::x3d, &PiUnitSettings::x, &GridSettings::x_step},
    {C::y_pi, C::y_step, GridAxis::y2d, GridAxis::y3d, &PiUnitSettings::y, &GridSettings::y_step},
    {C::z_pi, C::z_step, GridAxis::z3d, GridAxis::z3d, &PiUnitSettings::z, &GridSettings::z_step},
};

bool three_d_mode() { return g_screen_view.three_d_graph != 0; }

// Only the 3D box has a z axis and bullets.
bool axis_in_use(const GridAxisControls& a) { return a.pi_box != C::z_pi || three_d_mode(); }

const std::vector<double>& candidates(const GridAxisControls& a, bool pi_base) {
    return g_step_candidates.list(three_d_mode() ? a.axis_3d : a.axis_2d, pi_base);
}

// The axis's list from the candidates of the base its PI box chooses, with the current
// step selected (the first entry when no entry equals it).
void fill_list(Window& w, const GridAxisControls& a) {
    const bool pi_base = w.checked(a.pi_box);
    const std::vector<double>& list = candidates(a, pi_base);
    w.clear_items(a.list);
    for (double value : list) w.add_item(a.list, step_choice_text(value, pi_base));
    w.select_item(a.list, step_choice_index(list, g_grid.*a.step));
}

void init_grid_properties(Window& w) {
    w.set_checked(C::grid_text, g_grid.text_shown == 'y');
    w.set_checked(C::grid_bullets, g_grid.bullets == 'y');
    w.set_checked(C::tooltips, g_grid.tooltips == 'y');
    if (!three_d_mode()) {
        w.set_checked(C::grid_bullets, false);
        w.enable(C::grid_bullets, false);
        for (int id : {C::z_group, C::z_step_label, C::z_pi, C::z_step}) w.enable(id, false);
    }
    for (const GridAxisControls& a : kAxes) {
        if (!axis_in_use(a)) continue;
        w.set_checked(a.pi_box, g_pi_units.*a.pi);
        fill_list(w, a);
    }
}

char switch_of(Window& w, int box) { return w.checked(box) ? 'y' : 'n'; }

void confirm_grid_properties(Window& w) {
    for (const GridAxisControls& a : kAxes) {
        if (!axis_in_use(a)) continue;
        const bool pi_base = w.checked(a.pi_box);
        g_pi_units.*a.pi = pi_base;
        const std::vector<double>& list = candidates(a, pi_base);
        const int selected = w.selected_item(a.list);
        if (selected >= 0 && selected < static_cast<int>(list.size())) g_grid.*a.step = list[selected];
    }
    g_grid.text_shown = switch_of(w, C::grid_text);
    g_grid.tooltips = switch_of(w, C::tooltips);
    if (three_d_mode()) {
        g_grid.bullets = switch_of(w, C::grid_bullets);
        view3d::show_surface(false);  // the grid as it is, and no hint window
    } else {
        // The label size follows the x step; the next paint draws the rest.
        g_screen_view.update_label_font();
        g_screen_view.invalidate_window();
    }
    w.end_dialog(0);
}

std::intptr_t grid_properties_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: init_grid_properties(w); return 1;
        case EventKind::command:
            if (e.code != Notification::clicked) return 0;
            for (const GridAxisControls& a : kAxes) {
                if (e.id == a.pi_box) {
                    fill_list(w, a);
                    return 1;
                }
            }
            if (e.id == kOk) confirm_grid_properties(w);
            if (e.id == kCancel) w.end_dialog(0);
            return 1;
        default: return 0;  // F1 and right clicks do nothing here
    }
}

}  // namespace

std::intptr_t run_grid_properties() {
    run_dialog(kGridPropertiesDialog, grid_properties_procedure, "ThreeD Grid Procedure", g_main_services.window());
    return 0;
}
