// The 2D picture: the order in which it is built, the curves drawn from their point
// arrays, the painted area under the function, the indefinite areas, the equation points,
// the position markers, the selection rectangle and the progress of the drawing.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/curve_data.h"
#include "view2d/device_picture.h"
#include "view2d/graph_view.h"

namespace {

// The platform takes pixel coordinates within +-32767.
constexpr double kPixelLimit = 32767;

double limit_pixel_y(double py) { return std::clamp(py, -kPixelLimit, kPixelLimit); }

// The longest polyline handed to the surface in one call.
constexpr int kPolylinePoints = 1001;

struct CurveArray {
    const CurvePoint* points = nullptr;
    int count = 0;
};

CurveArray curve_array(int kind) {
    const std::vector<CurvePoint>* array;
    std::int32_t count;
    switch (kind) {
        case kDerivativeCurve:
            array = &g_curves.derivative;
            count = g_curves.derivative_count;
            break;
        case kIntegralCurve:
            array = &g_curves.integral;
            count = g_curves.integral_count;
            break;
        case kSecondFunctionCurve:
            array = &g_curves.second_function;
            count = g_curves.second_function_count;
            break;
        default:
            array = &g_curves.function;
            count = g_curves.function_count;
            break;
    }
    const int n = static_cast<int>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(array->size())));
    return {array->data(), n};
}

// A segment end that lies on the straight horizontal or vertical line through the last two
// points of a polyline, continuing it in the same direction, replaces the last point.
bool continues_straight(const SurfacePoint& a, const SurfacePoint& b, const SurfacePoint& c) {
    if (a.y == b.y && b.y == c.y) return (b.x - a.x > 0) == (c.x - b.x > 0);
    if (a.x == b.x && b.x == c.x) return (b.y - a.y > 0) == (c.y - b.y > 0);
    return false;
}

// Room of the polygon buffers (GraphView::area_points_ and clip_scratch_).
constexpr int kAreaCapacity = 3 * GraphView::kMaxAreaVertices;

// One edge of the polygon clipping (Sutherland-Hodgman): keeps the side of the line
// coordinate = edge where the coordinate is at least (keep_greater) or at most the edge,
// inserting the crossings of the sides. A polygon too jagged for the buffer loses its
// last vertices rather than overrunning it.
int clip_against(const PlotPoint* in, int count, PlotPoint* out, bool vertical_line, double edge, bool keep_greater) {
    auto coordinate = [vertical_line](const PlotPoint& p) { return vertical_line ? p.x : p.y; };
    auto inside = [&](const PlotPoint& p) { return keep_greater ? coordinate(p) >= edge : coordinate(p) <= edge; };
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const PlotPoint& current = in[i];
        const PlotPoint& previous = in[(i + count - 1) % count];
        const bool current_in = inside(current), previous_in = inside(previous);
        if (current_in != previous_in) {
            const double t = (edge - coordinate(previous)) / (coordinate(current) - coordinate(previous));
            if (n == kAreaCapacity) break;
            if (vertical_line) out[n++] = {edge, previous.y + t * (current.y - previous.y)};
            else out[n++] = {previous.x + t * (current.x - previous.x), edge};
        }
        if (current_in) {
            if (n == kAreaCapacity) break;
            out[n++] = current;
        }
    }
    return n;
}

}  // namespace

// ---- the paint ----

void GraphView::paint_2d(Surface& window) {
    // On the title page, and while a computation fills the arrays, the surface keeps the
    // last picture.
    if (graph_shown == 0 || computing) {
        present(window);
        return;
    }
    draw_picture_2d();
    if (window.ratio() != 1) present(window, &draw_device_picture(*this, window.ratio()));
    else present(window);
}

