/*
 * Runs the modal dialog that customizes the 3D surface through three tabbed pages and a preview
 * figure. The pages write their choices into a working copy of the settings and repaint the
 * preview; OK copies it over the real settings and sets up the view again. The Z limit is
 * different: it acts on the live grid at once, so Cancel has to put the old factor back. With
 * shading on, OK keeps the dialog open while a worker computes the shadows, and the worker's
 * closing message ends the dialog. Window handles and flags shared by these steps live in g_state.
 */
#include "dialogs/three_d_customization_dialog.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs/main_window_commands.h"
#include "dialogs/main_window_services.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/thread.h"
#include "platform/toolbar.h"
#include "view2d/graph_view.h"
#include "view3d/colour_previews.h"
#include "view3d/preview_figure.h"
#include "view3d/projection.h"
#include "view3d/rotation_animation.h"
#include "view3d/shadows.h"
#include "view3d/three_d_graph.h"
#include "view3d/three_d_settings.h"

namespace {

using namespace CustomizationControl;

// The tabs, in order.
constexpr int kPageTemplates[3] = {kColorsPage, kVisualEffectsPage, kOtherFeaturesPage};
// Indexed by tab number together with kPageTemplates and kTabTexts, so a change in the order of
// one must be made in all three.
constexpr const char* kPageNames[3] = {"3D Colors Dialog Procedure", "3D Visual Effects Dialog Procedure",
                                       "3D Customization Dialog Procedure"};
constexpr const char* kTabTexts[3] = {"Colors", "Visual Effects", "Other Features"};

// The scheme buttons and their swatches, in the order of the schemes 'r' 'g' 'b' 'c' 'm' 'y' '1' 'o'.
constexpr char kSchemes[8] = {'r', 'g', 'b', 'c', 'm', 'y', '1', 'o'};
// Entry k belongs to kSchemes[k] and kSwatches[k]; the loops below walk these arrays with one
// index.
constexpr int kSchemeButtons[8] = {scheme_red,     scheme_green,  scheme_blue, scheme_cyan,
                                   scheme_magenta, scheme_yellow, scheme_grey, scheme_custom};
constexpr int kSwatches[8] = {200, 199, 198, 202, 197, 201, 203, 1297};

// The help topics of the controls.
int help_topic_of(int template_number, int control) {
    switch (control) {
        case shiny:
        case shininess: return 1;
        case fog:
        case 1179: return 2;
        case light_x:
        case light_y:
        case light_z:
        case 1181:
        case 1182:
        case 1183: return 3;
        case shading: return 4;
        case ambient:
        case 1180: return 5;
        case default_settings: return 6;
        case limit_box:
        case limit:
        case fit_z:
        case 1184: return 7;
        case polygons:
        case lines:
        case pixels:
        case 1177: return 9;
        case preview: return 8;
        // 0 means that the control has no topic: page_procedure then shows no help, while the main
        // dialog falls back to topic 8.
        default: return template_number == kVisualEffectsPage ? 8 : 0;
    }
}

// Lives for one opening of the dialog; on_init resets it whole. The windows are kept as handles
// and looked up at each use, so a window that is gone is found as nullptr. The wheel's marker is
// kept here, not in the page, so it outlasts a change of tab.
struct DialogState {
    WindowHandle dialog;
    WindowHandle page;
    int page_template = 0;
    int remembered_factor = 0;  // L when the dialog opened: Cancel puts it back
    bool toolbar_choice = true;
    bool computing = false;  // the shadows are being computed
    std::optional<view3d::WheelMarker> marker;
};
DialogState g_state;

// Set by the shadow worker once its sweep has ended, before it posts that: the user-
// interface thread takes the shadowed flags only after it has seen this, a hand-over the
// thread checker sees (it cannot see the one inside the toolkit's message queue).
std::atomic<bool> g_shadows_ended{false};

view3d::ThreeDWorkingCopy& working() { return view3d::g_three_d_working; }
view3d::ThreeDSettings& copy() { return view3d::g_three_d_working.settings; }
view3d::PreviewFigure& figure() { return view3d::g_preview_figure; }
// The live grid of the drawn graph, not a copy: what the pages change here stays changed unless
// on_cancel undoes it.
view3d::SurfaceGrid& grid() { return view3d::g_three_d.grid; }

// Asks for a repaint; the figure is rendered in the paint case of customization_procedure.
void repaint_preview() {
    if (Window* w = find_window(g_state.dialog)) w->repaint_control(preview);
}

// The working copy's viewer for its H and V and the grid's Z range shown, and the figure
// fitted to it again.
void refresh_viewer() {
    // The geometry is computed into a local and copied to the working copy, so the sliders do not
    // set up the main view; on_ok does that. The preview's source starts from the main view's,
    // with its Z range replaced by the one just computed.
    view3d::ViewGeometry geometry;
    view3d::setup_geometry(geometry, grid(), copy().horizontal, copy().vertical);
    view3d::ThreeDWorkingCopy& w = working();
    std::copy(geometry.eye, geometry.eye + 3, w.eye);
    std::copy(geometry.normal, geometry.normal + 3, w.normal);
    w.plane_d = geometry.plane_d;
    w.k = geometry.k;
    view3d::PreviewSource source = view3d::main_preview_source();
    source.geometry.z_min = geometry.z_min;
    source.geometry.z_max = geometry.z_max;
    view3d::preview_setup(figure(), source);
}

// ---- Colors ----

void show_swatches(Window& page) {
    // Draws the schemes' swatches off screen with the working copy's settings, so it must run
    // again after the custom colour changes. A swatch whose bitmap cannot be created is skipped
    // and the others still appear.
    for (int k = 0; k < 8; ++k) {
        const Rect area = page.control_rect(kSwatches[k]);
        Surface strip;
        if (!strip.create_bitmap(std::max(1, area.width), std::max(1, area.height))) continue;
        view3d::draw_swatch(strip, kSchemes[k], copy());
        const QImage& image = strip.image();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width() * image.height()));
        // The pixels are packed row after row without padding: in a picture 20 wide, pixel (3, 2)
        // goes to index 2 * 20 + 3 = 43.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                pixels[static_cast<std::size_t>(y * image.width() + x)] = strip.pixel(x, y);
        page.set_picture(kSwatches[k], image.width(), image.height(), pixels.data());
    }
}

