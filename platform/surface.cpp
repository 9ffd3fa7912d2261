#include "platform/surface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

QColor to_qcolor(Colour colour) { return QColor(red_of(colour), green_of(colour), blue_of(colour)); }

// A null pointer gives an empty string and a negative length means the text ends at its zero byte.
// Each byte becomes the character with the same code.
QString latin1(const char* text, int length) {
    if (text == nullptr) return QString();
    if (length < 0) length = static_cast<int>(std::strlen(text));
    return QString::fromLatin1(text, length);
}

// Aliased glyphs, so text pixels have exactly the text colour.
// Fully hinted, so every character advances by whole pixels as on a character cell.
void make_aliased(QFont& font) {
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
}

// Used both to draw and to measure when no font is selected, so the two agree.
QFont default_font() {
    QFont font;
    make_aliased(font);
    return font;
}

}  // namespace

// ---- fonts ----

void SurfaceFont::measure() {
    // The metrics are cached here, so this must run after the last change to font_. The width is
    // the widest advance among the characters 32 to 126, not an average.
    QFontMetrics metrics(font_);
    char_height_ = metrics.height();
    ascent_ = metrics.ascent();
    int widest = 0;
    for (char c = 32; c < 127; ++c) widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
    char_width_ = widest;
    valid_ = true;
}

// Finds the largest pixel size whose cell is no higher than asked, then stretches it sideways to
// the wanted width. At size 1 the cell may still be higher than asked, as the size goes no lower.
SurfaceFont SurfaceFont::courier_new(int height, int width, int weight) {
    SurfaceFont result;
    QFont& font = result.font_;
    font.setFamily(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    make_aliased(font);
    height = std::max(height, 1);
    // The program asks for a cell height; Qt sizes fonts by their em. Scale by the
    // font's own cell-to-em ratio, then step to the largest size whose cell fits.
    font.setPixelSize(height);
    int cell = QFontMetrics(font).height();
    // If size 20 gives a cell 23 high, the estimate for a height of 20 is 20 * 20 / 23 = 17.4, so
    // 17. Hinting makes cell heights uneven, so the loops below correct the estimate in both
    // directions.
    int size = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * height / std::max(cell, 1))));
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > height) font.setPixelSize(--size);
    // Tries one size more on a copy, so font keeps the last size that fitted when the loop ends.
    while (true) {
        QFont larger = font;
        larger.setPixelSize(size + 1);
        if (QFontMetrics(larger).height() > height) break;
        font = larger;
        ++size;
    }
    // The stretch is a percentage: a natural advance of 10 and a width of 9 give 90. It comes
    // after the height search because it is worked out from the advance at the final size.
    if (width > 0) {
        int natural = QFontMetrics(font).horizontalAdvance(QChar('x'));
        if (natural > 0 && natural != width) {
            int stretch = static_cast<int>(std::lround(100.0 * width / natural));
            font.setStretch(std::clamp(stretch, 1, 4000));
        }
    }
    result.measure();
    return result;
}

SurfaceFont SurfaceFont::system_fixed() {
    SurfaceFont result;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Fixed in pixels, so the bitmap, the window and the metrics agree whatever their
    // resolution.
    font.setPixelSize(std::max(QFontInfo(font).pixelSize(), 1));
    make_aliased(font);
    result.font_ = font;
    result.measure();
    return result;
}

namespace {

int digit_ink_height(const QFont& font) {
    return QFontMetrics(font).tightBoundingRect(QStringLiteral("0123456789")).height();
}

}  // namespace

int SurfaceFont::digit_height() const { return digit_ink_height(valid_ ? font_ : default_font()); }

SurfaceFont SurfaceFont::courier_new_with_digits(int digit_height, int weight) {
    digit_height = std::clamp(digit_height, 1, 1000);
    // Digits are about two thirds of a cell: start below and step up to the first that fits.
    int cell = std::max(1, digit_height * 4 / 3);
    SurfaceFont font = courier_new(cell, 0, weight);
    while (font.digit_height() < digit_height && cell < 4 * digit_height + 4) font = courier_new(++cell, 0, weight);
    return font;
}

int SurfaceFont::small_font_digit_height() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    font.setPixelSize(std::max(QFontInfo(font).pixelSize(), 1));
    make_aliased(font);
    return std::max(digit_ink_height(font), 1);
}

SurfaceFont SurfaceFont::scaled(double factor) const {
    SurfaceFont result = *this;
    if (!valid_) return result;
    const int size = font_.pixelSize() > 0 ? font_.pixelSize() : QFontInfo(font_).pixelSize();
    result.font_.setPixelSize(std::max(1, static_cast<int>(std::lround(size * factor))));
    result.measure();
    return result;
}

int SurfaceFont::text_width(const char* text, int length) const {
    // An empty font is measured with the same default that apply_font draws with.
    return QFontMetrics(valid_ ? font_ : default_font()).horizontalAdvance(latin1(text, length));
}

// ---- the surface ----

Surface::Surface() = default;

// Painting has to end while the image or device painted on still exists.
Surface::~Surface() { release(); }

bool Surface::create_bitmap(int width, int height, double ratio) {
    release();
    if (width < 1 || height < 1 || !(ratio >= 1)) return false;
    image_ = QImage(static_cast<int>(std::ceil(width * ratio)), static_cast<int>(std::ceil(height * ratio)),
                    QImage::Format_RGB32);
    if (image_.isNull()) return false;
    image_.setDevicePixelRatio(ratio);
    image_.fill(0xFFFFFFFFu);
    ratio_ = display_ratio_ = ratio;
    if (!painter_.begin(&image_)) {
        image_ = QImage();
        return false;
    }
    pixels_ = &image_;
    pixel_width_ = width;
    pixel_height_ = height;
    start_painting();
    apply_origin();
    return true;
}

