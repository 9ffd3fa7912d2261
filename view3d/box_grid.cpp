/*
 * Draws the box around a 3D surface with its axis marks, and finds the box edge under a canvas
 * point. draw_box_and_grid puts bullets and labels down first and strokes the edges last, because
 * the pen of a split edge depends on what already lies on the canvas. hidden_corners decides which
 * edges are split, and box_edge_segments turns that into one ordered list that the direct drawing
 * and part_pens_under both walk. Tooltips take a separate path: fill_edge_table must have run for
 * the current geometry and rotation before edge_tooltip_at searches the table.
 */
#include "view3d/box_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formula/number_display.h"
#include "view2d/graph_view.h"

namespace view3d {

namespace {

// The row number is the edge index in EdgeSegment and in the pen and colour tables, and the row
// order is the drawing order, so reordering rows changes which edges cover a later midpoint.
constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5},
                               {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
// Corners run round each face, so the first three never lie on one line in a box with volume;
// hidden_corners builds the face's normal from them.
constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
// Far more bullets than any edge holds; ends a walk whose step no longer moves the value.
constexpr int kMaxBullets = 10000;
constexpr Colour kWhite = rgb(255, 255, 255);

// The true z of a drawn z and back ("Fit Z To The Box" stretches the Z range about z_min).
double true_z(const ViewGeometry& g, double drawn) {
    // With z_min 1 and z_scale 2, a drawn z of 5 is the true z 1 + 4 / 2 = 3, and drawn_z takes 3
    // back to 5.
    return g.z_scale == 1 ? drawn : g.z_min + (drawn - g.z_min) / g.z_scale;
}
double drawn_z(const ViewGeometry& g, double value) {
    return g.z_scale == 1 ? value : g.z_min + (value - g.z_min) * g.z_scale;
}

bool inside(const ClipRect& clip, int x, int y) {
    return clip.left <= x && x <= clip.right && clip.top <= y && y <= clip.bottom;
}

// Bullets and labels at the values of one axis from `low` to `high`.
template <typename PointAt>
void draw_axis_marks(const ViewGeometry& g, const Rotation& rotation, const ProjectionFrame& frame,
                     const BoxStyle& style, Surface& canvas, double low, double high, double step, bool pi_units,
                     PointAt point_at) {
    // Written as a negation so that a NaN step is turned away together with zero and negative
    // ones.
    if (!(step > 0) || !std::isfinite(step)) return;
    const int r = style.bullet_radius;
    // The first value lies at or below `low`, and where low / step rounds just below a whole
    // number (3 / 0.2 = 14.999...), a whole step below: such values belong to no edge.
    const double floor = low - step * 1e-9;
    double v = whole_part(low / step) * step;
    for (int n = 0; v <= high && n < kMaxBullets; ++n, v += step) {
        if (v < floor) continue;
        // A value accepted just under the low end is held on the box's corner, while its label is
        // still made from v itself.
        const Point3 p = point_at(std::max(v, low));
        const ProjectedPixel px = project_pixel(g, rotation, frame, p.x, p.y, p.z);
        // The centre alone decides: a mark whose centre is outside loses bullet and label
        // together, and one just inside is drawn whole.
        if (!inside(style.clip, px.x, px.y)) continue;
        if (style.grid.bullets == 'y') canvas.ellipse(px.x - r, px.y - r, px.x + r, px.y + r);
        if (style.grid.text_shown == 'y') {
            char text[16];
            format_label_units(text, v, pi_units);
            canvas.text(px.x + r + 1, px.y + r, text);
        }
        // At large values the step can vanish in rounding: at 1e17 neighbouring doubles are 16
        // apart, so adding 1 changes nothing and the same mark would be repeated until the bullet
        // limit.
        if (v + step == v) break;
    }
}

void clipped_line(Surface& canvas, const ClipRect& clip, int x1, int y1, int x2, int y2) {
    // The ends are passed by value, so the clipping changes local copies and the caller's segment
    // keeps its full length.
    if (!clip_segment(clip, x1, y1, x2, y2)) return;
    canvas.line(x1, y1, x2, y2);
}

}  // namespace

// Works in rotated space: it ranks the corners by distance from the eye, marks the farthest, then
// tests the sight line to the second farthest against each face that does not contain that corner.
void hidden_corners(const ViewGeometry& g, const Rotation& rotation, bool hidden[8]) {
    Point3 corners[8];
    double distance[8];
    for (int c = 0; c < 8; ++c) {
        const Point3 corner = box_corner(g, c);
        corners[c] = rotated(rotation, corner.x, corner.y, corner.z);
        const double dx = corners[c].x - g.eye[0], dy = corners[c].y - g.eye[1], dz = corners[c].z - g.eye[2];
        // Squared distances rank the corners just as the distances would, without a square root.
        distance[c] = dx * dx + dy * dy + dz * dz;
        hidden[c] = false;
    }
    int farthest = 0;
    for (int c = 1; c < 8; ++c)
        if (distance[c] > distance[farthest]) farthest = c;
    // Starts on a corner other than the farthest, as the loop below could never replace the
    // farthest if it began there. On equal distances the lower corner number stays.
    int second = farthest == 0 ? 1 : 0;
    for (int c = 0; c < 8; ++c)
        if (c != farthest && distance[c] > distance[second]) second = c;
    hidden[farthest] = true;

    const Point3& target = corners[second];
    const double e[3] = {g.eye[0], g.eye[1], g.eye[2]};
    const double sight[3] = {target.x - e[0], target.y - e[1], target.z - e[2]};
    for (const auto& face : kFaces) {
        bool holds = false;
        for (int c : face) holds = holds || c == second;
        // The sight line meets the faces at this corner in the corner itself, which says nothing
        // about whether the box covers it.
        if (holds) continue;
        const Point3 &f0 = corners[face[0]], &f1 = corners[face[1]], &f2 = corners[face[2]];
        const double a[3] = {f1.x - f0.x, f1.y - f0.y, f1.z - f0.z};
        const double b[3] = {f2.x - f0.x, f2.y - f0.y, f2.z - f0.z};
        const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const double across = n[0] * sight[0] + n[1] * sight[1] + n[2] * sight[2];
        // The sight line runs parallel to the face's plane, and the division below would have no
        // finite result.
        if (across == 0) continue;
        // The share of the way from the eye to the corner at which the plane is met: 0 is the eye,
        // 1 the corner. Only a meeting strictly between them can cover the corner.
        const double t = (n[0] * (f0.x - e[0]) + n[1] * (f0.y - e[1]) + n[2] * (f0.z - e[2])) / across;
        if (!(t > 0 && t < 1)) continue;
        const double meet[3] = {e[0] + t * sight[0], e[1] + t * sight[1], e[2] + t * sight[2]};
        bool within = true;
        for (int axis = 0; axis < 3 && within; ++axis) {
            double lo = 1e300, hi = -1e300;
            for (int c : face) {
                const double value = axis == 0 ? corners[c].x : axis == 1 ? corners[c].y : corners[c].z;
                lo = std::min(lo, value);
                hi = std::max(hi, value);
            }
            // A face square to an axis has lo equal to hi there, so without some slack the
            // rounding in the meeting point could reject a true hit. It grows with the size of the
            // coordinates.
            const double slack = 1e-9 * (std::fabs(lo) + std::fabs(hi) + 1);
            within = meet[axis] >= lo - slack && meet[axis] <= hi + slack;
        }
        if (within) {
            hidden[second] = true;
            break;
        }
    }
}

void draw_box_and_grid(const ViewGeometry& g, const Rotation& rotation, const ProjectionFrame& frame,
                       const BoxStyle& style, Surface& canvas) {
    const SurfacePen solid = solid_pen(kBoxColour);
    const SurfacePen dotted = dotted_pen(kBoxColour);
    canvas.select_pen(solid);
    canvas.select_brush(solid_brush(kBoxColour));
    canvas.set_text_colour(kBoxLabelColour);
    canvas.set_text_background_mode(TextBackground::transparent);
    canvas.select_font(style.label_font);
    // The x marks run along the edge from corner 0 to corner 1; the y and z marks follow the edges
    // from corner 0 to corners 3 and 4.
    draw_axis_marks(g, rotation, frame, style, canvas, g.x_beg, g.x_end, style.grid.x_step, style.pi.x, [&](double v) {
        return Point3{v, g.y_beg, g.z_min};
    });
    draw_axis_marks(g, rotation, frame, style, canvas, g.y_beg, g.y_end, style.grid.y_step, style.pi.y, [&](double v) {
        return Point3{g.x_beg, v, g.z_min};
    });
    // The z values are true z, drawn where a Z range fitted to the box puts them.
    draw_axis_marks(g, rotation, frame, style, canvas, g.z_min, true_z(g, g.z_max), style.grid.z_step, style.pi.z,
                    [&](double v) {
                        // The walk and its labels use true z, so each position is converted back
                        // to drawn z before projection.
                        return Point3{g.x_beg, g.y_beg, drawn_z(g, v)};
                    });

    if (style.edges) {
        const BoxEdgeSegments segments = box_edge_segments(g, rotation, frame);
        for (int k = 0; k < segments.count; ++k) {
            const EdgeSegment& s = segments.segments[k];
            bool behind = false;
            // A table takes precedence over the canvas. Whole edges have part -1, match neither
            // branch and stay solid.
            if (s.part >= 0 && style.part_pens != nullptr) {
                behind = style.part_pens->dotted[s.edge][s.part];
            } else if (s.part >= 0) {
                const PixelPoint m = s.midpoint();
                // The canvas already holds the cells, the marks and the edges drawn so far, so any
                // of these under the midpoint makes the part dotted.
                behind = canvas.pixel(m.x, m.y) != kWhite;
            }
            canvas.select_pen(behind ? dotted : solid);
            clipped_line(canvas, style.clip, s.x1, s.y1, s.x2, s.y2);
        }
    }
    canvas.set_text_background(rgb(230, 230, 230));
}

// At most two corners are hidden and three edges meet at each, so at most six edges are split: 6 *
// 10 + 6 = 66 segments, within the array's 120.
BoxEdgeSegments box_edge_segments(const ViewGeometry& g, const Rotation& rotation, const ProjectionFrame& frame) {
    bool hidden[8];
    hidden_corners(g, rotation, hidden);
    PlanePixel corners[8];
    for (int c = 0; c < 8; ++c) {
        const Point3 corner = box_corner(g, c);
        corners[c] = project_point(g, rotation, frame, corner.x, corner.y, corner.z);
    }
    BoxEdgeSegments out;
    for (int e = 0; e < 12; ++e) {
        const PlanePixel a = corners[kEdges[e][0]], b = corners[kEdges[e][1]];
        if (!hidden[kEdges[e][0]] && !hidden[kEdges[e][1]]) {
            out.segments[out.count++] = {held_pixel(a.x), held_pixel(a.y), held_pixel(b.x), held_pixel(b.y), e, -1};
            continue;
        }
        // Ten parts, each solid over the background and dotted where it runs behind the surface.
        for (int part = 0; part < 10; ++part) {
            // Parts are interpolated before conversion to pixels, and each ends where the next
            // begins: from x 100 to 200, part 3 runs from 130 to 140 and part 4 starts at 140.
            out.segments[out.count++] = {held_pixel(a.x + (b.x - a.x) * part / 10),
                                         held_pixel(a.y + (b.y - a.y) * part / 10),
                                         held_pixel(a.x + (b.x - a.x) * (part + 1) / 10),
                                         held_pixel(a.y + (b.y - a.y) * (part + 1) / 10),
                                         e,
                                         part};
        }
    }
    return out;
}

// Replays the one-pass drawing for each midpoint. Segments must be taken in list order, because
// the pen of a part depends on the pens already settled for the parts before it.
EdgePartPens part_pens_under(const BoxEdgeSegments& segments, const ClipRect& clip, const Colour under[12][10]) {
    EdgePartPens pens;
    const SurfacePen solid = solid_pen(kBoxColour);
    const SurfacePen dotted = dotted_pen(kBoxColour);
    // The one pixel under a midpoint, to draw the edges before it onto.
    Surface probe;
    probe.create_bitmap(1, 1);
    for (int k = 0; k < segments.count; ++k) {
        const EdgeSegment& s = segments.segments[k];
        if (s.part < 0) continue;
        // A colour other than white settles the part at once, since edges are drawn in the box
        // colour and cannot turn the pixel white again.
        bool behind = under[s.edge][s.part] != kWhite;
        if (!behind) {
            const PixelPoint m = s.midpoint();
            // Moves the origin so that the midpoint falls on the bitmap's single pixel, letting
            // the earlier edges be drawn with their ordinary canvas coordinates.
            probe.set_origin(m.x, m.y);
            probe.fill(kWhite);
            for (int j = 0; j < k; ++j) {
                const EdgeSegment& before = segments.segments[j];
                // The pen has to match the one used in the drawing, as a dotted line may leave the
                // midpoint white in one of its gaps.
                probe.select_pen(before.part >= 0 && pens.dotted[before.edge][before.part] ? dotted : solid);
                clipped_line(probe, clip, before.x1, before.y1, before.x2, before.y2);
            }
            behind = probe.pixel(0, 0) != kWhite;
        }
        pens.dotted[s.edge][s.part] = behind;
    }
    return pens;
}

void fill_edge_table(EdgeTable& table, const ViewGeometry& g, const Rotation& rotation, const ProjectionFrame& frame) {
    const double xs[2] = {g.x_beg, g.x_end}, ys[2] = {g.y_beg, g.y_end}, zs[2] = {g.z_min, g.z_max};
    // (x, y) of the vertical edges, (y, z) of the x edges, (x, z) of the y edges.
    const int vertical[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Serves both remaining groups: the first index picks y for the x edges and x for the y edges,
    // the second picks z.
    const int across[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int e = 0; e < 12; ++e) {
        EdgeRecord& r = table.edges[e];
        Point3 low, high;
        if (e < 4) {
            const double x = xs[vertical[e][0]], y = ys[vertical[e][1]];
            low = {x, y, g.z_min};
            high = {x, y, g.z_max};
            r.axis = 'z';
        } else if (e < 8) {
            const double y = ys[across[e - 4][0]], z = zs[across[e - 4][1]];
            low = {g.x_beg, y, z};
            high = {g.x_end, y, z};
            r.axis = 'x';
        } else {
            const double x = xs[across[e - 8][0]], z = zs[across[e - 8][1]];
            low = {x, g.y_beg, z};
            high = {x, g.y_end, z};
            r.axis = 'y';
        }
        r.fixed[0] = low.x;
        r.fixed[1] = low.y;
        r.fixed[2] = low.z;
        const PlanePixel p1 = project_point(g, rotation, frame, low.x, low.y, low.z);
        const PlanePixel p2 = project_point(g, rotation, frame, high.x, high.y, high.z);
        r.x1 = p1.x;
        r.y1 = p1.y;
        r.x2 = p2.x;
        r.y2 = p2.y;
        // Clears what an earlier fill left, since an edge upright on the canvas has no slope and
        // skips the computation below.
        r.slope = r.intercept = 0;
        if (r.x1 != r.x2) {
            r.slope = (r.y2 - r.y1) / (r.x2 - r.x1);
            // An edge from (100, 80) to (200, 130) gets slope 0.5 and intercept 80 - 50 = 30.
            r.intercept = r.y1 - r.slope * r.x1;
        }
    }
}

// The first matching record wins, so where edges cross on the canvas a vertical box edge is
// reported before an x or y edge.
std::optional<std::string> edge_tooltip_at(const EdgeTable& table, const ViewGeometry& g, const PiUnitSettings& pi,
                                           int a, int b) {
    for (const EdgeRecord& r : table.edges) {
        double distance;
        bool along;
        if (r.x1 != r.x2) {
            // Measured along the canvas y direction, not at right angles to the edge.
            distance = b - (a * r.slope + r.intercept);
            along = (r.x1 <= a && a <= r.x2) || (r.x2 <= a && a <= r.x1);
        } else {
            distance = a - r.x1;
            along = (r.y1 <= b && b <= r.y2) || (r.y2 <= b && b <= r.y1);
        }
        if (!along || !(std::fabs(distance) < 1)) continue;

        // The share is taken along the longer pixel extent, where a whole-pixel mouse position
        // resolves the edge more finely.
        const bool by_x = std::fabs(r.x1 - r.x2) > std::fabs(r.y1 - r.y2);
        const double e1 = by_x ? r.x1 : r.y1, e2 = by_x ? r.x2 : r.y2, m = by_x ? a : b;
        // On an edge from x 100 to 200, a = 140 gives (100 - 140) / (100 - 200) = 0.4, which on an
        // axis from -5 to 5 is the value -1. An edge seen as a single point gives its low end.
        const double share = e1 != e2 ? (e1 - m) / (e1 - e2) : 0;
        double point[3] = {r.fixed[0], r.fixed[1], r.fixed[2]};
        const int axis = r.axis == 'x' ? 0 : r.axis == 'y' ? 1 : 2;
        const double low = axis == 0 ? g.x_beg : axis == 1 ? g.y_beg : g.z_min;
        const double high = axis == 0 ? g.x_end : axis == 1 ? g.y_end : g.z_max;
        point[axis] = low + share * (high - low);
        if (axis == 2) point[2] = true_z(g, point[2]);

        const bool in_pi[3] = {pi.x, pi.y, pi.z};
        const char names[3] = {'x', 'y', 'z'};
        // Each part is cut to 47 characters, so three of them with two double spaces take at most
        // 145 and fit the 160 below.
        char parts[3][48];
        for (int c = 0; c < 3; ++c) {
            if (in_pi[c]) std::snprintf(parts[c], sizeof parts[c], "%c=pi*%10.5f", names[c], point[c] / kPi);
            else std::snprintf(parts[c], sizeof parts[c], "%c=%10.5f", names[c], point[c]);
        }
        char text[160];
        std::snprintf(text, sizeof text, "%s  %s  %s", parts[0], parts[1], parts[2]);
        return std::string(text);
    }
    return std::nullopt;
}

}  // namespace view3d
