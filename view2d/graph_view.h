#ifndef VIEW2D_GRAPH_VIEW_H
#define VIEW2D_GRAPH_VIEW_H

// The graph view: a drawing surface, the mapping from world coordinates (the x and y of
// the mathematics) to pixels of that surface, and the routines that draw the 2D picture
// into it. Four instances live for the whole run: the screen view (an off-screen bitmap
// the size of the screen, copied into the main window on every paint), the printer view,
// the preview view and the bitmap view of the BMP export.
//
// World to pixel: y grows upward, yMax lies at the canvas top and yMin at its bottom, and
// both axes share one unit length at zoom 1. Pixel values are doubles; callers truncate
// toward zero (pixel_int). Every routine multiplies the final y pixel by y_scale just
// before it draws; x is never scaled.
//
// The view reads the curve data (g_curves), the typed formula texts and the display
// settings (g_pi_units, g_grid: the grid steps are process-wide, shared by the views).
// It reaches its window only through the host hooks below, so the whole picture can be
// drawn headlessly.

#include <cstdint>
#include <functional>
#include <string>

#include "formula/flag.h"
#include "platform/surface.h"

// The mouse events and scroll codes of the main window (platform/window.h).
struct Event;
enum class ScrollCode : std::uint8_t;

// Window services of the screen view, installed by the main window host. Every hook may
// be empty: without a window the view draws into its surface and asks for nothing.
struct GraphViewHost {
    // Repaint requests in window pixels; `erase` asks for the background to be erased.
    std::function<void(int left, int top, int right, int bottom, bool erase)> invalidate_rect;
    std::function<void()> invalidate_window;
    // A scroll bar's page, range (0 to range_max), position and enabled state.
    std::function<void(bool vertical, int page, int range_max, bool enabled)> set_scroll_range;
    std::function<void(bool vertical, int position)> set_scroll_position;
    std::function<void(bool vertical, int x, int y, int width, int height)> move_scroll_bar;
    std::function<void(int x, int y, int width, int height)> move_progress_bar;
    std::function<void(bool shown)> show_progress_bar;
    std::function<void(int percent)> set_progress;
    // Lays out the title-page and 3D buttons for the new client size.
    std::function<void()> layout_buttons;
    // Lets the toolbar take the new width and returns its height.
    std::function<int(int width)> toolbar_height_for_width;
    // The menu states after the selection was cleared.
    std::function<void()> selection_cleared;
    // "Erase Integral" follows the integral-shown state.
    std::function<void(bool shown)> integral_shown_changed;
    // The 3D set-up after a change of screen resolution in the 3D mode.
    std::function<void()> setup_three_d;
    // Draws the title picture anew at a window's device pixel ratio.
    std::function<void(double ratio)> draw_title_picture;

    // ---- zoom, selection and the mouse ----
    // The menu states after a selection was made: dragged (false) or Select All (true).
    std::function<void(bool whole_view)> selection_made;
    // The zoom menu items and buttons after a zoom step, Restore, Stretch or Undo Stretch.
    std::function<void()> zoom_changed;
    // The stretch history got its first pair: "Undo Stretch" becomes available.
    std::function<void()> undo_stretch_available;
    // The hand cursor while the canvas is dragged (true), the arrow otherwise.
    std::function<void(bool hand)> set_hand_cursor;
    // Draws straight onto the window's client area, outside a paint (the rubber band).
    std::function<void(const std::function<void(Surface& window)>& draw)> draw_on_window;
    // Opens a popup of the selection menu table (124) at a client-area point (x, y as the
    // mouse event gave them): 0 the selection, 1 the selection without Stretch (after
    // Select All), 2 the 3D selection.
    std::function<void(int x, int y, int popup)> show_selection_menu;
    // The Coordinate Information dialog is open.
    std::function<bool()> coordinate_information_open;
    // Hands a right-clicked point (plot-window pixels, y below the toolbar) to the
    // Coordinate Information dialog, which shows its x, y and position markers.
    std::function<void(int x, int y)> open_coordinate_information_at;
    // A rotation runs in the 3D full-screen state.
    std::function<bool()> three_d_full_screen;
};