// A painter just begun: aliased, nothing drawn yet, the drawing state still to be applied.
void Surface::start_painting() {
    drawn_ = SurfaceRect{};
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    pen_applied_ = brush_applied_ = font_applied_ = false;
}

bool Surface::begin_vector(QPaintDevice* device) {
    if (!begin_device(device)) return false;
    vector_ = true;
    return true;
}

bool Surface::begin_device(QPaintDevice* device) {
    release();
    if (device == nullptr || !painter_.begin(device)) return false;
    if (device->devType() == QInternal::Image) {
        auto* image = static_cast<QImage*>(device);
        const QImage::Format format = image->format();
        if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
            format == QImage::Format_ARGB32_Premultiplied)
            pixels_ = image;
    }
    // A window's backing store on a HiDPI screen has more pixels than drawing units: the
    // painter scales every call, and reads look up the device pixel under the point.
    ratio_ = display_ratio_ = std::max(device->devicePixelRatioF(), 1.0);
    pixel_width_ = pixels_ != nullptr ? static_cast<int>(pixels_->width() / ratio_) : 0;
    pixel_height_ = pixels_ != nullptr ? static_cast<int>(pixels_->height() / ratio_) : 0;
    start_painting();
    apply_origin();
    return true;
}

bool Surface::begin_rows(Surface& whole, int top, int rows) {
    release();
    if (whole.pixels_ == nullptr || rows < 1 || top < 0 || top + rows > whole.pixel_height_) return false;
    QImage& source = *whole.pixels_;
    // The band shares the rows' memory: nothing is copied, and nothing of the band's own
    // detaches, for its image is the only one on that memory.
    image_ = QImage(source.bits() + top * source.bytesPerLine(), whole.pixel_width_, rows, source.bytesPerLine(),
                    source.format());
    if (image_.isNull() || !painter_.begin(&image_)) {
        image_ = QImage();
        return false;
    }
    pixels_ = &image_;
    pixel_width_ = whole.pixel_width_;
    pixel_height_ = rows;
    rows_top_ = top;
    start_painting();
    origin_x_ = whole.origin_x_;
    origin_y_ = whole.origin_y_ + top;
    clip_on_ = whole.clip_on_;
    clip_left_ = whole.clip_left_;
    clip_top_ = whole.clip_top_;
    clip_right_ = whole.clip_right_;
    clip_bottom_ = whole.clip_bottom_;
    apply_origin();
    return true;
}

void Surface::end_rows(Surface& whole) {
    if (!drawn_.empty())
        whole.widen_drawn({drawn_.left, drawn_.top + rows_top_, drawn_.right, drawn_.bottom + rows_top_});
    release();
    rows_top_ = 0;
}

void Surface::end_device() {
    if (painter_.isActive()) painter_.end();
    pixels_ = nullptr;
    vector_ = false;
}

void Surface::release() {
    if (painter_.isActive()) painter_.end();
    pixels_ = nullptr;
    vector_ = false;
    image_ = QImage();
    ratio_ = 1;
}

// Without direct pixels the size comes from the painter's device, and it is 0 when nothing is
// being painted. note_drawn relies on that 0 to record nothing.
int Surface::width() const {
    if (pixels_ != nullptr) return pixel_width_;
    return painter_.isActive() && painter_.device() ? painter_.device()->width() : 0;
}

int Surface::height() const {
    if (pixels_ != nullptr) return pixel_height_;
    return painter_.isActive() && painter_.device() ? painter_.device()->height() : 0;
}

// Only stores the pen. Selecting an equal one leaves the applied flag alone, so repeated
// selections cost no painter call.
void Surface::select_pen(const SurfacePen& pen) {
    if (pen.style == pen_.style && pen.width == pen_.width && pen.colour == pen_.colour) return;
    pen_ = pen;
    pen_applied_ = false;
}

void Surface::select_brush(const SurfaceBrush& brush) {
    if (brush.hollow == brush_.hollow && brush.colour == brush_.colour) return;
    brush_ = brush;
    brush_applied_ = false;
}

void Surface::select_font(const SurfaceFont& font) {
    font_ = font;
    font_applied_ = false;
}

void Surface::apply_pen() {
    if (pen_applied_) return;
    if (pen_.style == PenStyle::none) {
        painter_.setPen(Qt::NoPen);
    } else {
        QPen pen(to_qcolor(pen_.colour));
        // On a scaled painter a pen of one unit is as wide as one unit, not one pixel; a
        // vector picture's pens scale with the picture.
        pen.setWidth(pen_pixels());
        pen.setCosmetic(pen_pixels() <= 1 && ratio_ == 1 && !vector_);
        // Flat caps leave out the end pixel of every line.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        if (pen_.style == PenStyle::dotted) {
            pen.setDashPattern({1.0, 1.0});
            // A vector stroke starts at its first pixel's centre: half the first dot lies
            // before it, so the dots fall on whole pixels as the bitmap draws them.
            if (vector_) pen.setDashOffset(0.5);
        }
        painter_.setPen(pen);
    }
    pen_applied_ = true;
}

void Surface::apply_brush() {
    if (brush_applied_) return;
    if (brush_.hollow) painter_.setBrush(Qt::NoBrush);
    else painter_.setBrush(to_qcolor(brush_.colour));
    brush_applied_ = true;
}

void Surface::apply_font() {
    if (font_applied_) return;
    painter_.setFont(font_.empty() ? default_font() : font_.font_);
    font_applied_ = true;
}

// Kept in drawing coordinates, and kept even without a painter so that it applies to the next
// bitmap or device. An inverted rectangle collapses to an empty one, which shuts out drawing
// instead of lifting the clip.
void Surface::set_clip_rect(int left, int top, int right, int bottom) {
    clip_on_ = true;
    clip_left_ = left;
    clip_top_ = top;
    clip_right_ = std::max(left, right);
    clip_bottom_ = std::max(top, bottom);
    if (painter_.isActive())
        painter_.setClipRect(QRect(clip_left_, clip_top_, clip_right_ - clip_left_, clip_bottom_ - clip_top_));
}