// The shorter side gives the disc's size, so it fits the control: an area of 120 by 100 gives 100.
// Painting and clicking both use this, which keeps the picture and the hit test in step.
view3d::ColourWheel wheel_of(const Window& page) {
    const Rect area = page.control_rect(wheel);
    return view3d::ColourWheel{std::min(area.width, area.height)};
}

void check_scheme(Window& page) {
    for (int k = 0; k < 8; ++k) page.set_checked(kSchemeButtons[k], kSchemes[k] == copy().scheme);
}

// The click arrives in page coordinates and is moved to the wheel's own: with the wheel at (30,
// 40), a click at (80, 90) becomes (50, 50). A click off the disc changes nothing; one on it sets
// the custom colour and switches to scheme 'o'. The marker is stored in wheel coordinates, as the
// paint case draws it.
void on_wheel_click(Window& page, int x, int y) {
    const Rect area = page.control_rect(wheel);
    const view3d::ColourWheel disc = wheel_of(page);
    const int wx = x - area.x, wy = y - area.y;
    if (!disc.contains(wx, wy)) return;
    disc.colour_at(wx, wy, copy().custom_colour);
    copy().scheme = 'o';
    g_state.marker = view3d::WheelMarker{wx, wy};
    check_scheme(page);
    show_swatches(page);
    page.repaint_control(wheel);
    repaint_preview();
}

