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

QFont default_font() {
    QFont font;
    make_aliased(font);
    return font;
}

}  // namespace

// ---- fonts ----

void SurfaceFont::measure() {
    QFontMetrics metrics(font_);
    char_height_ = metrics.height();
    ascent_ = metrics.ascent();
    int widest = 0;
    for (char c = 32; c < 127; ++c) widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
    char_width_ = widest;
    valid_ = true;
}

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
    int size = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * height / std::max(cell, 1))));
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > height) font.setPixelSize(--size);
    while (true) {
        QFont larger = font;
        larger.setPixelSize(size + 1);
        if (QFontMetrics(larger).height() > height) break;
        font = larger;
        ++size;
    }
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

int SurfaceFont::text_width(const char* text, int length) const {
    return QFontMetrics(valid_ ? font_ : default_font()).horizontalAdvance(latin1(text, length));
}

// ---- the surface ----

Surface::Surface() = default;

Surface::~Surface() { release(); }

bool Surface::create_bitmap(int width, int height) {
    release();
    if (width < 1 || height < 1) return false;
    image_ = QImage(width, height, QImage::Format_RGB32);
    if (image_.isNull()) return false;
    image_.fill(0xFFFFFFFFu);
    if (!painter_.begin(&image_)) {
        image_ = QImage();
        return false;
    }
    pixels_ = &image_;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    pen_applied_ = brush_applied_ = font_applied_ = false;
    if (clip_on_) set_clip_rect(clip_left_, clip_top_, clip_right_, clip_bottom_);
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
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    pen_applied_ = brush_applied_ = font_applied_ = false;
    if (clip_on_) set_clip_rect(clip_left_, clip_top_, clip_right_, clip_bottom_);
    return true;
}

void Surface::end_device() {
    if (painter_.isActive()) painter_.end();
    pixels_ = nullptr;
}

void Surface::release() {
    if (painter_.isActive()) painter_.end();
    pixels_ = nullptr;
    image_ = QImage();
}

int Surface::width() const {
    if (pixels_ != nullptr) return pixels_->width();
    return painter_.isActive() && painter_.device() ? painter_.device()->width() : 0;
}

int Surface::height() const {
    if (pixels_ != nullptr) return pixels_->height();
    return painter_.isActive() && painter_.device() ? painter_.device()->height() : 0;
}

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
        pen.setWidth(std::max(pen_.width, 1));
        pen.setCosmetic(pen_.width <= 1);
        // Flat caps leave out the end pixel of every line.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        if (pen_.style == PenStyle::dotted) pen.setDashPattern({1.0, 1.0});
        painter_.setPen(pen);
    }
    pen_applied_ = true;
}

void Surface::apply_brush() {
    if (brush_applied_) return;
    if (brush_.hollow)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(to_qcolor(brush_.colour));
    brush_applied_ = true;
}

void Surface::apply_font() {
    if (font_applied_) return;
    painter_.setFont(font_.empty() ? default_font() : font_.font_);
    font_applied_ = true;
}

void Surface::set_clip_rect(int left, int top, int right, int bottom) {
    clip_on_ = true;
    clip_left_ = left;
    clip_top_ = top;
    clip_right_ = std::max(left, right);
    clip_bottom_ = std::max(top, bottom);
    if (painter_.isActive())
        painter_.setClipRect(QRect(clip_left_, clip_top_, clip_right_ - clip_left_, clip_bottom_ - clip_top_));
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

void Surface::line_to(int x, int y) {
    line(current_x_, current_y_, x, y);
    current_x_ = x;
    current_y_ = y;
}

bool Surface::rasters_lines() const {
    return pixels_ != nullptr && pen_.width <= 1 && pen_.style != PenStyle::none;
}

// One-pixel lines on pixels are rasterised here rather than by the painter, which keeps
// the end pixel of a line drawn upward or leftward: the start pixel is drawn and the end
// pixel is not, in every direction. `phase` counts the pixels of a dotted pattern.
void Surface::raster_line(int x1, int y1, int x2, int y2, int& phase) {
    int left = 0, top = 0, right = pixels_->width(), bottom = pixels_->height();
    if (clip_on_) {
        left = std::max(left, clip_left_);
        top = std::max(top, clip_top_);
        right = std::min(right, clip_right_);
        bottom = std::min(bottom, clip_bottom_);
    }
    QRgb* const base = reinterpret_cast<QRgb*>(pixels_->bits());
    const qsizetype stride = pixels_->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const QRgb colour = 0xFF000000u | pen_.colour;
    const bool dotted = pen_.style == PenStyle::dotted;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx - dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        if ((!dotted || (phase & 1) == 0) && x >= left && x < right && y >= top && y < bottom)
            base[y * stride + x] = colour;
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
    if (rasters_lines()) {
        int phase = 0;
        raster_line(x1, y1, x2, y2, phase);
        return;
    }
    apply_pen();
    painter_.drawLine(x1, y1, x2, y2);
}

void Surface::polyline(const SurfacePoint* points, int count) {
    if (!painter_.isActive() || pen_.style == PenStyle::none || points == nullptr || count < 2) return;
    if (rasters_lines()) {
        int phase = 0;
        for (int i = 1; i < count; ++i) raster_line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, phase);
        return;
    }
    apply_pen();
    points_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) points_[i] = QPoint(points[i].x, points[i].y);
    painter_.drawPolyline(points_.data(), count);
}