// With an origin of (0, 100), a point drawn at y = 130 lands on bitmap row 30.
void Surface::set_origin(int x, int y) {
    origin_x_ = x;
    origin_y_ = y;
    if (painter_.isActive()) apply_origin();
}

// The painter's translation, then the clip in drawing coordinates on top of it.
void Surface::apply_origin() {
    // Starting from the identity keeps repeated set_origin calls from adding up. The painter fixes
    // a clip under the transform in force when it is set, so the clip has to be set again after
    // the translation.
    painter_.resetTransform();
    if (origin_x_ != 0 || origin_y_ != 0) painter_.translate(-origin_x_, -origin_y_);
    if (clip_on_) set_clip_rect(clip_left_, clip_top_, clip_right_, clip_bottom_);
}

void Surface::clear_clip() {
    clip_on_ = false;
    if (painter_.isActive()) painter_.setClipping(false);
}

bool Surface::clipped_out(int x, int y) const {
    return clip_on_ && (x < clip_left_ || x >= clip_right_ || y < clip_top_ || y >= clip_bottom_);
}

void Surface::move_to(int x, int y) {
    current_x_ = x;
    current_y_ = y;
}

// The end pixel left out here is the start pixel of the next line_to, so a chain draws each joint
// once. A dotted pattern starts afresh with each call, unlike in polyline.
void Surface::line_to(int x, int y) {
    line(current_x_, current_y_, x, y);
    current_x_ = x;
    current_y_ = y;
}

bool Surface::on_pixels() const { return pixels_ != nullptr && ratio_ == 1; }

bool Surface::raster_pen() const { return pen_pixels() <= 1 || (pen_scale_ != 1 && pen_.width <= 1); }

bool Surface::rasters_lines() const { return on_pixels() && raster_pen() && pen_.style != PenStyle::none; }

int Surface::pen_pixels() const {
    return std::max(1, static_cast<int>(std::lround(std::max(pen_.width, 1) * pen_scale_)));
}

void Surface::set_pen_scale(double scale) {
    if (!(scale > 0) || scale == pen_scale_) return;
    pen_scale_ = scale;
    pen_applied_ = false;
}

Surface::PixelTarget Surface::pixel_target() {
    // Fetched for each drawing call, because bits() gives the image its own copy of the data if it
    // is shared. The bounds are in drawing coordinates: origin 100 and width 50 cover x from 100
    // to 150, and a clip of 120 to 200 narrows that to 120 to 150. A clip outside the bitmap gives
    // inverted bounds, which the users of the target must treat as empty.
    PixelTarget t{reinterpret_cast<QRgb*>(pixels_->bits()),
                  pixels_->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)),
                  origin_x_,
                  origin_y_,
                  origin_x_,
                  origin_y_,
                  origin_x_ + pixel_width_,
                  origin_y_ + pixel_height_};
    if (clip_on_) {
        t.left = std::max(t.left, clip_left_);
        t.top = std::max(t.top, clip_top_);
        t.right = std::min(t.right, clip_right_);
        t.bottom = std::min(t.bottom, clip_bottom_);
    }
    return t;
}

void Surface::note_drawn(int left, int top, int right, int bottom) {
    if (clip_on_) {
        left = std::max(left, clip_left_);
        top = std::max(top, clip_top_);
        right = std::min(right, clip_right_);
        bottom = std::min(bottom, clip_bottom_);
    }
    // In the bitmap's own pixels.
    left = std::max(left - origin_x_, 0);
    top = std::max(top - origin_y_, 0);
    right = std::min(right - origin_x_, width());
    bottom = std::min(bottom - origin_y_, height());
    widen_drawn({left, top, right, bottom});
}

void Surface::widen_drawn(const SurfaceRect& area) {
    if (area.empty()) return;
    if (drawn_.empty()) {
        drawn_ = area;
        return;
    }
    drawn_.left = std::min(drawn_.left, area.left);
    drawn_.top = std::min(drawn_.top, area.top);
    drawn_.right = std::max(drawn_.right, area.right);
    drawn_.bottom = std::max(drawn_.bottom, area.bottom);
}

// The bounding box of points, `reach` pixels wider on every side (a wide pen's half width).
void Surface::note_drawn_points(const SurfacePoint* points, int count, int reach) {
    if (count < 1) return;
    int left = points[0].x, top = points[0].y, right = points[0].x, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        top = std::min(top, points[i].y);
        right = std::max(right, points[i].x);
        bottom = std::max(bottom, points[i].y);
    }
    // Points name whole pixels while note_drawn takes an open right and bottom edge, hence the +
    // 1. Points at x = 3 and 7 with a reach of 2 give [1, 10).
    note_drawn(left - reach, top - reach, right + 1 + reach, bottom + 1 + reach);
}

