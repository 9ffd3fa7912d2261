#include "view3d/preview_figure.h"

#include <algorithm>
#include <cmath>

#include "view3d/lighting.h"
#include "view3d/rotation_turn.h"

namespace view3d {

PreviewFigure g_preview_figure;

namespace {

constexpr Colour kWhite = rgb(255, 255, 255);

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3 minus(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// u and v of a point on the figure's projection plane (the working copy's eye and plane).
void plane_uv(const PreviewFigure& f, const Point3& p, double& u, double& v) {
    const ThreeDWorkingCopy& w = *f.working;
    const ViewGeometry& g = f.source.geometry;
    const double d[3] = {p.x - w.eye[0], p.y - w.eye[1], p.z - w.eye[2]};
    const double t = w.k / dot(w.normal, d);
    const double rx = w.eye[0] + d[0] * t, ry = w.eye[1] + d[1] * t, rz = w.eye[2] + d[2] * t;
    u = (g.y_end - ry) * f.cos_d + (rx - g.x_beg) * f.sin_d - f.u_off;
    v = rz - g.z_min - f.v_off;
}

// A pixel coordinate of the figure, held where the drawing surface can take it.
int figure_pixel(double value) {
    if (!(value == value)) return 0;
    return static_cast<int>(std::clamp(value, -32767.0, 32767.0));
}

// The low and high end of the box along an axis (0 x, 1 y, 2 z).
double axis_low(const ViewGeometry& g, int axis) { return axis == 0 ? g.x_beg : axis == 1 ? g.y_beg : g.z_min; }
double axis_high(const ViewGeometry& g, int axis) { return axis == 0 ? g.x_end : axis == 1 ? g.y_end : g.z_max; }

Point3 point_of(const double c[3]) { return {c[0], c[1], c[2]}; }

double pixel_length(const PreviewFigure& f, const double a[3], const double b[3]) {
    const PreviewPixel pa = preview_project(f, a[0], a[1], a[2]);
    const PreviewPixel pb = preview_project(f, b[0], b[1], b[2]);
    return std::hypot(pb.x - pa.x, pb.y - pa.y);
}

// Samples per running axis for a pixel length: for a filled face more than pixels (a face
// seen at a slant needs about sqrt(2) samples per pixel along each axis to leave no pixel
// out), about one every 2.2 pixels for dots, one every 6 pixels for the lines across a pass.
enum class Density { filled, dots, lines };
int sample_count(double length, Density density) {
    double n = 0;
    switch (density) {
        case Density::filled: n = length * 1.4142135623730951 + 20; break;
        case Density::dots: n = length / 2.2; break;
        case Density::lines: n = length / 6; break;
    }
    return std::max(1, static_cast<int>(n));
}

// One pass over a face: the fixed axis at `fixed`, the first running axis `a` and the
// second `b` sampled `na` and `nb` times over their ranges. A range of length 0 (a flat
// box) is sampled once.
void draw_face_pass(PreviewFigure& f, int fixed_axis, double fixed, int a, int b, int na, int nb) {
    const ViewGeometry& g = f.source.geometry;
    const double a0 = axis_low(g, a), a1 = axis_high(g, a);
    const double b0 = axis_low(g, b), b1 = axis_high(g, b);
    const double da = (a1 - a0) / na, db = (b1 - b0) / nb;
    double p[3];
    p[fixed_axis] = fixed;
    for (double s = a0; s <= a1; s += da) {
        for (double t = b0; t <= b1; t += db) {
            p[a] = s;
            p[b] = t;
            double p1[3] = {p[0], p[1], p[2]};
            double p2[3] = {p[0], p[1], p[2]};
            p1[b] -= db;
            p2[a] -= da;
            const Colour colour = preview_color(f, point_of(p), point_of(p1), point_of(p2));
            const PreviewPixel px = preview_project(f, p[0], p[1], p[2]);
            f.bitmap.set_pixel(px.x, px.y, colour);
            if (db <= 0) break;
        }
        if (da <= 0) break;
    }
}

void draw_face(PreviewFigure& f, const PreviewFace& face) {
    const ViewGeometry& g = f.source.geometry;
    const int fixed_axis = face.axis - 'x';
    const double fixed = face.high ? axis_high(g, fixed_axis) : axis_low(g, fixed_axis);
    // The running axes in order: y and z on an x face, x and z on a y face, x and y on a z face.
    const int a = fixed_axis == 0 ? 1 : 0;
    const int b = fixed_axis == 2 ? 1 : 2;
    f.face_level = PreviewFigure::kLevelUnknown;

    // The pixel length of each running axis: the longer of the face's two edges along it,
    // so that the part of the face nearer the eye gets samples enough too.
    double corner[3], opposite[3];
    for (int c = 0; c < 3; ++c) {
        corner[c] = axis_low(g, c);
        opposite[c] = axis_high(g, c);
    }
    corner[fixed_axis] = opposite[fixed_axis] = fixed;
    auto edge_length = [&](int axis) {
        double a_end[3], b_start[3];
        std::copy(corner, corner + 3, a_end);
        std::copy(opposite, opposite + 3, b_start);
        a_end[axis] = axis_high(g, axis);
        b_start[axis] = axis_low(g, axis);
        return std::max(pixel_length(f, corner, a_end), pixel_length(f, b_start, opposite));
    };
    const double la = edge_length(a), lb = edge_length(b);

    switch (f.working->settings.drawing_mode) {
        case 'p':
            draw_face_pass(f, fixed_axis, fixed, a, b, sample_count(la, Density::dots),
                           sample_count(lb, Density::dots));
            break;
        case 'l':
            draw_face_pass(f, fixed_axis, fixed, a, b, sample_count(la, Density::lines),
                           sample_count(lb, Density::filled));
            draw_face_pass(f, fixed_axis, fixed, a, b, sample_count(la, Density::filled),
                           sample_count(lb, Density::lines));
            break;
        default:
            draw_face_pass(f, fixed_axis, fixed, a, b, sample_count(la, Density::filled),
                           sample_count(lb, Density::filled));
            break;
    }
}

}  // namespace

PreviewSource main_preview_source() {
    PreviewSource source;
    source.geometry = g_view_geometry;
    source.rotation = g_rotation.rotation;
    source.angle = g_rotation.angle;
    source.fog_depth = g_light.fog_depth;
    return source;
}

void preview_bitmap(PreviewFigure& f, int width, int height) {
    if (f.bitmap.is_bitmap() && f.area_width == width && f.area_height == height) return;
    f.area_width = width;
    f.area_height = height;
    f.bitmap.create_bitmap(std::max(1, width), std::max(1, height));
}

void preview_setup(PreviewFigure& f, const PreviewSource& source) {
    f.source = source;
    const ViewGeometry& g = source.geometry;
    if (source.rotation.state == 'a') {
        f.sin_d = 0;
        f.cos_d = 1;
        f.cos_from_sin = 1;
    } else {
        f.sin_d = g.sin_d;
        f.cos_d = g.cos_d;
        f.cos_from_sin = g.cos_from_sin;
    }
    f.u_off = f.v_off = 0;
    f.state = f.working->rotation_direction;
    if (f.state == 'P') std::copy(&source.rotation.matrix[0][0], &source.rotation.matrix[0][0] + 9, &f.matrix[0][0]);

    double umin = 1e10, umax = -1e10, vmin = 1e10, vmax = -1e10;
    for (int corner = 0; corner < 8; ++corner) {
        double u, v;
        plane_uv(f, box_corner(g, corner), u, v);
        umin = std::min(umin, u);
        umax = std::max(umax, u);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
    f.width = umax - umin;
    f.height = vmax - vmin;
    f.u_off = umin;
    f.v_off = vmin;
    const double w = f.area_width, h = f.area_height;
    f.scale = std::min((w - 2 * f.margin) / f.width, (h - 2 * f.margin) / f.height);
    f.offset_x = (w - f.width * f.scale) / 2;
    f.offset_y = h - (h - f.height * f.scale) / 2;
}

void preview_set_matrix(PreviewFigure& f, double az, double ax, double ay) { set_static_matrix(f.matrix, az, ax, ay); }

Point3 preview_rotate(const PreviewFigure& f, double x, double y, double z) {
    const double* c = f.source.rotation.centre;
    const double dx = x - c[0], dy = y - c[1], dz = z - c[2];
    switch (f.state) {
        case 'P':
            return {c[0] + f.matrix[0][0] * dx + f.matrix[0][1] * dy + f.matrix[0][2] * dz,
                    c[1] + f.matrix[1][0] * dx + f.matrix[1][1] * dy + f.matrix[1][2] * dz,
                    c[2] + f.matrix[2][0] * dx + f.matrix[2][1] * dy + f.matrix[2][2] * dz};
        case 'X':
        case 'x': return {x, c[1] + dy * f.ca - dz * f.sa, c[2] + dy * f.sa + dz * f.ca};
        // About y the figure turns the other way round than the window, because the demo's
        // timer runs the angle up where the window's animation runs it down.
        case 'Y':
        case 'y': return {c[0] + dx * f.ca + dz * f.sa, y, c[2] + dz * f.ca - dx * f.sa};
        case 'Z':
        case 'z': return {c[0] + dx * f.ca + dy * f.sa, c[1] + dy * f.ca - dx * f.sa, z};
        default: return {x, y, z};
    }
}

PreviewPixel preview_project(const PreviewFigure& f, double x, double y, double z) {
    double u, v;
    plane_uv(f, preview_rotate(f, x, y, z), u, v);
    return {figure_pixel(u * f.scale + f.offset_x), figure_pixel(f.offset_y - v * f.scale)};
}

Colour preview_color(PreviewFigure& f, const Point3& p, const Point3& p1, const Point3& p2) {
    const ThreeDSettings& s = f.working->settings;
    const Point3 rp = preview_rotate(f, p.x, p.y, p.z);
    const Point3 v = {f.light[0], f.light[1], f.light[2]};
    const double fog_depth = f.source.fog_depth;

    double depth = (dot(v, rp) + f.fog_plane) * f.inverse_length;
    if (depth < 0) depth = 0;
    const double fog = fog_depth != 0 ? (fog_depth - std::min(depth, fog_depth)) / fog_depth : 0;

    if (f.face_level == PreviewFigure::kLevelUnknown) {
        const Point3 rp1 = preview_rotate(f, p1.x, p1.y, p1.z), rp2 = preview_rotate(f, p2.x, p2.y, p2.z);
        const Point3 n = cross(minus(rp, rp1), minus(rp, rp2));
        const double o = dot(n, n);
        const double c = std::fabs(dot(v, n)) / std::sqrt(f.length_squared * o);
        const int d = 255 - s.ambient - s.fog * 15;
        double level = c * d;
        if (s.shiny && c > 0) {
            const double* eye = f.working->eye;
            const Point3 h = {((rp.x - eye[0]) + v.x) * 0.5, ((rp.y - eye[1]) + v.y) * 0.5,
                              ((rp.z - eye[2]) + v.z) * 0.5};
            const double spec = std::pow(dot(n, h) / std::sqrt(o * dot(h, h)), 10);
            const int shine = static_cast<int>(d * s.shininess);
            level = c * (d - shine) + spec * c * shine;
        }
        // A face without area (a flat box seen edge-on) gets no diffuse light.
        f.face_level = std::isfinite(level) ? std::trunc(level) : 0;
    }
    const double level = f.face_level + s.ambient + s.fog * 15 * fog;
    const int clamped = !(level > 0) ? 0 : level >= 255 ? 255 : static_cast<int>(level);
    return scheme_color(s, clamped);
}

void preview_faces(const PreviewFigure& f, PreviewFace faces[3]) {
    const ViewGeometry& g = f.source.geometry;
    const Point3 origin = preview_rotate(f, g.x_beg, g.y_beg, g.z_min);
    const Point3 ends[3] = {preview_rotate(f, g.x_end, g.y_beg, g.z_min), preview_rotate(f, g.x_beg, g.y_end, g.z_min),
                            preview_rotate(f, g.x_beg, g.y_beg, g.z_max)};
    const Point3 n = point_of(f.working->normal);
    char order[3] = {'x', 'y', 'z'};
    double alignment[3];
    for (int a = 0; a < 3; ++a) {
        const Point3 e = minus(ends[a], origin);
        alignment[a] = std::fabs(dot(e, n)) / (std::sqrt(dot(e, e)) * std::sqrt(dot(n, n)));
    }
    // Largest first; a swap only when strictly larger.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (alignment[j] > alignment[i]) {
                std::swap(alignment[i], alignment[j]);
                std::swap(order[i], order[j]);
            }

    const Point3 eye = point_of(f.working->eye);
    int nearest = 0;
    double best = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const Point3 c = box_corner(g, corner);
        const Point3 d = minus(preview_rotate(f, c.x, c.y, c.z), eye);
        const double distance = dot(d, d);
        if (corner == 0 || distance < best) {
            best = distance;
            nearest = corner;
        }
    }
    const Point3 near = box_corner(g, nearest);
    // From the last of the order to the first: the face most aligned with the view is drawn last.
    for (int k = 0; k < 3; ++k) {
        const char axis = order[2 - k];
        const double value = axis == 'x' ? near.x : axis == 'y' ? near.y : near.z;
        faces[k] = {axis, value != axis_low(g, axis - 'x')};
    }
}

void preview_render(PreviewFigure& f, char from_main) {
    if (from_main == 'n') f.angle = f.source.rotation.state == 'a' ? 0 : f.source.angle;
    f.sa = std::sin(f.angle * kPi / 180);
    f.ca = std::cos(f.angle * kPi / 180);

    ThreeDSettings& s = f.working->settings;
    s.light[0] = -std::fabs(s.light[0]);
    s.light[1] = -std::fabs(s.light[1]);
    std::copy(s.light, s.light + 3, f.light);
    f.bitmap.fill(kWhite);
    f.length_squared = dot(f.light, f.light);
    f.inverse_length = 1 / std::sqrt(f.length_squared);
    const ViewGeometry& g = f.source.geometry;
    const double near_corner[3] = {g.x_end, g.y_end, g.z_max};
    f.fog_plane = -dot(f.light, near_corner);

    PreviewFace faces[3];
    preview_faces(f, faces);
    for (const PreviewFace& face : faces) draw_face(f, face);
}

}  // namespace view3d