// The selection rectangle in canvas pixels (a window pixel plus the truncated scroll
// offset of that axis); x1 = -10 while there is none.
struct SelectionRect {
    int x1 = -10, x2 = 0, y1 = 0, y2 = 0;
};

// The stretch history: up to five (x factor, y factor) pairs, one for the whole process.
struct StretchHistory {
    double fx[5] = {};
    double fy[5] = {};
    int count = 0;
    void clear() { count = 0; }
};
extern StretchHistory g_stretch_history;

enum class ViewKind : std::uint8_t { screen, printer, preview, bitmap };

// A vertex of a painted-area polygon, kept unrounded until it has been clipped.
struct PlotPoint {
    double x = 0;
    double y = 0;
};

// The curves of the 2D graph, as draw_curve numbers them.
enum CurveKind : int { kFunctionCurve = 0, kDerivativeCurve = 1, kIntegralCurve = 2, kSecondFunctionCurve = 3 };

// Colours of the 2D picture.
inline constexpr Colour kFunctionColour = rgb(0, 0, 255);
inline constexpr Colour kDerivativeColour = rgb(255, 0, 0);
inline constexpr Colour kIntegralColour = rgb(0, 255, 0);
inline constexpr Colour kSecondFunctionColour = rgb(128, 0, 255);
inline constexpr Colour kGridColour = rgb(0, 120, 120);
inline constexpr Colour kMarginColour = rgb(230, 230, 230);
inline constexpr Colour kFrameEdgeColour = rgb(180, 180, 180);
inline constexpr Colour kFrameOuterColour = rgb(200, 200, 200);
inline constexpr Colour kTextColour = rgb(0, 0, 120);
inline constexpr Colour kPlotColour = rgb(255, 255, 255);
inline constexpr Colour kAreaAboveColour = rgb(210, 230, 255);
inline constexpr Colour kAreaBelowColour = rgb(230, 210, 255);
inline constexpr Colour kIndefiniteColour = rgb(245, 245, 250);
inline constexpr Colour kEquationColour = rgb(200, 0, 0);
inline constexpr Colour kMarkerColour = rgb(0, 0, 254);

// The shared pens of the 2D picture.
inline const SurfacePen kFunctionPen = solid_pen(kFunctionColour);
inline const SurfacePen kDerivativePen = solid_pen(kDerivativeColour);
inline const SurfacePen kIntegralPen = solid_pen(kIntegralColour);
inline const SurfacePen kSecondFunctionPen = solid_pen(kSecondFunctionColour);
inline const SurfacePen kGridPen = dotted_pen(kGridColour);
inline const SurfacePen kMarkerPen = dotted_pen(kMarkerColour);

// Which graph is shown, from the curve data and the screen view (the mode of the program).
bool function_shown();  // a 2D function has points
bool second_function_shown();
bool derivative_shown();
bool integral_curve_shown();
bool equation_shown();  // the equation point count is not -1

// The helper shared by the grids: the sum of the largest powers of ten that fit into |a|
// while more than 1 is left, with the sign of a. whole_part(2.5) = 2, whole_part(3) = 2,
// whole_part(20) = 20, whole_part(1) = 0. A value that is not finite comes back as it is.
double whole_part(double a);

// The maximum ratio of the y range to the x range goes from 1 to this.
inline constexpr int kMaxRatioLimit = 20;

// A pixel value truncated toward zero, first limited to the int range so that values far
// off the surface stay defined.
int pixel_int(double value);

class GraphView {
public:
    explicit GraphView(ViewKind kind);
    GraphView(const GraphView&) = delete;
    GraphView& operator=(const GraphView&) = delete;

    // ---- geometry (graph_view.cpp) ----
    double to_pixel_x(double x) const;
    double to_pixel_y(double y) const;
    double to_world_x(double px) const;  // px measured from the plot area's left edge
    double to_world_y(double py) const;  // py measured from the plot area's top edge