// One-pixel lines on pixels are rasterised here rather than by the painter, which keeps
// the end pixel of a line drawn upward or leftward: the start pixel is drawn and the end
// pixel is not, in every direction. `phase` counts the pixels of a dotted pattern.
void Surface::raster_line(const PixelTarget& t, int x1, int y1, int x2, int y2, int& phase) {
    // A line reaching far beyond any picture (a frame of a picture two billion pixels tall)
    // is first cut to the target: walking it pixel by pixel would take billions of steps,
    // and its error terms would leave the int range. Only the dotted pattern's parity of
    // the steps cut off is kept.
    constexpr std::int64_t kFar = std::int64_t{1} << 20;
    const std::int64_t wide_dx = std::abs(std::int64_t{x2} - x1), wide_dy = std::abs(std::int64_t{y2} - y1);
    if (wide_dx > kFar || wide_dy > kFar) {
        const double ax = x1, ay = y1, ddx = static_cast<double>(x2) - x1, ddy = static_cast<double>(y2) - y1;
        const double p[4] = {-ddx, ddx, -ddy, ddy};
        const double q[4] = {ax - (t.left - 1), t.right - ax, ay - (t.top - 1), t.bottom - ay};
        double t0 = 0, t1 = 1;
        for (int k = 0; k < 4; ++k) {
            if (p[k] == 0) {
                if (q[k] < 0) t0 = 2;  // parallel to this side and outside it
                continue;
            }
            const double r = q[k] / p[k];
            if (p[k] < 0) t0 = std::max(t0, r);
            else t1 = std::min(t1, r);
        }
        const std::int64_t steps = std::max(wide_dx, wide_dy);
        auto keep_parity = [&](std::int64_t skipped) { phase = static_cast<int>((std::int64_t{phase} + skipped) & 1); };
        if (t0 >= t1) {
            keep_parity(steps);
            return;
        }
        const auto skipped = static_cast<std::int64_t>(t0 * static_cast<double>(steps));
        keep_parity(skipped);
        x1 = static_cast<int>(std::lround(ax + t0 * ddx));
        y1 = static_cast<int>(std::lround(ay + t0 * ddy));
        x2 = static_cast<int>(std::lround(ax + t1 * ddx));
        y2 = static_cast<int>(std::lround(ay + t1 * ddy));
    }
    const QRgb colour = 0xFF000000u | pen_.colour;
    // A pen the pen scale widens is `wide` pixels across: each pixel of the thin line is
    // widened across the line's shorter axis, centred on it, and a dotted pen's runs are
    // `wide` pixels long.
    const int wide = pen_pixels();
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx - dy;
    int x = x1, y = y1;
    const bool inside = x1 >= t.left && x1 < t.right && x2 >= t.left && x2 < t.right && y1 >= t.top && y1 < t.bottom &&
                        y2 >= t.top && y2 < t.bottom;
    if (inside && pen_.style == PenStyle::solid && wide == 1) {
        // Every pixel lies within the ends' box: no test per pixel, and the steps chosen
        // without branches (the line takes one step along its longer axis per pixel).
        QRgb* pixel = t.at(x, y);
        const qsizetype step_y = sy * t.stride;
        const int count = std::max(dx, dy);
        for (int k = 0; k < count; ++k) {
            *pixel = colour;
            const int twice = 2 * error;
            const bool along_x = twice > -dy, along_y = twice < dx;
            error += (along_y ? dx : 0) - (along_x ? dy : 0);
            pixel += (along_x ? sx : 0) + (along_y ? step_y : 0);
        }
        phase += count;
        return;
    }
    const bool dotted = pen_.style == PenStyle::dotted;
    const bool across_y = dx >= dy;
    while (x != x2 || y != y2) {
        if (!dotted || (phase / wide) % 2 == 0) {
            for (int o = -wide / 2; o < wide - wide / 2; ++o) {
                const int px = across_y ? x : x + o, py = across_y ? y + o : y;
                if (px >= t.left && px < t.right && py >= t.top && py < t.bottom) *t.at(px, py) = colour;
            }
        }
        ++phase;
        const int twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            x += sx;
        }
        if (twice < dx) {
            error += dx;
            y += sy;
        }
    }
}

void Surface::line(int x1, int y1, int x2, int y2) {
    if (!painter_.isActive() || pen_.style == PenStyle::none) return;
    const SurfacePoint ends[2] = {{x1, y1}, {x2, y2}};
    if (rasters_lines()) {
        note_drawn_points(ends, 2, pen_pixels() - 1);
        int phase = 0;
        raster_line(pixel_target(), x1, y1, x2, y2, phase);
        return;
    }
    note_drawn_points(ends, 2, pen_pixels());
    apply_pen();
    if (vector_) painter_.drawPolyline(vector_points(ends, 2), 2);
    else painter_.drawLine(x1, y1, x2, y2);
}

void Surface::polyline(const SurfacePoint* points, int count) {
    if (!painter_.isActive() || pen_.style == PenStyle::none || points == nullptr || count < 2) return;
    if (rasters_lines()) {
        note_drawn_points(points, count, pen_pixels() - 1);
        const PixelTarget target = pixel_target();
        int phase = 0;
        for (int i = 1; i < count; ++i)
            raster_line(target, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, phase);
        return;
    }
    note_drawn_points(points, count, pen_pixels());
    apply_pen();
    if (vector_) {
        painter_.drawPolyline(vector_points(points, count), count);
        return;
    }
    points_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) points_[i] = QPoint(points[i].x, points[i].y);
    painter_.drawPolyline(points_.data(), count);
}

const QPointF* Surface::vector_points(const SurfacePoint* points, int count) {
    const double shift = stroke_shift();
    vector_points_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) vector_points_[i] = QPointF(points[i].x + shift, points[i].y + shift);
    return vector_points_.data();
}

namespace {

// floor(a / b) for b > 0.
long long floor_div(long long a, long long b) {
    // C++ division rounds toward zero: -7 / 2 gives -3, and since -3 * 2 is above -7 the result is
    // corrected to -4.
    const long long q = a / b;
    return q * b > a ? q - 1 : q;
}

}  // namespace