std::intptr_t colors_procedure(Window& page, const Event& e) {
    switch (e.kind) {
        case EventKind::init:
            check_scheme(page);
            show_swatches(page);
            return 1;
        case EventKind::command:
            if (e.code != Notification::clicked) return 0;
            for (int k = 0; k < 8; ++k) {
                if (e.id != kSchemeButtons[k]) continue;
                copy().scheme = kSchemes[k];
                show_swatches(page);
                // The wheel is repainted because its marker shows under scheme 'o' alone. Another
                // scheme hides the marker but does not forget it, so going back to 'o' shows it
                // again.
                page.repaint_control(wheel);
                repaint_preview();
                return 1;
            }
            return 0;
        case EventKind::paint:
            if (e.id == wheel && e.surface) {
                const view3d::ColourWheel disc = wheel_of(page);
                Surface bitmap;
                if (!bitmap.create_bitmap(disc.size, disc.size)) return 1;
                view3d::draw_colour_wheel(bitmap, disc, copy().scheme == 'o' ? g_state.marker : std::nullopt);
                e.surface->copy_from(bitmap, 0, 0, disc.size, disc.size, 0, 0);
            }
            return 1;
        case EventKind::left_up: on_wheel_click(page, e.x, e.y); return 1;
        default: return 0;
    }
}

// ---- Visual Effects ----

// The light vector's sliders show it normalised so that its largest component is 1.
void show_light(Window& page) {
    // The signs are dropped, since on_light_slider stores the components negated. A light of (-2,
    // -4, 0) has 4 as its largest component and shows as 5, 10 and 0. A zero vector shows as three
    // zeros instead of dividing by 0.
    const double* v = copy().light;
    const double largest = std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
    const int ids[3] = {light_x, light_y, light_z};
    for (int c = 0; c < 3; ++c)
        page.set_position(ids[c], largest > 0 ? static_cast<int>(std::fabs(v[c]) / largest * 10) : 0);
}

// Shine and shading exist in the Polygons mode only.
void show_polygon_only(Window& page) {
    // Besides setting the controls, this clears shine and shading in the working copy when the
    // mode is not 'a'. The shininess value is kept; its slider is just disabled.
    const bool polygons_mode = copy().drawing_mode == 'a';
    if (!polygons_mode) {
        copy().shiny = 0;
        copy().shading = 0;
    }
    page.set_checked(shiny, copy().shiny != 0);
    page.set_checked(shading, copy().shading != 0);
    page.enable(shiny, polygons_mode);
    page.enable(shading, polygons_mode);
    page.enable(shininess, polygons_mode);
}

void show_visual_effects(Window& page) {
    const view3d::ThreeDSettings& s = copy();
    page.set_position(fog, s.fog);
    // The slider counts in tens, so an ambient value of 50 stands at 5; the scroll case multiplies
    // by 10 again.
    page.set_position(ambient, s.ambient / 10);
    show_light(page);
    // Shininess is stored as a fraction: 0.3 stands at 3. Rounding keeps a value slightly under a
    // step from dropping to the one below, and the clamp holds the slider within 1 to 9.
    page.set_position(shininess, std::clamp(static_cast<int>(std::lround(s.shininess * 10)), 1, 9));
    show_polygon_only(page);
}

void on_light_slider(Window& page, int id, int position) {
    const int ids[3] = {light_x, light_y, light_z};
    int positions[3];
    // The moved slider's position is taken from the event, the other two from their controls.
    for (int c = 0; c < 3; ++c) positions[c] = ids[c] == id ? position : page.position(ids[c]);
    // The vector never becomes 0: the last component moved to 0 goes back to 1.
    if (positions[0] == 0 && positions[1] == 0 && positions[2] == 0) {
        for (int c = 0; c < 3; ++c)
            if (ids[c] == id) positions[c] = 1;
        page.set_position(id, 1);
    }
    // All three components are rewritten from the positions, so the first move also replaces an
    // unscaled vector by its scaled form: (-2, -4, 0) with the third slider moved to 1 becomes
    // (-0.5, -1, -0.1).
    for (int c = 0; c < 3; ++c) copy().light[c] = -positions[c] / 10.0;
}