    void setup_new_graph();
    // 0: reset to the fitted state; 1: the fitted range into y_preview_lo/hi only;
    // 2: only re-apply the scroll bars; 3: the unlimited data range into y_preview_lo/hi.
    void fit_y_range(int mode);
    // The highest maximum ratio worth offering: one more than the whole part of the
    // unlimited data range over the x range, at most kMaxRatioLimit (leaves that range in
    // y_preview_lo/hi).
    int ratio_limit();
    void on_resize(int width, int height);
    // The toolbar was shown (with its height) or hidden outside a resize: the drawable
    // height and the initial one give or take its height, and the scroll bars and the
    // progress bar move as on a resize. Nothing happens when it already was so.
    void set_toolbar_shown(bool shown, int height);
    // The scroll bars along the drawable area's right and bottom edges, below the toolbar;
    // the progress bar centred near its bottom.
    void place_window_bars();
    void move_progress_bar();
    void create_surface(int screen_width, int screen_height);
    void recreate_surface(int screen_width, int screen_height);
    // Frees the surface's bitmap and the fonts (the main window's destroy message, and
    // before the application object goes away).
    void destroy_surface();
    // Copies the visible picture onto the window's surface (or the title picture on the
    // title page) and fills the square between the scroll bars. `picture`: the same
    // picture in device pixels, shown instead of the surface (device_picture.h).
    void present(Surface& target, const Surface* picture = nullptr);
    void update_label_font();
    void update_title_font();
    bool point_in_plot(double x, double y) const;
    void invalidate_plot(bool vertical_only);
    void invalidate_window();

    // The scroll bars follow the canvas; the offsets stay inside it.
    void apply_scroll_bars();
    void clamp_scroll();
    bool has_selection() const { return selection.x1 >= 1; }
    // Drops the selection (x1 = -10) and tells the host; the caller repaints.
    void clear_selection();
    // The painted area and the integral title line; the Math dialog sets it after an
    // integral and clears it next to free_integral_curve. The painted range is the
    // function's points inside the integral limits (the curve data's defined range).
    void set_integral_shown(std::uint8_t flag);
    void clear_integral_shown() { set_integral_shown(0); }

    // ---- grid, labels, frame and titles (grid.cpp) ----
    void compute_visible_extents();
    // axis 'X' or 'Y' (2D, scale times zoom) or 'x', 'y', 'z' (3D, scale alone); base 1 or pi.
    void compute_step_candidates(char axis, double base);
    void choose_automatic_steps(bool use_pi_flags);
    void choose_automatic_steps_3d();
    void refresh_grid(bool toggle);
    void draw_grid();
    void draw_vertical_grid_line(double x);
    void draw_horizontal_grid_line(double y);
    void draw_labels();
    void draw_x_label(double x);
    void draw_y_label(double y);
    void draw_frame();
    void draw_titles();
    // The title line of the graph shown ("y = ...", "... = 0", "Z = ..."); its length.
    int title_text(char* buffer, int size) const;

    // ---- curves and the 2D picture (curves.cpp) ----
    // The screen view's paint: the whole picture into the surface, then present.
    void paint_2d(Surface& window);
    // Steps 2 to 6 of the paint without present: what every view draws. A printed page
    // draws the equation points as squares of that size (-1: single pixels).
    void draw_picture_2d(int equation_point_size = -1);
    void draw_curve(const SurfacePen& pen, int kind);
    // Clips a polygon against the plot area's top edge and its bottom edge (the canvas
    // bottom when the canvas is lower than the plot area and the axis row lies below it);
    // `points` needs room for 3 * count vertices, count at most kMaxAreaVertices.
    int clip_polygon_vertically(PlotPoint* points, int count);
    void draw_indefinite_areas();
    void draw_equation_points(int point_size);
    void draw_markers();
    void draw_selection_rectangle();
    void reset_display_order();
    void advance_progress();