void GraphView::draw_picture_2d(int equation_point_size) {
    const bool two_d = function_shown();
    const bool equation = equation_shown();
    if (two_d || equation) compute_visible_extents();

    surface.select_pen(solid_pen(kPlotColour));
    surface.select_brush(solid_brush(kPlotColour));
    surface.rectangle(pixel_int(origin_x), pixel_int(origin_y * y_scale),
                      pixel_int(origin_x + client_width - 2 * margin_x),
                      pixel_int((origin_y + client_height - 2 * margin_y) * y_scale));

    draw_indefinite_areas();
    draw_grid();
    draw_markers();

    if (two_d) {
        progress_counter = 0;
        progress_last_percent = -1;
        progress_total = static_cast<std::int64_t>(curve_array(kFunctionCurve).count) +
                         curve_array(kSecondFunctionCurve).count + curve_array(kIntegralCurve).count;
        if (derivative_shown()) progress_total += curve_array(kFunctionCurve).count;
        for (int i = 0; i < 4 && display_order[i] != 0; ++i) {
            switch (display_order[i]) {
                case 'f': draw_curve(kFunctionPen, kFunctionCurve); break;
                case 'd':
                    if (derivative_shown()) draw_curve(kDerivativePen, kDerivativeCurve);
                    break;
                case 'i':
                    if (integral_curve_shown()) draw_curve(kIntegralPen, kIntegralCurve);
                    break;
                case 'F':
                    if (second_function_shown()) draw_curve(kSecondFunctionPen, kSecondFunctionCurve);
                    break;
                default: break;
            }
        }
        progress_while_drawing = 0;
    } else if (equation) {
        draw_equation_points(equation_point_size);
    }

    if (host.show_progress_bar) host.show_progress_bar(false);
    draw_selection_rectangle();
    draw_frame();
    draw_labels();
    draw_titles();
}

// ---- curves ----