std::intptr_t visual_effects_procedure(Window& page, const Event& e) {
    view3d::ThreeDSettings& s = copy();
    switch (e.kind) {
        case EventKind::init: show_visual_effects(page); return 1;
        case EventKind::scroll:
            if (e.scroll == ScrollCode::end_scroll) return 0;
            switch (e.id) {
                case fog: s.fog = e.value; break;
                case ambient: s.ambient = 10 * e.value; break;
                case light_x:
                case light_y:
                case light_z: on_light_slider(page, e.id, e.value); break;
                case shininess: {
                    const int position = std::clamp(e.value, 1, 9);
                    // The slider is moved back when it leaves 1 to 9, so that it agrees with the
                    // stored value: position 0 becomes 1 and stores 0.1.
                    if (position != e.value) page.set_position(shininess, position);
                    s.shininess = static_cast<float>(position / 10.0);
                    break;
                }
                default: return 0;
            }
            repaint_preview();
            return 1;
        case EventKind::command:
            if (e.code != Notification::clicked) return 0;
            switch (e.id) {
                case shiny: s.shiny = page.checked(shiny) ? 1 : 0; break;
                case shading: s.shading = page.checked(shading) ? 1 : 0; break;
                // The light vector is worked out anew from the grid's x and y ranges, and the
                // controls are then refreshed from the working copy. The scheme, drawing mode and
                // viewer sliders' values are not assigned here.
                case default_settings:
                    s.ambient = 50;
                    s.fog = 5;
                    s.shiny = 0;
                    s.shading = 0;
                    view3d::reset_light_vector(s, grid().x_beg, grid().x_end, grid().y_beg, grid().y_end);
                    show_visual_effects(page);
                    break;
                default: return 0;
            }
            repaint_preview();
            return 1;
        default: return 0;
    }
}

// ---- Other Features ----

void show_z_range(Window& page) {
    char text[64];
    // snprintf cuts the text to the buffer's 63 characters and the closing zero; %f can need more,
    // as it writes 1e100 with 101 digits before the point.
    std::snprintf(text, sizeof text, "Z min=%f", grid().z_min);
    page.set_text(z_min_text, text);
    std::snprintf(text, sizeof text, "Z max=%f", grid().true_z_max());
    page.set_text(z_max_text, text);
}

void show_other_features(Window& page) {
    const view3d::ThreeDSettings& s = copy();
    page.set_position(vertical, s.vertical);
    // The slider starts at 0 and the setting at 1, so a horizontal value of 1 stands at 0; the
    // scroll case adds the 1 again.
    page.set_position(horizontal, s.horizontal - 1);
    const view3d::ZLimits& limits = grid().limits;
    // The range is set before the position so that the factor falls within it. A grid without
    // limits gets the control disabled and the box's caption blanked.
    if (limits.available == 'y') {
        page.set_range(limit, view3d::kZLimitLow, limits.top);
        page.set_position(limit, limits.factor);
    } else {
        page.enable(limit, false);
        page.enable(limit_box, false);
        page.set_text(limit_box, " ");
    }
    show_z_range(page);
    page.check_radio(polygons, pixels, s.drawing_mode == 'l' ? lines : s.drawing_mode == 'p' ? pixels : polygons);
    // The toolbar choice is no part of the 3D settings, so it is kept in g_state until on_ok
    // applies it.
    page.set_checked(toolbar, g_state.toolbar_choice);
    page.set_checked(fit_z, s.fit_z != 0);
}