// The scanline fill of a polygon on pixels: every pixel whose centre lies inside by the
// even-odd rule, then the outline as line() draws it, its dotted pattern running on
// through the vertices. Much faster than the painter for the many small cells of the 3D
// surface, and the same rule for every polygon on pixels.
//
// On the scanline through the pixel centres y + 0.5, an edge from (x0, y0) down to (x1, y1)
// crosses at X = x0 + (y + 0.5 - y0) (x1 - x0) / (y1 - y0), and the pixels from
// ceil(X - 0.5) on lie right of it. That pixel is computed exactly in integers, as the
// ceiling of N / D with D = 2 (y1 - y0) and N = (2 (y - y0) + 1) (x1 - x0) + (2 x0 - 1)(y1 - y0),
// and stepped from one scanline to the next by adding 2 (x1 - x0) to N: no rounding, and no
// division per scanline.
void Surface::raster_polygon(const SurfacePoint* points, int count) {
    const PixelTarget t = pixel_target();
    if (!brush_.hollow) {
        edges_.clear();
        int top = points[0].y, bottom = points[0].y;
        // Starting with the last point as the previous one adds the closing side.
        for (int i = 0, previous = count - 1; i < count; previous = i++) {
            SurfacePoint a = points[previous], b = points[i];
            top = std::min(top, b.y);
            bottom = std::max(bottom, b.y);
            // A horizontal edge crosses no line through pixel centres. The others are turned to
            // run downward; their direction does not matter to the even-odd rule.
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            FillEdge e;
            // An edge covers the scanlines from its upper end up to but not including its lower
            // end. A vertex shared by two edges is therefore not counted twice, and the crossings
            // on a scanline stay even in number.
            e.y_first = std::max(a.y, t.top);
            e.y_end = std::min(b.y, t.bottom);
            if (e.y_first >= e.y_end) continue;
            const int dx = b.x - a.x, dy = b.y - a.y;
            const long long d = 2LL * dy;
            // dx = q dy + r with 0 <= r < dy: the step per scanline is q pixels and 2r of
            // the remainder.
            int q = dx / dy, r = dx % dy;
            // C++ leaves a negative remainder for a negative dx: -3 / 2 gives q = -1 and r = -1,
            // which become q = -2 and r = 1.
            if (r < 0) {
                r += dy;
                --q;
            }
            // ceil(N / d) = floor(M / d) with M = N + d - 1, kept as the pixel and a
            // remainder 0 .. d - 1. From the edge's upper end M = K dy + r - 1 with
            // K = q + 2 x0 + 1, whose floor needs no further division.
            long long x, m;
            // For an edge from (0, 0) to (3, 2), q = 1, r = 1 and d = 4, so k = 2, m = 4, x = 1
            // and the remainder is 0. With k even, m is k / 2 whole divisors plus r - 1, which
            // falls below zero only for r = 0; with k odd, the rest lies between 0 and d - 1.
            if (e.y_first == a.y) {
                const long long k = static_cast<long long>(q) + 2LL * a.x + 1;
                m = k * dy + r - 1;
                x = k % 2 == 0 ? k / 2 - (r == 0 ? 1 : 0) : (k - 1) / 2;
            } else {  // cut by the clip's top
                // The full formula, as the first scanline is not the edge's own. For the same edge
                // cut at y = 1, m = 3 * 3 - 2 + 3 = 10, so x = 2 with remainder 2, just what one
                // step from y = 0 gives.
                m = (2LL * (e.y_first - a.y) + 1) * dx + (2LL * a.x - 1) * dy + d - 1;
                x = floor_div(m, d);
            }
            e.x = static_cast<int>(x);
            e.rest = static_cast<int>(m - x * d);
            e.x_step = q;
            e.rest_step = 2 * r;
            e.divisor = static_cast<int>(d);
            edges_.push_back(e);
        }
        top = std::max(top, t.top);
        bottom = std::min(bottom, t.bottom);
        // Each edge crosses a scanline at most once, so this is room enough for any scanline.
        crossings_.resize(edges_.size());
        int* const crossing = crossings_.data();
        const QRgb colour = 0xFF000000u | brush_.colour;
        for (int y = top; y < bottom; ++y) {
            int m = 0;
            for (FillEdge& e : edges_) {
                if (y < e.y_first || y >= e.y_end) continue;
                // Insertion into the sorted crossings of this scanline.
                int k = m++;
                while (k > 0 && crossing[k - 1] > e.x) {
                    crossing[k] = crossing[k - 1];
                    --k;
                }
                crossing[k] = e.x;
                // Moved on after use, so that x is ready for the next scanline. An edge not yet
                // reached is skipped without stepping, because its x belongs to y_first.
                e.x += e.x_step;
                e.rest += e.rest_step;
                // One carry is enough: both the remainder and its step are below the divisor.
                if (e.rest >= e.divisor) {
                    e.rest -= e.divisor;
                    ++e.x;
                }
            }
            // Indexed by the drawing's x, with the origin already taken into account.
            QRgb* const row = t.at(0, y);
            // Each pair bounds a span inside the polygon. The right crossing's pixel is left out,
            // so fills that share an edge neither overlap nor leave a gap.
            for (int k = 0; k + 1 < m; k += 2) {
                const int from = std::max(crossing[k], t.left);
                const int to = std::min(crossing[k + 1], t.right);
                for (int x = from; x < to; ++x) row[x] = colour;
            }
        }
    }
    if (pen_.style == PenStyle::none) return;
    // The outline begins with the closing side, from the last point to the first, and so does the
    // dotted pattern. Each vertex starts one side, so leaving out end pixels loses none of them.
    int phase = 0;
    for (int i = 0, previous = count - 1; i < count; previous = i++)
        raster_line(t, points[previous].x, points[previous].y, points[i].x, points[i].y, phase);
}

// A fill of [left, right) x [top, bottom) on pixels, within the clip.
void Surface::raster_fill(int left, int top, int right, int bottom, Colour colour) {
    const PixelTarget t = pixel_target();
    left = std::max(left, t.left);
    top = std::max(top, t.top);
    right = std::min(right, t.right);
    bottom = std::min(bottom, t.bottom);
    const QRgb value = 0xFF000000u | colour;
    // The larger of left and right makes an empty range when the area lies beside the clip;
    // std::fill would otherwise run past its end.
    for (int y = top; y < bottom; ++y) std::fill(t.at(left, y), t.at(std::max(left, right), y), value);
}

