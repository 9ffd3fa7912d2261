/*
 * Cuts polygons and segments down to a rectangle whose border counts as inside. A polygon goes
 * through the four sides in turn, each pass taking the vertices the last one left; a segment has
 * its ends moved onto the sides until it lies inside or is seen to miss. Both work in doubles and
 * truncate to pixels only at the end, so the cuts do not add up rounding.
 */
#include "view3d/clipping.h"

namespace view3d {

namespace {

struct Vertex {
    double x, y;
};

// One side of the rectangle: keeps the vertices on its inner side and inserts the crossings.
template <typename Inside, typename Cross>
int clip_side(const Vertex* in, int count, Vertex* out, Inside inside, Cross cross) {
    // With left = 0 the triangle (-10,0), (10,0), (10,20) becomes (0,10), (0,0), (10,0), (10,20).
    // A crossing goes in before the current vertex, which keeps the outline in order.
    int n = 0;
    for (int k = 0; k < count; ++k) {
        const Vertex& current = in[k];
        const Vertex& previous = in[(k + count - 1) % count];
        const bool current_in = inside(current), previous_in = inside(previous);
        if (current_in != previous_in) out[n++] = cross(previous, current);
        if (current_in) out[n++] = current;
    }
    return n;
}

// Called only for ends on different sides of the line, so the divisor is not zero.
Vertex cross_x(const Vertex& a, const Vertex& b, double x) { return {x, a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x)}; }
Vertex cross_y(const Vertex& a, const Vertex& b, double y) { return {a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), y}; }

}  // namespace

int outcode(const ClipRect& clip, double x, double y) {
    int code = 0;
    if (x < clip.left) code |= 8;
    else if (x > clip.right) code |= 2;
    if (y < clip.top) code |= 4;
    else if (y > clip.bottom) code |= 1;
    return code;
}

int clip_polygon(const PixelPoint* in, int count, PixelPoint* out, const ClipRect& clip) {
    // Each side adds at most one vertex.
    Vertex a[16], b[16];
    if (count > 8) count = 8;
    for (int k = 0; k < count; ++k) a[k] = {static_cast<double>(in[k].x), static_cast<double>(in[k].y)};
    const double left = clip.left, right = clip.right, top = clip.top, bottom = clip.bottom;
    // The buffers swap roles because clip_side still reads its input while it writes; after four
    // passes the result is back in a.
    int n = clip_side(
        a, count, b, [&](const Vertex& p) { return p.x >= left; },
        [&](const Vertex& p, const Vertex& q) { return cross_x(p, q, left); });
    n = clip_side(
        b, n, a, [&](const Vertex& p) { return p.x <= right; },
        [&](const Vertex& p, const Vertex& q) { return cross_x(p, q, right); });
    n = clip_side(
        a, n, b, [&](const Vertex& p) { return p.y >= top; },
        [&](const Vertex& p, const Vertex& q) { return cross_y(p, q, top); });
    n = clip_side(
        b, n, a, [&](const Vertex& p) { return p.y <= bottom; },
        [&](const Vertex& p, const Vertex& q) { return cross_y(p, q, bottom); });
    for (int k = 0; k < n; ++k) out[k] = {static_cast<int>(a[k].x), static_cast<int>(a[k].y)};
    return n;
}

bool clip_segment(const ClipRect& clip, int& x1, int& y1, int& x2, int& y2) {
    double ax = x1, ay = y1, bx = x2, by = y2;
    int code_a = outcode(clip, ax, ay), code_b = outcode(clip, bx, by);
    // Each pass moves one end onto a side, so four passes per end suffice.
    for (int pass = 0; pass < 8; ++pass) {
        if ((code_a | code_b) == 0) {
            // The caller's ends change only here; on false they keep their values.
            x1 = static_cast<int>(ax);
            y1 = static_cast<int>(ay);
            x2 = static_cast<int>(bx);
            y2 = static_cast<int>(by);
            return true;
        }
        // Ends without a common bit may still miss: in a 0..100 square, (-30,10) to (10,-30) has
        // codes 8 and 4, the first end moves to (0,-20), code 4, and the segment is dropped here.
        if (code_a & code_b) return false;
        const bool move_a = code_a != 0;
        const int code = move_a ? code_a : code_b;
        double x, y;
        if (code & 8) {
            x = clip.left;
            y = ay + (by - ay) * (x - ax) / (bx - ax);
        } else if (code & 2) {
            x = clip.right;
            y = ay + (by - ay) * (x - ax) / (bx - ax);
        } else if (code & 4) {
            y = clip.top;
            x = ax + (bx - ax) * (y - ay) / (by - ay);
        } else {
            y = clip.bottom;
            x = ax + (bx - ax) * (y - ay) / (by - ay);
        }
        if (move_a) {
            ax = x;
            ay = y;
            code_a = outcode(clip, ax, ay);
        } else {
            bx = x;
            by = y;
            code_b = outcode(clip, bx, by);
        }
    }
    return false;
}

}  // namespace view3d