// The order matters: the factor goes in first, apply_z_limits works from it, and the viewer and
// the two Z texts are then taken from the changed grid. This touches the live grid, which is why
// on_init remembers the factor.
void set_z_limit(Window& page, int factor) {
    grid().limits.factor = factor;
    view3d::apply_z_limits(grid(), 'n');
    refresh_viewer();
    repaint_preview();
    show_z_range(page);
}

std::intptr_t other_features_procedure(Window& page, const Event& e) {
    view3d::ThreeDSettings& s = copy();
    switch (e.kind) {
        case EventKind::init: show_other_features(page); return 1;
        case EventKind::scroll:
            if (e.scroll == ScrollCode::end_scroll) return 0;
            if (e.id == vertical) s.vertical = e.value;
            else if (e.id == horizontal) s.horizontal = e.value + 1;
            else return 0;
            refresh_viewer();
            repaint_preview();
            return 1;
        case EventKind::notify:
            if (e.id == limit && e.code == Notification::updown_changed) set_z_limit(page, e.value);
            return 1;
        case EventKind::command:
            if (e.code != Notification::clicked) return 0;
            switch (e.id) {
                case polygons:
                case lines:
                case pixels:
                    // Acts on a button that is now checked, and ignores a click that left it
                    // unchecked.
                    if (!page.checked(e.id)) return 1;
                    s.drawing_mode = e.id == lines ? 'l' : e.id == pixels ? 'p' : 'a';
                    // Done here as well as in show_polygon_only, because the Visual Effects page
                    // may not be opened again before OK, and its shading flag would then start the
                    // shadow worker. Going back to Polygons does not bring the two flags back.
                    if (s.drawing_mode != 'a') s.shiny = s.shading = 0;
                    repaint_preview();
                    return 1;
                case toolbar: g_state.toolbar_choice = page.checked(toolbar); return 1;
                // Just noted for on_ok, which refits the grid; the preview does not change.
                case fit_z: s.fit_z = page.checked(fit_z) ? 1 : 0; return 1;
                default: return 0;
            }
        default: return 0;
    }
}

// ---- the pages ----

std::intptr_t page_procedure(Window& page, const Event& e) {
    // Help is answered here for all three pages, before the event goes to the procedure of the
    // page's template.
    if (e.kind == EventKind::help || e.kind == EventKind::context_menu) {
        const int topic = help_topic_of(page.template_number(), e.id);
        if (topic != 0) g_main_services.show_help(topic, nullptr);
        return 1;
    }
    switch (page.template_number()) {
        case kColorsPage: return colors_procedure(page, e);
        case kVisualEffectsPage: return visual_effects_procedure(page, e);
        default: return other_features_procedure(page, e);
    }
}

// Reached by several routes: a change of tab, OK, Cancel and the dialog's own destruction.
// Clearing the handle leaves later calls with no page to destroy.
void close_page() {
    if (Window* page = find_window(g_state.page)) page->destroy();
    g_state.page = {};
}

void open_page(Window& dialog, int tab) {
    // The old page is destroyed before the new one is made, so at most one exists. No choice is
    // lost: controls store their values as they change, and the new page reads them back on init.
    // A tab number outside 0 to 2 leaves no page open.
    close_page();
    if (tab < 0 || tab > 2) return;
    Window* page = create_dialog(kPageTemplates[tab], page_procedure, kPageNames[tab], &dialog, 0, tabs);
    if (page == nullptr) return;
    g_state.page = page->handle();
    g_state.page_template = kPageTemplates[tab];
}

// ---- OK, Cancel and the shadows ----

void move_bar(void* context, int percent) {
    // Called during the worker's sweep, so it posts the percentage to the dialog and does not
    // touch the control itself. The context is the worker's own copy of the handle.
    post_progress(*static_cast<const WindowHandle*>(context), progress, percent);
}

void close_with_redraw(Window& w, std::intptr_t result) {
    view3d::show_surface(false);
    close_page();
    w.end_dialog(result);
}