void Surface::polygon(const SurfacePoint* points, int count) {
    if (!painter_.isActive() || points == nullptr || count < 2) return;
    if (on_pixels() && raster_pen()) {
        note_drawn_points(points, count, pen_pixels() - 1);
        raster_polygon(points, count);
        return;
    }
    note_drawn_points(points, count, pen_pixels());
    apply_pen();
    apply_brush();
    if (vector_) {
        // Shifted with its outline: the fill half a pixel inside the outline's band covers
        // what the bitmap's fill of the pixel centres and its outline cover together.
        painter_.drawPolygon(vector_points(points, count), count, Qt::OddEvenFill);
        return;
    }
    points_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) points_[i] = QPoint(points[i].x, points[i].y);
    painter_.drawPolygon(points_.data(), count, Qt::OddEvenFill);
}

void Surface::rectangle(int left, int top, int right, int bottom) {
    if (!painter_.isActive() || right <= left || bottom <= top) return;
    note_drawn(left, top, right, bottom);
    if (!brush_.hollow) {
        if (on_pixels()) raster_fill(left, top, right, bottom, brush_.colour);
        else painter_.fillRect(QRect(left, top, right - left, bottom - top), to_qcolor(brush_.colour));
    }
    if (pen_.style != PenStyle::none) {
        const SurfacePoint outline[5] = {
            {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
        if (right - left == 1 || bottom - top == 1) {
            // A one-pixel-wide outline is its own fill.
            if (on_pixels()) raster_fill(left, top, right, bottom, pen_.colour);
            else painter_.fillRect(QRect(left, top, right - left, bottom - top), to_qcolor(pen_.colour));
        } else {
            polyline(outline, 5);
        }
    }
}

void Surface::ellipse(int left, int top, int right, int bottom) {
    if (!painter_.isActive() || right <= left || bottom <= top) return;
    const int reach = pen_.style == PenStyle::none ? 0 : pen_pixels();
    note_drawn(left - reach, top - reach, right + reach, bottom + reach);
    apply_pen();
    apply_brush();
    const double shift = stroke_shift();
    if (vector_) painter_.drawEllipse(QRectF(left + shift, top + shift, right - left - 1, bottom - top - 1));
    else painter_.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void Surface::fill_rect(int left, int top, int right, int bottom, Colour colour) {
    if (!painter_.isActive() || right <= left || bottom <= top) return;
    note_drawn(left, top, right, bottom);
    painter_.fillRect(QRect(left, top, right - left, bottom - top), to_qcolor(colour));
}

void Surface::fill(Colour colour) {
    if (!painter_.isActive()) return;
    painter_.save();
    painter_.setClipping(false);
    // Starting at the origin makes the rectangle land on the bitmap's own (0, 0). The clip is
    // switched off between save and restore, so it comes back unchanged.
    painter_.fillRect(QRect(origin_x_, origin_y_, width(), height()), to_qcolor(colour));
    painter_.restore();
    drawn_ = {0, 0, width(), height()};
}

void Surface::erase_drawn_area(Colour colour) {
    if (painter_.isActive() && !drawn_.empty()) {
        painter_.save();
        painter_.setClipping(false);
        // drawn_ is in bitmap pixels, so the current origin is added to cancel the painter's
        // translation. The origin may therefore have changed since the drawing was made.
        painter_.fillRect(QRect(drawn_.left + origin_x_, drawn_.top + origin_y_, drawn_.right - drawn_.left,
                                drawn_.bottom - drawn_.top),
                          to_qcolor(colour));
        painter_.restore();
    }
    drawn_ = SurfaceRect{};
}

void Surface::set_pixel(int x, int y, Colour colour) {
    if (clipped_out(x, y)) return;
    note_drawn(x, y, x + 1, y + 1);
    x -= origin_x_;
    y -= origin_y_;
    if (on_pixels()) {
        if (x < 0 || y < 0 || x >= pixel_width_ || y >= pixel_height_) return;
        reinterpret_cast<QRgb*>(pixels_->scanLine(y))[x] = 0xFF000000u | colour;
    } else if (painter_.isActive()) {
        painter_.fillRect(QRect(x + origin_x_, y + origin_y_, 1, 1), to_qcolor(colour));
    }
}

Colour Surface::pixel(int x, int y) const {
    if (pixels_ == nullptr || x < 0 || y < 0 || x >= pixel_width_ || y >= pixel_height_) return kNoPixel;
    if (ratio_ != 1) {
        // The device pixel that holds the unit's top-left corner.
        x = std::min(static_cast<int>(x * ratio_), pixels_->width() - 1);
        y = std::min(static_cast<int>(y * ratio_), pixels_->height() - 1);
    }
    return reinterpret_cast<const QRgb*>(pixels_->constScanLine(y))[x] & 0xFFFFFFu;
}

void Surface::text(int x, int y, const char* text, int length) {
    if (!painter_.isActive()) return;
    QString string = latin1(text, length);
    if (string.isEmpty()) return;
    apply_font();
    if (ratio_ != 1) {
        device_text(x, y, string);
        return;
    }
    const QFontMetrics metrics(painter_.font(), painter_.device());
    const QRect cell(x, y, metrics.horizontalAdvance(string), metrics.height());
    // The glyphs may reach a little beyond their cell (a slanted or overhanging letter).
    const QRect ink = metrics.boundingRect(string).translated(x, y + metrics.ascent()).united(cell);
    const int slack = 2 + metrics.height() / 4;
    note_drawn(ink.left() - slack, ink.top() - slack, ink.right() + 1 + slack, ink.bottom() + 1 + slack);
    if (background_mode_ == TextBackground::opaque) painter_.fillRect(cell, to_qcolor(text_background_));
    painter_.setPen(to_qcolor(text_colour_));
    pen_applied_ = false;
    const int stretch = painter_.font().stretch();
    if (vector_ && stretch > 0 && stretch != 100) {
        // A vector picture names the font but not its stretch: the glyphs of the unstretched
        // font are scaled to the stretched width instead.
        QFont unstretched = painter_.font();
        unstretched.setStretch(100);
        painter_.save();
        painter_.setFont(unstretched);
        painter_.translate(x, y + metrics.ascent());
        painter_.scale(stretch / 100.0, 1);
        painter_.drawText(QPoint(0, 0), string);
        painter_.restore();
        return;
    }
    painter_.drawText(QPoint(x, y + metrics.ascent()), string);
}

// Text on a scaled painter: the toolkit would draw the glyphs as scaled outlines, smoothed
// whatever the font asks for. They are drawn instead in device pixels with the font at the
// device's size, so they stay aliased in the text colour.
void Surface::device_text(int x, int y, const QString& string) {
    QFont font = painter_.font();
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * ratio_))));
    const QFontMetrics metrics(font);
    const int dx = static_cast<int>(std::lround(x * ratio_)), dy = static_cast<int>(std::lround(y * ratio_));
    const QRect cell(dx, dy, metrics.horizontalAdvance(string), metrics.height());
    const int slack = 2 + metrics.height() / 4;
    const QRect ink = metrics.boundingRect(string).translated(dx, dy + metrics.ascent()).united(cell);
    note_drawn(static_cast<int>((ink.left() - slack) / ratio_), static_cast<int>((ink.top() - slack) / ratio_),
               static_cast<int>(std::ceil((ink.right() + 1 + slack) / ratio_)),
               static_cast<int>(std::ceil((ink.bottom() + 1 + slack) / ratio_)));
    painter_.save();
    // Device pixels: the painter's own scaling by the ratio undone, the origin kept.
    painter_.setWorldTransform(QTransform().translate(-origin_x_, -origin_y_).scale(1 / ratio_, 1 / ratio_));
    if (clip_on_)
        painter_.setClipRect(QRectF(clip_left_ * ratio_, clip_top_ * ratio_, (clip_right_ - clip_left_) * ratio_,
                                    (clip_bottom_ - clip_top_) * ratio_));
    if (background_mode_ == TextBackground::opaque) painter_.fillRect(cell, to_qcolor(text_background_));
    painter_.setFont(font);
    painter_.setPen(to_qcolor(text_colour_));
    painter_.drawText(QPoint(dx, dy + metrics.ascent()), string);
    painter_.restore();
    pen_applied_ = false;
}