void GraphView::draw_curve(const SurfacePen& pen, int kind_of_curve) {
    const int plot_width = pixel_int(client_width - 2 * margin_x);
    const int plot_height = pixel_int(client_height - 2 * margin_y);
    if (plot_width < 1 || plot_height < 1) return;
    if (integral_shown == 1 && kind_of_curve == kFunctionCurve && !integral_curve_shown()) paint_area(plot_width);

    surface.select_pen(pen);
    const CurveArray curve = curve_array(kind_of_curve);
    const CurvePoint* p = curve.points;
    const int count = curve.count;
    if (count < 1) return;
    const double top = origin_y;
    const double bottom = origin_y + std::min<double>(plot_height, canvas_height);

    // The visible index range plus one point on each side. The points ascend in x, so the
    // two searches are bisections; they count for the progress as the points they pass.
    const int first_visible = static_cast<int>(
        std::partition_point(p, p + count, [this](const CurvePoint& q) { return q.x < vis_x_min; }) - p);
    const int after_visible = static_cast<int>(
        std::partition_point(p, p + count, [this](const CurvePoint& q) { return q.x <= vis_x_max; }) - p);
    const int s = std::max(first_visible - 1, 0);
    const int e = std::min(after_visible, count - 1);
    progress_counter += std::min(first_visible + 1, count) + (count - after_visible + 1);
    if (progress_while_drawing) advance_progress();

    // Segment ends beyond this distance off the plot area are pulled in along the segment,
    // so far-zoomed curves stay within the platform's coordinates; nearer ends are drawn
    // as they are and hidden by the frame.
    const double left_bound = origin_x - 16384, right_bound = origin_x + plot_width + 16384;

    SurfacePoint line[kPolylinePoints];
    int n = 0;
    bool run = false;  // the previous considered segment was drawn
    bool previous_clipped = false;
    bool restart = false;           // the polyline just filled up: the next segment starts anew
    double end_px = 0, end_py = 0;  // the unclipped end pixel of the previous segment
    int previous = s;
    for (int i = s + 1; i <= e; ++i) {
        ++progress_counter;
        const CurvePoint& b = p[i];
        if (!b.keep && i != e) continue;
        if (progress_while_drawing) advance_progress();
        const CurvePoint& a = p[previous];
        // The derivative's records at a jump of the function have no value (their y is a
        // stand-in 0), so no segment of the derivative touches them.
        const bool end_without_value = kind_of_curve == kDerivativeCurve && (a.jump || b.jump);
        if ((a.jump && b.jump) || a.undefined || b.undefined || end_without_value) {
            previous = i;
            run = false;
            continue;
        }
        previous = i;
        if ((a.y < vis_y_min && b.y < vis_y_min) || (a.y > vis_y_max && b.y > vis_y_max)) {
            run = false;
            continue;
        }

        double px1, py1;
        if (run) {
            px1 = end_px;
            py1 = end_py;
        } else {
            px1 = to_pixel_x(a.x);
            py1 = limit_pixel_y(to_pixel_y(a.y));
        }
        double px2 = to_pixel_x(b.x);
        double py2 = limit_pixel_y(to_pixel_y(b.y));
        end_px = px2;
        end_py = py2;
        if (px1 == px2) px2 = px1 + 0.000001;

        bool clipped = false;
        if (px1 < left_bound || px2 > right_bound) {
            const double slope = (py2 - py1) / (px2 - px1);
            if (px1 < left_bound) {
                py1 += (left_bound - px1) * slope;
                px1 = left_bound;
            }
            if (px2 > right_bound) {
                py2 -= (px2 - right_bound) * slope;
                px2 = right_bound;
            }
            clipped = true;
        }
        if (py1 < top - 1e-10 || py1 > bottom + 1e-10 || py2 < top - 1e-10 || py2 > bottom + 1e-10) {
            double k = (py2 - py1) / (px2 - px1);
            if (k == 0) k = 1e-10;
            const double c = (py2 * px1 - py1 * px2) / (px1 - px2);
            if (std::fabs(c) > 1e15) {
                run = false;
                continue;
            }
            if (py1 < top) {
                py1 = top;
                px1 = (py1 - c) / k;
            } else if (py1 > bottom) {
                py1 = bottom;
                px1 = (py1 - c) / k;
            }
            if (py2 < top) {
                py2 = top;
                px2 = (py2 - c) / k;
            } else if (py2 > bottom) {
                py2 = bottom;
                px2 = (py2 - c) / k;
            }
            clipped = true;
            // A segment that only grazes an edge can come out far along it.
            if (!(std::fabs(px1) < 1e8) || !(std::fabs(px2) < 1e8)) {
                run = false;
                continue;
            }
        }

        const SurfacePoint end{pixel_int(px2), pixel_int(py2)};
        if (run && !previous_clipped && !restart && n > 0) {
            SurfacePoint& last = line[n - 1];
            if (std::abs(end.x - last.x) > 1 || std::abs(end.y - last.y) > 1) {
                if (n >= 2 && continues_straight(line[n - 2], last, end)) last = end;
                else line[n++] = end;
                if (n == kPolylinePoints) {
                    draw_polyline_points(line, n);
                    n = 0;
                    restart = true;
                }
            }
        } else {
            draw_polyline_points(line, n);
            n = 0;
            line[n++] = {pixel_int(px1), pixel_int(py1)};
            line[n++] = end;
            restart = false;
        }
        previous_clipped = clipped;
        run = true;
    }
    draw_polyline_points(line, n);
}

void GraphView::draw_polyline_points(SurfacePoint* points, int count) {
    if (count < 2) return;
    if (y_scale != 1)
        for (int i = 0; i < count; ++i) points[i].y = pixel_int(points[i].y * y_scale);
    surface.polyline(points, count);
}

// ---- the painted area ----