    // ---- zoom, stretch and scrolling (zoom_scroll.cpp) ----
    // One zoom step of an axis by zoom_factor, keeping the centre of the visible part in
    // place; only while the factor is below the zoom-in limit (above the zoom-out limit).
    void zoom_in_x();
    void zoom_in_y();
    void zoom_out_x();
    void zoom_out_y();
    // The zoom commands 40003 to 40008 (40005 and 40008: x, then y).
    void zoom_command(int command);
    // Back to zoom 1 at the canvas top-left; keeps the y range and the stretch history.
    void restore();
    // Enlarges the selection to fill the plot area and records the factors in the
    // stretch history; undo_stretch divides the last recorded pair out again.
    void stretch();
    void undo_stretch();
    void scroll_vertical(ScrollCode code, int track_position);
    void scroll_horizontal(ScrollCode code, int track_position);
    // Moves the canvas by the mouse's last step (previous to current position).
    void pan(bool vertical_only);

    // ---- selection and the mouse (selection.cpp) ----
    // The whole visible plot area (Ctrl+A), in Select Area mode only.
    void select_all();
    // Orders the selection's corners so that x1 <= x2 and y1 <= y2.
    void order_selection();
    // The main window's mouse move, left button down and up, right button up and wheel;
    // the event's y is measured from the top of the client area (toolbar included).
    void on_mouse(const Event& event);
    // The handlers, in plot-window pixels (y below the toolbar).
    void on_left_down(int x, int y);
    void on_mouse_move(int x, int y);
    void on_left_up();
    void on_right_up(int x, int y);
    // delta and delta_x: the wheel's steps, 120 a notch (Event::wheel_delta and _x).
    void on_wheel(int delta, int delta_x = 0);

    // ---- curve and grid tooltips (hit_test.cpp) ----
    // True with the tooltip text when a curve of the 2D graph or a grid line lies under
    // the pointer (plot-window pixels, y below the toolbar). Reads the visible extents
    // and the first grid lines of the last paint.
    bool hit_test_2d(int mx, int my, std::string& text) const;
    bool hit_test_grid(int mx, int my, std::string& text) const;
    // The 2D tooltip as the mouse moves: nothing while tooltips are off, the left button
    // is held or a computation fills the point arrays; else hit_test_2d.
    bool curve_tooltip(int mx, int my, std::string& text) const;

    // ---- fields ----
    const ViewKind kind;
    GraphViewHost host;

    Surface surface;         // memDC: all drawing goes here
    SurfaceFont label_font;  // grid labels; update_label_font
    SurfaceFont title_font;  // formula titles; update_title_font
    SurfaceFont oem_font;    // the fixed OEM font selected into the surface at creation
    int oem_char_width = 0;
    int oem_char_height = 0;
    const Surface* title_picture = nullptr;  // shown on the title page (784 by 482)
    // The picture in device pixels that the last present showed, nullptr when it showed
    // the surface itself; the rubber band erases its last outline from it.
    const Surface* shown_picture = nullptr;