int Surface::text_width(const char* text, int length) const { return font_.text_width(text, length); }

void Surface::copy_from(const Surface& source, int sx, int sy, int w, int h, int dx, int dy) {
    if (!painter_.isActive() || source.pixels_ == nullptr || w <= 0 || h <= 0) return;
    note_drawn(dx, dy, dx + w, dy + h);
    if (copy_device_pixels(source, sx, sy, w, h, dx, dy)) return;
    QRect area(sx, sy, w, h);
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    // The source rectangle in the source's pixels, and its size in this surface's units.
    const double units = source.ratio_, shown = source.display_ratio_;
    if (source.pixels_ == pixels_) {
        painter_.drawImage(QPoint(dx, dy), pixels_->copy(area));
    } else if (units == 1 && shown == 1) {
        painter_.drawImage(QPoint(dx, dy), *source.pixels_, area);
    } else {
        const QRectF pixels(sx * units, sy * units, w * units, h * units);
        painter_.drawImage(QRectF(dx, dy, pixels.width() / shown, pixels.height() / shown), *source.pixels_, pixels);
    }
    painter_.restore();
}

// A picture in device pixels onto a backing store of the same ratio lands pixel for
// pixel: its rows are copied as they are, without the toolkit's scaling.
bool Surface::copy_device_pixels(const Surface& source, int sx, int sy, int w, int h, int dx, int dy) {
    if (pixels_ == nullptr || ratio_ == 1 || source.ratio_ != 1 || source.display_ratio_ != ratio_ || origin_x_ != 0 ||
        origin_y_ != 0 || source.pixels_->format() != pixels_->format())
        return false;
    const double to_x = dx * ratio_, to_y = dy * ratio_;
    if (to_x != std::floor(to_x) || to_y != std::floor(to_y)) return false;
    int left = static_cast<int>(to_x), top = static_cast<int>(to_y);
    int right = left + w, bottom = top + h;
    int clip_l = 0, clip_t = 0, clip_r = pixels_->width(), clip_b = pixels_->height();
    if (clip_on_) {
        clip_l = std::max(clip_l, static_cast<int>(std::ceil(clip_left_ * ratio_)));
        clip_t = std::max(clip_t, static_cast<int>(std::ceil(clip_top_ * ratio_)));
        clip_r = std::min(clip_r, static_cast<int>(std::ceil(clip_right_ * ratio_)));
        clip_b = std::min(clip_b, static_cast<int>(std::ceil(clip_bottom_ * ratio_)));
    }
    // Held to the source as well as to the target and the clip.
    const int from_l = std::max({left, clip_l, left - sx}), from_t = std::max({top, clip_t, top - sy});
    right = std::min({right, clip_r, left - sx + source.pixels_->width()});
    bottom = std::min({bottom, clip_b, top - sy + source.pixels_->height()});
    for (int y = from_t; y < bottom; ++y) {
        if (from_l >= right) break;
        const QRgb* from =
            reinterpret_cast<const QRgb*>(source.pixels_->constScanLine(sy + y - top)) + sx + from_l - left;
        QRgb* to = reinterpret_cast<QRgb*>(pixels_->scanLine(y)) + from_l;
        std::memcpy(to, from, static_cast<std::size_t>(right - from_l) * sizeof(QRgb));
    }
    return true;
}