void GraphView::paint_area(int plot_width) {
    const CurveArray curve = curve_array(kFunctionCurve);
    const CurvePoint* p = curve.points;
    // Limits between two samples leave no point inside them, and no area.
    if (curve.count < 1 || integral_first > integral_last) return;
    const int range_first = std::clamp(integral_first, 0, curve.count - 1);
    const int range_last = std::clamp(integral_last, 0, curve.count - 1);
    if (integral_last < 0 || range_last < range_first) return;

    // The range moved inward to the visible part, one point beyond it on each side.
    const double left = origin_x, right = origin_x + plot_width;
    int first = static_cast<int>(std::partition_point(p + range_first, p + range_last,
                                                      [&](const CurvePoint& q) { return to_pixel_x(q.x) < left; }) -
                                 p);
    first = std::max(first - 1, range_first);
    int last = static_cast<int>(std::partition_point(p + first, p + range_last + 1,
                                                     [&](const CurvePoint& q) { return to_pixel_x(q.x) <= right; }) -
                                p);
    last = std::min(last, range_last);

    const double axis_row = limit_pixel_y(to_pixel_y(0));
    int n = 0;
    bool above = false;
    for (int i = first; i <= last; ++i) {
        const CurvePoint& q = p[i];
        if (!q.keep && i != first && i != last) continue;
        if (q.undefined) continue;  // the Math dialog lets no undefined point into the range
        const PlotPoint point{static_cast<double>(pixel_int(to_pixel_x(q.x))),
                              std::clamp(std::trunc(to_pixel_y(q.y)), -32768.0, 32767.0)};
        const bool point_above = q.y > 0;
        if (n > 0 && point_above != above) {
            // The crossing with the axis row closes this polygon and starts the next.
            const PlotPoint& from = area_points_[n - 1];
            const double x =
                point.y == from.y ? point.x : from.x + (axis_row - from.y) * (point.x - from.x) / (point.y - from.y);
            area_points_[n++] = {x, axis_row};
            fill_area_polygon(n, above, axis_row, plot_width);
            area_points_[0] = {x, axis_row};
            n = 1;
            above = point_above;
        }
        if (n == 0) above = point_above;
        area_points_[n++] = point;
        if (n > 499) {
            const PlotPoint joint = area_points_[n - 1];
            fill_area_polygon(n, above, axis_row, plot_width);
            area_points_[0] = joint;
            n = 1;
        }
    }
    if (n > 0) fill_area_polygon(n, above, axis_row, plot_width);
}

void GraphView::fill_area_polygon(int count, bool above, double axis_row, int plot_width) {
    // Closed along the axis row under its last and its first point.
    area_points_[count] = {area_points_[count - 1].x, axis_row};
    area_points_[count + 1] = {area_points_[0].x, axis_row};
    count += 2;
    const Colour colour = above ? kAreaAboveColour : kAreaBelowColour;
    surface.select_pen(solid_pen(colour));
    surface.select_brush(solid_brush(colour));
    count = clip_polygon_vertically(area_points_, count);
    // Beside the plot area the frame hides the polygon; cut it there so that far-zoomed
    // points stay within the platform's coordinates.
    count = clip_against(area_points_, count, clip_scratch_, true, origin_x - 1, true);
    count = clip_against(clip_scratch_, count, area_points_, true, origin_x + plot_width + 1, false);
    if (count < 3) return;
    for (int i = 0; i < count; ++i)
        area_pixels_[i] = {pixel_int(area_points_[i].x), pixel_int(area_points_[i].y * y_scale)};
    surface.polygon(area_pixels_, count);
}

int GraphView::clip_polygon_vertically(PlotPoint* points, int count) {
    if (count < 1 || count > kMaxAreaVertices) return 0;
    double bottom = origin_y + client_height - 2 * margin_y;
    const double axis_row = limit_pixel_y(to_pixel_y(0));
    if (client_height - 2 * margin_y > canvas_height && axis_row > canvas_height + origin_y)
        bottom = canvas_height + origin_y;
    count = clip_against(points, count, clip_scratch_, false, origin_y, true);
    return clip_against(clip_scratch_, count, points, false, bottom, false);
}

// ---- indefinite areas, equation points, markers, selection ----

void GraphView::draw_indefinite_areas() {
    if (indefinite_marked != 1) return;
    const CurveArray curve = curve_array(kFunctionCurve);
    const CurvePoint* p = curve.points;
    if (curve.count < 1) return;
    const int plot_width = pixel_int(client_width - 2 * margin_x);
    const int plot_height = pixel_int(client_height - 2 * margin_y);
    surface.select_pen(solid_pen(kIndefiniteColour));
    surface.select_brush(solid_brush(kIndefiniteColour));
    const double left = origin_x, right = origin_x + plot_width;
    int first = static_cast<int>(
        std::partition_point(p, p + curve.count, [&](const CurvePoint& q) { return to_pixel_x(q.x) < left; }) - p);
    int last = static_cast<int>(std::partition_point(p, p + curve.count,
                                                     [&](const CurvePoint& q) { return to_pixel_x(q.x) <= right; }) -
                                p) -
               1;
    first = std::max(first - 1, 0);
    last = std::min(last + 1, curve.count - 1);
    const int top = pixel_int(origin_y * y_scale);
    const int bottom = pixel_int((origin_y + plot_height) * y_scale);
    // Runs beyond the plot area are cut at its edges (the frame covers one pixel more).
    auto column = [&](int i) { return pixel_int(std::clamp(to_pixel_x(p[i].x), left - 1, right + 1)); };
    for (int i = first; i <= last; ++i) {
        if (!p[i].undefined) continue;
        const int run_first = i;
        while (i + 1 <= last && p[i + 1].undefined) ++i;
        surface.rectangle(column(run_first), top, column(i), bottom);
    }
}

