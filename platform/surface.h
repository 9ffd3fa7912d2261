#ifndef PLATFORM_SURFACE_H
#define PLATFORM_SURFACE_H

// Drawing surfaces: a GDI-like drawing state over a memory bitmap (QImage, Format_RGB32)
// or over an outside paint device (a printer page, a window's backing store).
//
// A surface keeps a selected pen, brush and font, a text colour, a text background colour
// and mode, and an optional clip rectangle; every drawing call uses the current state.
// Drawing is aliased and colours are exact, because the program reads pixel colours back
// (the equation tooltip, the title page, the 3D box's hidden edges).
//
// Pixel rules (all coordinates are device pixels, x to the right, y downward):
// - Rectangles and fills cover [left, right) x [top, bottom): the right column and the
//   bottom row are not drawn, so shapes that share an edge join without double pixels.
//   A rectangle is filled with the brush and outlined with the pen on its outermost
//   pixels inside that area; with a hollow brush only the outline, with no pen only the
//   fill. Empty or inverted rectangles draw nothing.
// - A line covers its start pixel and excludes its end pixel. A polyline is the chain of
//   its lines: every vertex but the last is drawn once, the last one is not.
// - A polygon is closed automatically; its inside is filled by pixel centres with the
//   even-odd rule, then its outline is drawn with the pen (all vertices included). On
//   pixels with a pen of one pixel the outline is the chain of lines as line() draws them.
// - An ellipse fills and outlines the ellipse inscribed in [left, right) x [top, bottom).
// - A dotted pen draws one pixel on, one pixel off, starting with the first pixel of each
//   line or polyline; the pattern runs on through the vertices of a polyline.
// - Pens wider than one pixel are centred on the line (square caps are not added).
// - Text is drawn with its cell's top-left corner at (x, y). An opaque text background
//   fills the text's cell (advance width by the font's cell height) with the background
//   colour first; a transparent one leaves the pixels under the glyphs' gaps alone.
// - set_pixel, fills and all drawing honour the clip rectangle; pixel() reads the bitmap
//   whatever the clip.
// - Coordinates are ints; callers keep them within +-32767.
// - On a printer page (no pixels) lines are drawn by the toolkit, which may keep the end
//   pixel of a line drawn upward or leftward instead of its start pixel.
// - set_origin(x, y) shifts every drawing call by (-x, -y), clip rectangles included: a
//   picture larger than the bitmap is drawn with its pixel (px, py) landing on the
//   bitmap's (px - x, py - y), so it can be drawn in bands that join exactly. Reading
//   (pixel, the device-independent rows, the source of a block copy) stays in the
//   bitmap's own pixels.
//
// The drawn area: a surface keeps the rectangle (in the bitmap's own pixels) that holds
// every pixel changed by a drawing call since its bitmap was made or since
// forget_drawn_area (a little more may be inside, never less). A picture redrawn at every
// step of an animation is erased by filling only that rectangle instead of the whole bitmap.
//
// Device surfaces (begin_device) draw the same way. When the device is itself an image (a
// window's backing store) its pixels can be read back and converted like a bitmap's;
// a printer page has none.
//
// Device pixels. A window's backing store on a HiDPI screen is an image with a device
// pixel ratio r (ratio()): drawing on it runs in logical units that the toolkit scales by
// r (a pen of one unit is r pixels wide, text is drawn at the device's resolution), and
// pixel(x, y) reads the device pixel at (x * r, y * r). A bitmap drawn at r times the
// logical size by its own drawing (a picture in device pixels) says so with
// set_display_ratio(r): copied onto another surface, r of its pixels make one unit there,
// so onto a backing store of the same ratio it lands pixel for pixel. set_pen_scale(s)
// makes every pen s times as wide (rounded, one pixel at least), so a picture drawn in
// device pixels keeps lines one logical pixel wide.

#include <QFont>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstdint>
#include <vector>

// A colour as 0x00RRGGBB; compared as a whole number.
using Colour = std::uint32_t;