void on_ok(Window& w) {
    if (g_state.computing) return;
    // The page and the tabs are disabled so that the choices cannot change any more while the
    // shadows are computed.
    if (Window* page = find_window(g_state.page)) page->enable_window(false);
    w.enable(tabs, false);

    // The working copy becomes the settings (its rotation direction stays the dialog's).
    view3d::ThreeDSettings& settings = view3d::g_three_d_settings;
    // From here on the choices are in force; a later Cancel gives up the shadows but not the rest.
    settings = copy();

    if (Window* main = g_main_services.window()) {
        menu_enable(*main, Command::grid, true);
        toolbar_enable(*main, Command::grid, true);
    }
    g_main_services.state_3d();
    g_main_services.set_toolbar_shown(g_state.toolbar_choice);
    // Compared with the grid's own flag, which tells how its present Z range was made.
    const bool fit_changed = grid().fit_z != (settings.fit_z != 0);
    if (fit_changed) {
        // The Z range drawn anew in its true proportion or fitted to the box; the rotations
        // turn about its new middle.
        grid().fit_z = settings.fit_z != 0;
        view3d::apply_z_limits(grid(), 'n');
        // Taken after apply_z_limits, from the new range: -2 to 6 gives a middle of 2.
        grid().centre[2] = (grid().z_min + grid().z_max) * 0.5;
    }
    view3d::setup_view(grid());
    if (fit_changed) g_screen_view.choose_automatic_steps_3d();
    w.enable(kOk, false);
    w.enable(kCancel, false);

    view3d::ThreeDGraph& graph = view3d::g_three_d;
    if (!settings.shading) {
        // Without shading there is nothing to wait for: records of earlier shadows are dropped and
        // the dialog closes at once.
        graph.shadow_records.clear();
        close_with_redraw(w, 1);
        return;
    }
    // The shadows on a worker: Cancel stops them.
    g_state.computing = true;
    w.enable(kCancel, true);
    w.set_position(progress, 0);
    w.show(progress, true);
    // 1 lets the sweep run and 0 stops it. It has to be set before the worker starts, or the 0
    // left by an earlier run would stop the new one.
    graph.shadow_cancel = 1;
    // No worker is running yet, so this store needs no ordering of its own; it must come before
    // start_worker, or it could wipe out the worker's `true`.
    g_shadows_ended.store(false, std::memory_order_relaxed);
    const WindowHandle dialog = w.handle();
    double light[3];
    std::copy(settings.light, settings.light + 3, light);
    // The light goes in by value, so the worker does not read the settings, which on_cancel may
    // write meanwhile. The grid and the shadow records are used in place, and the user-interface
    // thread leaves the records alone until the closing message.
    start_worker([dialog, light0 = light[0], light1 = light[1], light2 = light[2]] {
        view3d::ThreeDGraph& g = view3d::g_three_d;
        const double v[3] = {light0, light1, light2};
        // The sink holds a pointer to this local, which lives until compute_shadows has returned.
        WindowHandle bar = dialog;
        const ProgressSink sink{move_bar, &bar};
        const bool completed =
            view3d::compute_shadows(g.grid, g.shadow_records, v, view3d::Rotation{}, 'n', g.shadow_cancel, sink);
        // Pairs with the acquire load in on_shadows_ended: a thread that sees `true` also sees
        // what the sweep wrote. It must come before the post, or the message could arrive first
        // and be ignored, leaving the dialog open.
        g_shadows_ended.store(true, std::memory_order_release);
        post_message(dialog, completed ? kShadowsDoneMessage : kShadowsIncompleteMessage);
    });
}