void GraphView::draw_equation_points(int point_size) {
    const int count = static_cast<int>(
        std::clamp<std::int64_t>(g_curves.solution_count, 0, static_cast<std::int64_t>(g_curves.solutions.size())));
    const SolutionPoint* points = g_curves.solutions.data();
    const double plot_width = pixel_int(client_width - 2 * margin_x);
    const double plot_height = pixel_int(client_height - 2 * margin_y);
    const bool single_pixels = point_size <= 1;
    int size = point_size;
    if (!single_pixels) {
        size += size % 2;  // rounded up to an even number
    }
    const int half = size / 2;
    progress_total = count;
    progress_counter = 0;
    progress_last_percent = -1;
    if (single_pixels) equation_reference_set = false;
    for (int i = 0; i < count; ++i) {
        ++progress_counter;
        if (progress_while_drawing) advance_progress();
        const int px = pixel_int(to_pixel_x(points[i].x));
        const int py = pixel_int(to_pixel_y(points[i].y));
        if (!(px > origin_x && py > origin_y && px < origin_x + plot_width && py < origin_y + plot_height)) continue;
        if (single_pixels) {
            const int y = pixel_int(py * y_scale);
            surface.set_pixel(px, y, kEquationColour);
            if (!equation_reference_set) {
                equation_reference_x = px;
                equation_reference_y = y;
                equation_reference_set = true;
            }
        } else {
            surface.fill_rect(px - half, pixel_int((py - half) * y_scale), px + half, pixel_int((py + half) * y_scale),
                              kEquationColour);
        }
    }
}

void GraphView::draw_markers() {
    if (!mark_xy && !mark_x) return;
    surface.select_pen(kMarkerPen);
    if (mark_xy) {
        if (vis_x_min <= marker_x && marker_x <= vis_x_max) draw_vertical_grid_line(marker_x);
        if (vis_y_min <= marker_y && marker_y <= vis_y_max) draw_horizontal_grid_line(marker_y);
    } else {
        draw_vertical_grid_line(marker_x);
    }
}

void GraphView::draw_selection_rectangle() {
    // While the button is held the rubber band lives on the window only; a paint in the
    // middle of a drag must not leave a half-dragged rectangle in the picture.
    if (!has_selection() || left_button_held) return;
    surface.select_pen(kMarkerPen);
    const int sx = pixel_int(scroll_x), sy = pixel_int(scroll_y);
    const SelectionRect& r = selection;
    SurfacePoint outline[5] = {{r.x1 - sx, r.y1 - sy},
                               {r.x1 - sx, r.y2 - sy},
                               {r.x2 - sx, r.y2 - sy},
                               {r.x2 - sx, r.y1 - sy},
                               {r.x1 - sx, r.y1 - sy}};
    draw_polyline_points(outline, 5);
}

// ---- display order and progress ----

void GraphView::reset_display_order() {
    int n = 0;
    if (second_function_shown()) display_order[n++] = 'F';
    if (derivative_shown()) display_order[n++] = 'd';
    if (integral_curve_shown()) display_order[n++] = 'i';
    if (function_shown()) display_order[n++] = 'f';
    while (n < 5) display_order[n++] = 0;
}

void GraphView::advance_progress() {
    if (progress_total <= 0) return;
    const int percent = static_cast<int>(progress_counter * 100 / progress_total);
    if (percent != progress_last_percent && percent % 5 == 0 && host.set_progress) host.set_progress(percent);
    progress_last_percent = percent;
}