// The scanline fill of a polygon on pixels: every pixel whose centre lies inside by the
// even-odd rule, then the outline as line() draws it, its dotted pattern running on
// through the vertices. Much faster than the painter for the many small cells of the 3D
// surface, and the same rule for every polygon on pixels.
void Surface::raster_polygon(const SurfacePoint* points, int count) {
    if (!brush_.hollow) {
        int top = points[0].y, bottom = points[0].y;
        for (int i = 1; i < count; ++i) {
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        top = std::max(top, clip_on_ ? std::max(clip_top_, 0) : 0);
        bottom = std::min(bottom, (clip_on_ ? std::min(clip_bottom_, pixels_->height()) : pixels_->height()) - 1);
        const int left_limit = clip_on_ ? std::max(clip_left_, 0) : 0;
        const int right_limit = clip_on_ ? std::min(clip_right_, pixels_->width()) : pixels_->width();
        QRgb* const base = reinterpret_cast<QRgb*>(pixels_->bits());
        const qsizetype stride = pixels_->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
        const QRgb colour = 0xFF000000u | brush_.colour;
        for (int y = top; y <= bottom; ++y) {
            const double centre = y + 0.5;
            crossings_.clear();
            for (int i = 0, previous = count - 1; i < count; previous = i++) {
                const SurfacePoint& a = points[previous];
                const SurfacePoint& b = points[i];
                if ((a.y <= centre) == (b.y <= centre)) continue;
                crossings_.push_back(a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(crossings_.begin(), crossings_.end());
            QRgb* const row = base + y * stride;
            for (std::size_t k = 0; k + 1 < crossings_.size(); k += 2) {
                const int from = std::max(static_cast<int>(std::ceil(crossings_[k] - 0.5)), left_limit);
                const int to = std::min(static_cast<int>(std::ceil(crossings_[k + 1] - 0.5)), right_limit);
                for (int x = from; x < to; ++x) row[x] = colour;
            }
        }
    }
    if (pen_.style == PenStyle::none) return;
    int phase = 0;
    for (int i = 0, previous = count - 1; i < count; previous = i++)
        raster_line(points[previous].x, points[previous].y, points[i].x, points[i].y, phase);
}

// A fill of [left, right) x [top, bottom) on pixels, within the clip.
void Surface::raster_fill(int left, int top, int right, int bottom, Colour colour) {
    left = std::max(left, clip_on_ ? std::max(clip_left_, 0) : 0);
    top = std::max(top, clip_on_ ? std::max(clip_top_, 0) : 0);
    right = std::min(right, clip_on_ ? std::min(clip_right_, pixels_->width()) : pixels_->width());
    bottom = std::min(bottom, clip_on_ ? std::min(clip_bottom_, pixels_->height()) : pixels_->height());
    QRgb* const base = reinterpret_cast<QRgb*>(pixels_->bits());
    const qsizetype stride = pixels_->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const QRgb value = 0xFF000000u | colour;
    for (int y = top; y < bottom; ++y) std::fill(base + y * stride + left, base + y * stride + std::max(left, right), value);
}

void Surface::polygon(const SurfacePoint* points, int count) {
    if (!painter_.isActive() || points == nullptr || count < 2) return;
    if (pixels_ != nullptr && pen_.width <= 1) {
        raster_polygon(points, count);
        return;
    }
    apply_pen();
    apply_brush();
    points_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) points_[i] = QPoint(points[i].x, points[i].y);
    painter_.drawPolygon(points_.data(), count, Qt::OddEvenFill);
}

void Surface::rectangle(int left, int top, int right, int bottom) {
    if (!painter_.isActive() || right <= left || bottom <= top) return;
    if (!brush_.hollow) {
        if (pixels_ != nullptr) raster_fill(left, top, right, bottom, brush_.colour);
        else painter_.fillRect(QRect(left, top, right - left, bottom - top), to_qcolor(brush_.colour));
    }
    if (pen_.style != PenStyle::none) {
        const SurfacePoint outline[5] = {
            {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
        if (right - left == 1 || bottom - top == 1) {
            // A one-pixel-wide outline is its own fill.
            if (pixels_ != nullptr) raster_fill(left, top, right, bottom, pen_.colour);
            else painter_.fillRect(QRect(left, top, right - left, bottom - top), to_qcolor(pen_.colour));
        } else {
            polyline(outline, 5);
        }
    }
}

void Surface::ellipse(int left, int top, int right, int bottom) {
    if (!painter_.isActive() || right <= left || bottom <= top) return;
    apply_pen();
    apply_brush();
    painter_.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void Surface::fill_rect(int left, int top, int right, int bottom, Colour colour) {
    if (!painter_.isActive() || right <= left || bottom <= top) return;
    painter_.fillRect(QRect(left, top, right - left, bottom - top), to_qcolor(colour));
}

void Surface::fill(Colour colour) {
    if (!painter_.isActive()) return;
    painter_.save();
    painter_.setClipping(false);
    painter_.fillRect(QRect(0, 0, width(), height()), to_qcolor(colour));
    painter_.restore();
}

void Surface::set_pixel(int x, int y, Colour colour) {
    if (clipped_out(x, y)) return;
    if (pixels_ != nullptr) {
        if (x < 0 || y < 0 || x >= pixels_->width() || y >= pixels_->height()) return;
        reinterpret_cast<QRgb*>(pixels_->scanLine(y))[x] = 0xFF000000u | colour;
    } else if (painter_.isActive()) {
        painter_.fillRect(QRect(x, y, 1, 1), to_qcolor(colour));
    }
}

Colour Surface::pixel(int x, int y) const {
    if (pixels_ == nullptr || x < 0 || y < 0 || x >= pixels_->width() || y >= pixels_->height()) return kNoPixel;
    return reinterpret_cast<const QRgb*>(pixels_->constScanLine(y))[x] & 0xFFFFFFu;
}

void Surface::text(int x, int y, const char* text, int length) {
    if (!painter_.isActive()) return;
    QString string = latin1(text, length);
    if (string.isEmpty()) return;
    apply_font();
    const QFontMetrics metrics(painter_.font(), painter_.device());
    if (background_mode_ == TextBackground::opaque)
        painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(string), metrics.height()),
                          to_qcolor(text_background_));
    painter_.setPen(to_qcolor(text_colour_));
    pen_applied_ = false;
    painter_.drawText(QPoint(x, y + metrics.ascent()), string);
}

int Surface::text_width(const char* text, int length) const { return font_.text_width(text, length); }

void Surface::copy_from(const Surface& source, int sx, int sy, int w, int h, int dx, int dy) {
    if (!painter_.isActive() || source.pixels_ == nullptr || w <= 0 || h <= 0) return;
    QRect area(sx, sy, w, h);
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    if (source.pixels_ == pixels_)
        painter_.drawImage(QPoint(dx, dy), pixels_->copy(area));
    else
        painter_.drawImage(QPoint(dx, dy), *source.pixels_, area);
    painter_.restore();
}

// ---- device-independent rows ----

int Surface::dib_row_bytes(int width, int bits) {
    long long bytes = (static_cast<long long>(std::max(width, 0)) * bits + 7) / 8;
    return static_cast<int>((bytes + 3) / 4 * 4);
}

void Surface::dib_row_24(int y, std::uint8_t* out) const {
    const int w = width();
    const int row_bytes = dib_row_bytes(w, 24);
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

constexpr int kGreyCount = 40;

int grey_level(int k) { return (k * 255 + 20) / (kGreyCount + 1); }  // k = 1 .. 40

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
    static const std::array<std::uint8_t, 1024> table = make_palette();
    return table;
}

std::uint8_t Surface::palette_index(Colour colour) {
    const int r = red_of(colour), g = green_of(colour), b = blue_of(colour);
    // Nearest cube entry: each channel rounds to its nearest level independently.
    const int r6 = (r + 25) / 51, g6 = (g + 25) / 51, b6 = (b + 25) / 51;
    const int cube_distance = (r - 51 * r6) * (r - 51 * r6) + (g - 51 * g6) * (g - 51 * g6) +
                              (b - 51 * b6) * (b - 51 * b6);
    // Nearest grey: the level nearest to the mean.
    const double mean = (r + g + b) / 3.0;
    int k = static_cast<int>(std::lround(mean * (kGreyCount + 1) / 255.0));
    k = std::clamp(k, 1, kGreyCount);
    int best_k = k, best_grey = -1;
    for (int candidate = std::max(1, k - 1); candidate <= std::min(kGreyCount, k + 1); ++candidate) {
        const int level = grey_level(candidate);
        const int d = (r - level) * (r - level) + (g - level) * (g - level) + (b - level) * (b - level);
        if (best_grey < 0 || d < best_grey) {
            best_grey = d;
            best_k = candidate;
        }
    }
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
    std::uint8_t index = 0;
    for (int x = 0; x < w; ++x) {
        Colour c = line[x] & 0xFFFFFFu;
        if (c != last) {
            last = c;
            index = palette_index(c);
        }
        out[x] = index;
    }
    std::memset(out + w, 0, static_cast<std::size_t>(row_bytes - w));
}