    double y_scale = 1;
    std::uint8_t progress_while_drawing = 0;
    double scroll_x = 0, scroll_y = 0;
    double canvas_width = 0, canvas_height = 0;
    double client_width = 0, client_height = 0;
    int grid_on = 0;
    std::uint8_t integral_shown = 0;
    std::uint8_t indefinite_marked = 0;
    double base_canvas_width = 0;
    double base_canvas_height = 0;  // also the origin of the flipped y axis
    double zoom_x = 1, zoom_y = 1;
    double scale = 1;  // pixels per world unit at zoom 1
    // The 3D graph's drawn z per true z ("Fit Z To The Box"): the z grid steps are true z.
    double z_step_scale = 1;
    double vis_x_min = 0, vis_x_max = 0, vis_y_min = 0, vis_y_max = 0;
    double origin_x = 0, origin_y = 0;
    double first_grid_x = 0, first_grid_y = 0;
    double y_min = 0, y_max = 0;
    double y_preview_lo = 0, y_preview_hi = 0;
    double margin_x = 0, margin_y = 0;
    std::uint8_t graph_shown = 0;
    AtomicFlag computing;  // a computation runs: painting only copies the surface
    int toolbar_height = 0;
    std::uint8_t toolbar_shown = 1;
    int max_ratio = 10;  // 1 to kMaxRatioLimit
    char display_order[5] = {'f', 0, 0, 0, 0};
    int screen_width_minus_one = 0;
    int scroll_bar_thickness = 17;  // the platform's scroll bar size, set by the host
    double initial_drawable_width = 0, initial_drawable_height = 0;
    bool resized_once = false;
    std::uint8_t three_d_graph = 0;  // set by the 3D graph while a surface is shown
    // The 3D graph's placement on this view's canvas (view3d/projection.h): the projected
    // box's left and bottom edge, the shift and growth of a canvas sized to the rotated
    // content, and two further offsets every 3D projection adds (0 unless a view that
    // draws the 3D picture elsewhere on its surface sets them).
    int box_origin_x = 0, box_origin_y = 0;
    int shift_x = 0, shift_y = 0, grow_x = 0, grow_y = 0;
    int extra_x = 0, extra_y = 0;

    // Zoom, selection and mouse state.
    double zoom_factor = 2;
    std::uint8_t mouse_mode = 0;  // 0 Move Screen, 1 Select Area
    SelectionRect selection;
    std::uint8_t tooltips_on = 1;
    std::uint8_t selection_moved = 0;       // a mouse move since the button went down
    std::uint8_t selection_whole_view = 0;  // the selection came from Select All
    std::uint8_t left_button_held = 0;
    // Plot-window pixels of the mouse, for dragging and the wheel.
    double mouse_x = 0, mouse_y = 0;
    double previous_mouse_x = 0, previous_mouse_y = 0;
    // What the wheel's steps have not moved the view yet: five times their delta, 120 of
    // which make a pixel.
    long long wheel_rest_x = 0, wheel_rest_y = 0;
    // 0 while a 3D picture is drawn (whatever thread draws it): scrolling, dragging and
    // the wheel wait for it.
    AtomicFlag interaction_enabled = 1;
    // Set while the coordinate information handles a clicked point: right clicks wait.
    AtomicFlag coordinate_point_busy;

    // Position markers of the coordinate information and the Math dialog.
    double marker_x = 0, marker_y = 0;
    std::uint8_t mark_xy = 0;  // draw the lines through (marker_x, marker_y)
    std::uint8_t mark_x = 0;   // draw the vertical line at marker_x only

    // The function's index range of the painted area (set_integral_shown).
    std::int32_t integral_first = 0, integral_last = -1;

    // Progress of the drawing.
    std::int64_t progress_counter = 0;
    std::int64_t progress_total = 0;
    int progress_last_percent = -1;

    // The first equation point drawn as a single pixel, and the window colour found there.
    int equation_reference_x = 0, equation_reference_y = 0;
    bool equation_reference_set = false;
    Colour equation_colour = kEquationColour;

    static constexpr int kMaxAreaVertices = 512;

private:
    void zoom_axis(bool vertical, bool in);
    void scroll_axis(bool vertical, ScrollCode code, int track_position);
    void draw_rubber_band();
    void notify_zoom();
    void paint_area(int plot_width);
    void fill_area_polygon(int count, bool above, double axis_row, int plot_width);
    void draw_polyline_points(SurfacePoint* points, int count);

    // Buffers of the painted area, reused by every paint.
    PlotPoint area_points_[3 * kMaxAreaVertices];
    PlotPoint clip_scratch_[3 * kMaxAreaVertices];
    SurfacePoint area_pixels_[3 * kMaxAreaVertices];
};

extern GraphView g_screen_view;
extern GraphView g_printer_view;
extern GraphView g_preview_view;
extern GraphView g_bitmap_view;

#endif