// ---- device-independent rows ----

int Surface::dib_row_bytes(int width, int bits) {
    // Rounds up to whole bytes, then to a multiple of four: 5 pixels of 24 bits are 15 bytes and
    // become 16. A negative width counts as 0.
    long long bytes = (static_cast<long long>(std::max(width, 0)) * bits + 7) / 8;
    return static_cast<int>((bytes + 3) / 4 * 4);
}

void Surface::dib_row_24(int y, std::uint8_t* out) const {
    const int w = width();
    const int row_bytes = dib_row_bytes(w, 24);
    // Without pixels the row length still follows the device's width, so out needs that room even
    // when only zeros are written.
    if (pixels_ == nullptr || y < 0 || y >= pixels_->height()) {
        std::memset(out, 0, static_cast<std::size_t>(row_bytes));
        return;
    }
    const QRgb* line = reinterpret_cast<const QRgb*>(pixels_->constScanLine(y));
    std::uint8_t* p = out;
    for (int x = 0; x < w; ++x) {
        QRgb c = line[x];
        *p++ = static_cast<std::uint8_t>(c & 0xFF);
        *p++ = static_cast<std::uint8_t>((c >> 8) & 0xFF);
        *p++ = static_cast<std::uint8_t>((c >> 16) & 0xFF);
    }
    std::memset(p, 0, static_cast<std::size_t>(row_bytes - 3 * w));
}

namespace {

// The cube takes 216 entries, so these greys fill the table to 256.
constexpr int kGreyCount = 40;

// Adding 20 rounds to the nearest level. The greys run from 6 to 249, leaving out black and white,
// which the cube already holds.
int grey_level(int k) { return (k * 255 + 20) / (kGreyCount + 1); }  // k = 1 .. 40

// The loop order puts cube colour (r, g, b) at entry 36 r + 6 g + b and the greys from 216 on.
// palette_index computes the same positions, so the two must change together.
std::array<std::uint8_t, 1024> make_palette() {
    std::array<std::uint8_t, 1024> table{};
    int i = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b, ++i) {
                table[4 * i] = static_cast<std::uint8_t>(51 * b);
                table[4 * i + 1] = static_cast<std::uint8_t>(51 * g);
                table[4 * i + 2] = static_cast<std::uint8_t>(51 * r);
            }
    for (int k = 1; k <= kGreyCount; ++k, ++i) {
        auto level = static_cast<std::uint8_t>(grey_level(k));
        table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = level;
    }
    return table;
}

}  // namespace

const std::array<std::uint8_t, 1024>& Surface::palette_8() {
    // Built at the first call and shared by later ones.
    static const std::array<std::uint8_t, 1024> table = make_palette();
    return table;
}

// Finds the nearest cube colour and the nearest grey and takes the closer. For (128, 128, 128) the
// cube offers 153 at distance 3 * 25 * 25 = 1875, while grey 21 has level 131 at distance 27, so
// the index is 216 + 20 = 236.
std::uint8_t Surface::palette_index(Colour colour) {
    const int r = red_of(colour), g = green_of(colour), b = blue_of(colour);
    // Nearest cube entry: each channel rounds to its nearest level independently.
    const int r6 = (r + 25) / 51, g6 = (g + 25) / 51, b6 = (b + 25) / 51;
    const int cube_distance =
        (r - 51 * r6) * (r - 51 * r6) + (g - 51 * g6) * (g - 51 * g6) + (b - 51 * b6) * (b - 51 * b6);
    // Nearest grey: the level nearest to the mean.
    const double mean = (r + g + b) / 3.0;
    int k = static_cast<int>(std::lround(mean * (kGreyCount + 1) / 255.0));
    k = std::clamp(k, 1, kGreyCount);
    int best_k = k, best_grey = -1;
    // Levels are whole numbers, so the estimate can miss the best grey by one; its neighbours are
    // compared by their true distance. A best_grey of -1 means no candidate has been measured yet.
    for (int candidate = std::max(1, k - 1); candidate <= std::min(kGreyCount, k + 1); ++candidate) {
        const int level = grey_level(candidate);
        const int d = (r - level) * (r - level) + (g - level) * (g - level) + (b - level) * (b - level);
        if (best_grey < 0 || d < best_grey) {
            best_grey = d;
            best_k = candidate;
        }
    }
    // A tie goes to the cube, so a colour that is exactly a cube entry keeps that entry.
    if (best_grey < cube_distance) return static_cast<std::uint8_t>(216 + best_k - 1);
    return static_cast<std::uint8_t>(36 * r6 + 6 * g6 + b6);
}

void Surface::dib_row_8(int y, std::uint8_t* out) const {
    const int w = width();
    const int row_bytes = dib_row_bytes(w, 8);
    if (pixels_ == nullptr || y < 0 || y >= pixels_->height()) {
        std::memset(out, 0, static_cast<std::size_t>(row_bytes));
        return;
    }
    const QRgb* line = reinterpret_cast<const QRgb*>(pixels_->constScanLine(y));
    // Pictures are long runs of one colour: map each new colour once.
    Colour last = kNoPixel;
    // The first pixel is sure to be mapped, because kNoPixel cannot equal a colour with its top
    // byte masked off.
    std::uint8_t index = 0;
    for (int x = 0; x < w; ++x) {
        Colour c = line[x] & 0xFFFFFFu;
        if (c != last) {
            last = c;
            index = palette_index(c);
        }
        out[x] = index;
    }
    // The padding that brings the row to a multiple of four bytes; 5 pixels get 3 zero bytes.
    std::memset(out + w, 0, static_cast<std::size_t>(row_bytes - w));
}