constexpr Colour rgb(int red, int green, int blue) {
    return (static_cast<Colour>(red & 0xFF) << 16) | (static_cast<Colour>(green & 0xFF) << 8) |
           static_cast<Colour>(blue & 0xFF);
}
constexpr int red_of(Colour colour) { return static_cast<int>((colour >> 16) & 0xFF); }
constexpr int green_of(Colour colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int blue_of(Colour colour) { return static_cast<int>(colour & 0xFF); }

// What pixel() returns for a pixel outside the bitmap or on a device surface.
inline constexpr Colour kNoPixel = 0xFFFFFFFFu;

enum class PenStyle : std::uint8_t { solid, dotted, none };

struct SurfacePen {
    PenStyle style = PenStyle::solid;
    int width = 1;
    Colour colour = 0;
};

struct SurfaceBrush {
    bool hollow = false;  // a hollow brush fills nothing
    Colour colour = rgb(255, 255, 255);
};

inline SurfacePen solid_pen(Colour colour, int width = 1) { return {PenStyle::solid, width, colour}; }
inline SurfacePen dotted_pen(Colour colour) { return {PenStyle::dotted, 1, colour}; }
inline SurfaceBrush solid_brush(Colour colour) { return {false, colour}; }

enum class TextBackground : std::uint8_t { opaque, transparent };

// A font with its cell metrics. Two kinds: "Courier New" at a cell height and average
// character width (the way the program asks for its label and title fonts), and the
// system's fixed-pitch font, which stands in for the fixed OEM font. A default-made font
// is empty; selecting it keeps the surface's default font. Needs a QGuiApplication.
class SurfaceFont {
public:
    SurfaceFont() = default;

    // height: the cell height in pixels (ascent plus descent); width: the average
    // character width in pixels, 0 for the font's own proportions; weight 100 to 900.
    static SurfaceFont courier_new(int height, int width, int weight = 500);
    static SurfaceFont system_fixed();
    // The smallest "Courier New" at its own width whose digits are at least `digit_height`
    // pixels tall.
    static SurfaceFont courier_new_with_digits(int digit_height, int weight = 500);
    // How tall a digit of the desktop's small font is, in pixels.
    static int small_font_digit_height();
    // The same font, `factor` times as large (a picture drawn in device pixels).
    SurfaceFont scaled(double factor) const;

    bool empty() const { return !valid_; }
    int char_width() const { return char_width_; }    // widest printable ASCII character
    int char_height() const { return char_height_; }  // cell height
    int ascent() const { return ascent_; }
    int digit_height() const;  // the ink of the digits, top to bottom
    int text_width(const char* text, int length = -1) const;

private:
    void measure();

    QFont font_;
    bool valid_ = false;
    int char_width_ = 0;
    int char_height_ = 0;
    int ascent_ = 0;

    friend class Surface;
};

struct SurfacePoint {
    int x = 0;
    int y = 0;
};

// [left, right) x [top, bottom) in device pixels.
struct SurfaceRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

class Surface {
public:
    Surface();
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // A memory bitmap of that size, filled white; replaces whatever the surface had.
    // The drawing state (pen, brush, font, colours, clip) is kept. False for a size
    // below 1 or when memory runs out. With a ratio above 1 the bitmap holds that many
    // device pixels per unit and is drawn in units as a backing store of that ratio is
    // (its ratio and display ratio).
    bool create_bitmap(int width, int height, double ratio = 1);
    // Draws onto an outside device until end_device (printer page, window).
    bool begin_device(QPaintDevice* device);
    // Draws onto a vector picture (an SVG or PDF file) until end_device: as begin_device,
    // but every stroke runs through the centres of the pixels a bitmap would draw, and pens
    // scale with the picture, so the picture rasterised at its own size matches the bitmap.
    bool begin_vector(QPaintDevice* device);
    void end_device();
    // Frees the bitmap or leaves the device.
    void release();
    // A band of another surface's bitmap: draws onto its rows [top, top + rows) in the
    // other surface's drawing coordinates (its origin and clip kept), so that bands drawn
    // side by side, each on a thread of its own, join into the picture the whole surface
    // would draw. Begun and ended on the thread that owns `whole`, which must keep its
    // bitmap meanwhile; end_rows adds the band's drawn area to `whole`'s. False when
    // `whole` has no pixels or the rows are not all within them.
    bool begin_rows(Surface& whole, int top, int rows);
    void end_rows(Surface& whole);

    bool is_bitmap() const { return !image_.isNull(); }
    bool has_pixels() const { return pixels_ != nullptr; }
    bool active() const { return painter_.isActive(); }
    int width() const;
    int height() const;
    // The bitmap, for a window host that shows it.
    const QImage& image() const { return image_; }
    // Device pixels per drawing unit of a device surface (see Device pixels); 1 for a bitmap.
    double ratio() const { return ratio_; }
    // How many of this bitmap's pixels make one unit where it is copied to: its ratio
    // unless set after create_bitmap.
    void set_display_ratio(double ratio) { display_ratio_ = ratio > 0 ? ratio : 1; }
    double display_ratio() const { return display_ratio_; }
    // Every pen drawn `scale` times as wide, rounded (1 unless set).
    void set_pen_scale(double scale);

    // The drawing state.
    void select_pen(const SurfacePen& pen);
    void select_brush(const SurfaceBrush& brush);
    void select_font(const SurfaceFont& font);
    const SurfacePen& pen() const { return pen_; }
    const SurfaceBrush& brush() const { return brush_; }
    void set_text_colour(Colour colour) { text_colour_ = colour; }
    void set_text_background(Colour colour) { text_background_ = colour; }
    void set_text_background_mode(TextBackground mode) { background_mode_ = mode; }
    Colour text_colour() const { return text_colour_; }
    Colour text_background() const { return text_background_; }
    // Restricts all drawing to [left, right) x [top, bottom) until clear_clip.
    void set_clip_rect(int left, int top, int right, int bottom);
    void clear_clip();
    // The drawing origin (see the pixel rules); (0, 0) until set, kept across bitmaps.
    void set_origin(int x, int y);
    int origin_x() const { return origin_x_; }
    int origin_y() const { return origin_y_; }

    // Drawing with the current state.
    void move_to(int x, int y);
    void line_to(int x, int y);  // from the current position; it becomes (x, y)
    void line(int x1, int y1, int x2, int y2);
    void polyline(const SurfacePoint* points, int count);
    void polygon(const SurfacePoint* points, int count);
    void rectangle(int left, int top, int right, int bottom);
    void ellipse(int left, int top, int right, int bottom);
    void fill_rect(int left, int top, int right, int bottom, Colour colour);
    void fill(Colour colour);  // the whole surface, ignoring the clip
    void set_pixel(int x, int y, Colour colour);
    Colour pixel(int x, int y) const;  // kNoPixel outside the pixels or without any
    void text(int x, int y, const char* text, int length = -1);
    int text_width(const char* text, int length = -1) const;  // with the selected font
    // Block copy of source's [sx, sx + w) x [sy, sy + h) (in the source's units) to (dx, dy);
    // the source must have pixels. Its pixels land at their display ratio (see Device
    // pixels). Copying a surface onto itself is allowed (overlaps too).
    void copy_from(const Surface& source, int sx, int sy, int w, int h, int dx, int dy);

    // The drawn area (see above), within the bitmap and the clip; empty after
    // create_bitmap, begin_device and forget_drawn_area.
    SurfaceRect drawn_area() const { return drawn_; }
    void forget_drawn_area() { drawn_ = SurfaceRect{}; }
    // Fills the drawn area with `colour`, whatever the clip, and forgets it: a bitmap that
    // was all `colour` when it was made is all `colour` again.
    void erase_drawn_area(Colour colour);

    // Device-independent rows, as a BMP file stores them: 24 bits blue, green, red per
    // pixel, or 8 bits indexing palette_8(); each row padded with zeros to a multiple of
    // 4 bytes. `out` needs dib_row_bytes(width(), bits) bytes. Rows outside give zeros.
    static int dib_row_bytes(int width, int bits);
    void dib_row_24(int y, std::uint8_t* out) const;
    void dib_row_8(int y, std::uint8_t* out) const;
    // The fixed 256-colour table of the 8-bit rows: blue, green, red, 0 for each entry (the
    // 6x6x6 colour cube, then 40 greys); every colour maps to its nearest entry.
    static const std::array<std::uint8_t, 1024>& palette_8();
    static std::uint8_t palette_index(Colour colour);

private:
    void apply_pen();
    void apply_brush();
    void apply_font();
    void apply_origin();
    void start_painting();
    void device_text(int x, int y, const QString& string);
    bool copy_device_pixels(const Surface& source, int sx, int sy, int w, int h, int dx, int dy);
    bool clipped_out(int x, int y) const;
    // Drawing writes the pixels itself (a bitmap or an unscaled image device).
    bool on_pixels() const;
    // The pen is drawn by the raster routines: one pixel wide, or a pen of one unit that
    // the pen scale widens.
    bool raster_pen() const;
    bool rasters_lines() const;
    // A vector picture's pen strokes run half a pixel right and down of the integer
    // coordinates, through the pixel centres.
    double stroke_shift() const { return vector_ && pen_.style != PenStyle::none ? 0.5 : 0.0; }
    const QPointF* vector_points(const SurfacePoint* points, int count);
    int pen_pixels() const;  // the selected pen's width after the pen scale
    // The pixels drawn into by the raster routines, and the part of them within the clip.
    // Pixel (x, y) of the drawing lies at base[(y - origin_y) * stride + x - origin_x].
    struct PixelTarget {
        QRgb* base;
        qsizetype stride;  // in pixels
        int origin_x, origin_y;
        int left, top, right, bottom;  // in drawing coordinates
        QRgb* at(int x, int y) const { return base + (y - origin_y) * stride + (x - origin_x); }
    };
    PixelTarget pixel_target();
    void raster_line(const PixelTarget& target, int x1, int y1, int x2, int y2, int& phase);
    void raster_polygon(const SurfacePoint* points, int count);
    // Widens the drawn area by [left, right) x [top, bottom), held to the bitmap and the clip.
    void note_drawn(int left, int top, int right, int bottom);
    // The same for an area in the bitmap's own pixels, already held.
    void widen_drawn(const SurfaceRect& area);
    void note_drawn_points(const SurfacePoint* points, int count, int reach);
    void raster_fill(int left, int top, int right, int bottom, Colour colour);

    QImage image_;                            // the own bitmap, if any
    QImage* pixels_ = nullptr;                // the image drawn into: image_, or a device that is an image
    int pixel_width_ = 0, pixel_height_ = 0;  // its size in drawing units, while there is one
    double ratio_ = 1;                        // device pixels per drawing unit
    double display_ratio_ = 1;
    double pen_scale_ = 1;
    QPainter painter_;
    SurfacePen pen_;
    SurfaceBrush brush_;
    SurfaceFont font_;
    Colour text_colour_ = 0;
    Colour text_background_ = rgb(255, 255, 255);
    TextBackground background_mode_ = TextBackground::opaque;
    bool pen_applied_ = false;
    bool brush_applied_ = false;
    bool font_applied_ = false;
    bool clip_on_ = false;
    int clip_left_ = 0, clip_top_ = 0, clip_right_ = 0, clip_bottom_ = 0;
    int current_x_ = 0, current_y_ = 0;
    SurfaceRect drawn_;
    int origin_x_ = 0, origin_y_ = 0;
    int rows_top_ = 0;            // of a band: its first row in the whole surface's bitmap
    bool vector_ = false;         // drawing a vector picture (begin_vector)
    std::vector<QPoint> points_;  // conversion buffers, grown once and reused
    std::vector<QPointF> vector_points_;
    // The scanline fill's edges and the crossings of one scanline, reused.
    struct FillEdge {
        int y_first, y_end;  // the scanlines whose pixel centres the edge crosses
        int x, rest;         // the first pixel right of the crossing, and the remainder
        int x_step, rest_step, divisor;
    };
    std::vector<FillEdge> edges_;
    std::vector<int> crossings_;
};

#endif