void on_cancel(Window& w) {
    if (g_state.computing) {
        // The sweep stops; its notification closes the dialog.
        view3d::g_three_d.shadow_cancel = 0;
        // OK has already stored the settings, so shading is switched off in them directly. The
        // dialog then closes through on_shadows_ended with result 1, as after a finished OK.
        view3d::g_three_d_settings.shading = 0;
        w.enable(kCancel, false);
        return;
    }
    // The Z limit is the one choice that reached the live grid before OK. The others sit in the
    // working copy, which the next opening takes anew.
    if (grid().limits.factor != g_state.remembered_factor) {
        grid().limits.factor = g_state.remembered_factor;
        view3d::apply_z_limits(grid(), 'n');
    }
    close_page();
    w.end_dialog(0);
}

void on_shadows_ended(Window& w, bool completed) {
    // A closing message counts only while a computation is under way and once the worker's flag is
    // seen; otherwise it is dropped.
    if (!g_state.computing || !g_shadows_ended.load(std::memory_order_acquire)) return;
    g_state.computing = false;
    view3d::ThreeDGraph& graph = view3d::g_three_d;
    graph.shadow_cancel = 0;
    // A sweep cut short leaves incomplete records, so they are thrown away and the surface is
    // shown without shading.
    if (!completed) {
        view3d::g_three_d_settings.shading = 0;
        graph.shadow_records.clear();
    }
    w.show(progress, false);
    close_with_redraw(w, 1);
}

void on_init(Window& w) {
    g_state = DialogState{};
    g_state.dialog = w.handle();
    g_state.remembered_factor = grid().limits.factor;
    g_state.toolbar_choice = g_screen_view.toolbar_shown != 0;
    w.show(progress, false);
    w.set_range(progress, 0, 100);
    // The working copy must be taken before the figure is set up and the first page opened, since
    // both read it.
    view3d::take_working_copy();
    view3d::PreviewFigure& f = figure();
    // The figure is pointed at the working copy, so the preview shows choices that OK has not yet
    // confirmed.
    f.working = &working();
    const Rect area = w.control_rect(preview);
    view3d::preview_bitmap(f, area.width, area.height);
    view3d::preview_setup(f, view3d::main_preview_source());
    for (const char* text : kTabTexts) w.add_tab(tabs, text);
    open_page(w, 0);
}

std::intptr_t customization_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: on_init(w); return 1;
        case EventKind::notify:
            if (e.id == tabs && e.code == Notification::tab_changed) open_page(w, e.value);
            return 1;
        case EventKind::paint:
            if (e.id == preview && e.surface) {
                // Rendered afresh at each paint, so a changed setting needs no more than
                // repaint_preview to appear.
                view3d::preview_render(figure(), 'n');
                const Surface& bitmap = figure().bitmap;
                e.surface->copy_from(bitmap, 0, 0, bitmap.width(), bitmap.height(), 0, 0);
            }
            return 1;
        case EventKind::command:
            if (e.code != Notification::clicked) return 0;
            if (e.id == kOk) on_ok(w);
            else if (e.id == kCancel) on_cancel(w);
            return 1;
        case EventKind::user:
            if (e.id == kShadowsDoneMessage) on_shadows_ended(w, true);
            else if (e.id == kShadowsIncompleteMessage) on_shadows_ended(w, false);
            return 1;
        case EventKind::help:
        case EventKind::context_menu: {
            const int topic = help_topic_of(kThreeDCustomizationDialog, e.id);
            g_main_services.show_help(topic != 0 ? topic : 8, nullptr);
            return 1;
        }
        // Covers an end of the dialog that did not close the page first; after OK or Cancel the
        // handle is already cleared.
        case EventKind::destroy: close_page(); return 0;
        default: return 0;
    }
}

}  // namespace

std::intptr_t run_three_d_customization() {
    // Does not open without a surface or while a turn is running, and gives 0 as for Cancel.
    if (grid().empty() || view3d::turn_running()) return 0;
    const std::intptr_t result = run_dialog(kThreeDCustomizationDialog, customization_procedure,
                                            "3D Customization Main Dialog", g_main_services.window());
    return result == 1 ? 1 : 0;
}

Window* three_d_customization_page() { return find_window(g_state.page); }
