/*
 * Draws the canvas operations through a QPainter. Callers give positions and sizes in metres, and
 * the resolution, in pixels per metre, turns them into pixels just before each Qt call. The
 * painter is either borrowed or owned by the canvas, and its starting transform is kept as the
 * base for the operations that set a transform of their own. Pens and brushes stay set on the
 * painter between calls, so each shape sets both. Subcanvases paint into an image that later
 * serves as a picture or a repeating pattern, and text is measured at one fixed size and scaled.
 */
#include "canvas/QtCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zel::canvas {

namespace {

// Angles arrive in radians and QPainter::rotate takes degrees.
constexpr double degrees = 180.0 / std::numbers::pi;
// Fonts are laid out at this pixel size and scaled to the wanted size.
constexpr int layout_pixels = 100;

// Values outside 0 to 1 are clamped, then the fraction is cut off: 0.5 gives 127 and 1.0 gives
// 255.
int channel(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

// Unknown family numbers fall back to the sans-serif fonts. Style 1 is bold, 2 italic and 3 both;
// other values give the plain face.
QFont qfont(const font& f)
{
    QFont q;
    switch (f.family) {
    case 1:
        q.setFamily(QStringLiteral("Times New Roman"));
        q.setStyleHint(QFont::Serif);
        break;
    case 2:
        q.setFamilies({QStringLiteral("Consolas"), QStringLiteral("Courier New")});
        q.setStyleHint(QFont::Monospace);
        break;
    default:
        q.setFamilies({QStringLiteral("Arial Unicode MS"), QStringLiteral("Arial")});
        q.setStyleHint(QFont::SansSerif);
        break;
    }
    // The size in f is left out on purpose. Callers must scale by f.size themselves, as the
    // metrics and the text drawing do.
    q.setPixelSize(layout_pixels);
    q.setBold(f.style == 1 || f.style == 3);
    q.setItalic(f.style == 2 || f.style == 3);
    return q;
}

// The length is passed along, so a zero character inside the text does not end it.
QString qtext(const std::u16string& t) { return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())); }

Qt::PenStyle pen_style(int dash)
{
    switch (dash) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

}  // namespace

QColor to_qcolor(const color& c) { return QColor(channel(c.red), channel(c.green), channel(c.blue), channel(c.alpha)); }

// The painter stays the caller's and must outlive the canvas. Whatever transform it has now
// becomes the base transform.
qt_canvas::qt_canvas(QPainter& painter, double resolution_x, double resolution_y) : painter_(&painter)
{
    base::set_resolution({resolution_x, resolution_y});
    set_up();
}

qt_canvas::qt_canvas(QPaintDevice& device, double resolution_x, double resolution_y)
{
    attach(device, resolution_x, resolution_y);
}

// The device must outlive the painter opened on it here. painter_ has to be set before set_up
// runs, since that reads the transform through it.
void qt_canvas::attach(QPaintDevice& device, double resolution_x, double resolution_y)
{
    base::set_resolution({resolution_x, resolution_y});
    own_painter_ = std::make_unique<QPainter>(&device);
    painter_ = own_painter_.get();
    set_up();
}

void qt_canvas::set_up()
{
    // Kept so that patterns and subcanvases can be placed independently of later transforms, and
    // so that a borrowed painter can be given back as it came.
    base_transform_ = painter_->worldTransform();
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

qt_canvas::~qt_canvas()
{
    // An owned painter is ended here. A borrowed one stays active for its owner and just gets its
    // transform back.
    if (own_painter_)
        own_painter_->end();
    else if (painter_)
        painter_->setWorldTransform(base_transform_);
}

// At 3000 pixels per metre, a position of 0.01 becomes 30 pixels. The two axes may have different
// resolutions.
QPointF qt_canvas::px(const point& p) const
{
    const auto r = resolution();
    return {p.x * r.first, p.y * r.second};
}

// The range is half-open, so first equal to last gives an empty polygon.
QPolygonF qt_canvas::polygon(const point* first, const point* last) const
{
    QPolygonF out;
    out.reserve(static_cast<qsizetype>(last - first));
    for (; first != last; ++first)
        out.append(px(*first));
    return out;
}

QPainterPath qt_canvas::rings_path(const ring* first, const ring* last) const
{
    QPainterPath path;
    // With the odd-even rule, a ring inside another ring of the same path cuts a hole, whichever
    // way its points run.
    path.setFillRule(Qt::OddEvenFill);
    for (; first != last; ++first)
        if (!first->empty())
            path.addPolygon(polygon(first->data(), first->data() + first->size()));
    path.closeSubpath();
    return path;
}

// Needs at least one ring, because the first is taken as the outline without a check. Holes are
// subtracted one by one instead of relying on the odd-even rule, under which the overlap of two
// holes, or a part of a hole outside the outline, would be filled. Rings with fewer than three
// points enclose nothing and are skipped.
QPainterPath qt_canvas::outline_minus_holes(const ring* first, const ring* last) const
{
    QPainterPath region = rings_path(first, first + 1);
    for (const ring* r = first + 1; r != last; ++r)
        if (r->size() >= 3)
            region = region.subtracted(rings_path(r, r + 1));
    return region;
}

QPen qt_canvas::pen(const color& c, double width, int dash) const
{
    // Width is measured with the horizontal resolution alone. At 3000 pixels per metre, a width of
    // 0.002 is 6 pixels and gives a pen of 3, while 0.0001 is 0.3 of a pixel and lowers an opaque
    // alpha from 255 to 76. The lower bound of 0 keeps a negative width from giving a negative
    // alpha.
    const double rx = resolution().first;
    QColor q = to_qcolor(c);
    // Lines thinner than a pixel fade instead of thinning.
    if (width < 1 / rx)
        q.setAlpha(static_cast<int>(channel(c.alpha) * std::max(0.0, width * rx)));
    QPen p(q, 0.5 * width * rx, pen_style(dash), Qt::FlatCap, Qt::MiterJoin);
    // Keeps the spikes at sharp corners short.
    p.setMiterLimit(1.5);
    return p;
}

QBrush qt_canvas::pattern_brush(const pattern& p) const
{
    // A null pattern, or one made by another kind of canvas, gives an empty brush, and a fill with
    // it paints nothing.
    const auto* sub = dynamic_cast<const qt_subcanvas*>(p.get());
    return sub ? QBrush(sub->picture()) : QBrush();
}

// The new canvas shares this one's resolution, so as a pattern one of its pixels covers one pixel
// here.
std::shared_ptr<subcanvas> qt_canvas::create_subcanvas(double width, double height)
{
    return std::make_shared<qt_subcanvas>(width, height, resolution());
}

void qt_canvas::fill_clip_with_pattern(const pattern& p)
{
    painter_->save();
    // This has to come before the clip is asked for, since Qt reports the clip's bounds in the
    // current logical coordinates. It also keeps the pattern aligned to the base instead of to any
    // transform set since. Without a clip the whole device is filled.
    painter_->setWorldTransform(base_transform_);
    const QRectF all = painter_->hasClipping()
                           ? painter_->clipBoundingRect()
                           : QRectF(0, 0, painter_->device()->width(), painter_->device()->height());
    painter_->fillRect(all, pattern_brush(p));
    painter_->restore();
}

void qt_canvas::clear(const color& c)
{
    painter_->save();
    // In device pixels the rectangle covers the whole surface, whatever transform is active.
    painter_->resetTransform();
    // Source mode replaces the pixels. With normal blending, a transparent colour would leave the
    // old picture in place.
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->fillRect(QRect(0, 0, painter_->device()->width(), painter_->device()->height()), to_qcolor(c));
    painter_->restore();
}

void qt_canvas::draw_subcanvas(const point& position, const pattern& p, const affine& m)
{
    const auto* sub = dynamic_cast<const qt_subcanvas*>(p.get());
    if (!sub)
        return;
    const auto r = resolution();
    const auto sr = sub->resolution();
    // Converts the subcanvas's pixels to this canvas's pixels: a picture made at 6000 pixels per
    // metre and drawn at 3000 gets a factor of 0.5.
    const double kx = r.first / sr.first;
    const double ky = r.second / sr.second;
    // The steps apply in the order written: move the subcanvas's origin to zero, apply m with the
    // change of resolution, then move to the position. Turning or scaling therefore happens around
    // the origin, not around the picture's corner.
    QTransform t = QTransform::fromTranslate(-sub->origin_x * sr.first, -sub->origin_y * sr.second);
    t *= QTransform(m.a * kx, m.b * kx, m.c * ky, m.d * ky, m.tx, m.ty);
    t *= QTransform::fromTranslate(position.x * r.first, position.y * r.second);
    painter_->save();
    // Replaces the current transform, so the picture is placed relative to the base transform.
    painter_->setWorldTransform(t * base_transform_);
    painter_->drawImage(QPointF(0, 0), sub->picture());
    painter_->restore();
}

void qt_canvas::draw_polyline(const point* first, const point* last, const color& c, double width, int dash)
{
    painter_->setPen(pen(c, width, dash));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPolyline(polygon(first, last));
}

void qt_canvas::draw_polygon(const point* first, const point* last, const color& c, double width, int dash)
{
    painter_->setPen(pen(c, width, dash));
    // The painter may still hold the brush of an earlier fill, and drawPolygon would use it to
    // fill the shape.
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPolygon(polygon(first, last));
}

void qt_canvas::fill_polygon(const point* first, const point* last, const color& c)
{
    // Without this, the pen of the last line drawn would outline the filled shape.
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(to_qcolor(c));
    painter_->drawPolygon(polygon(first, last), Qt::OddEvenFill);
}

void qt_canvas::fill_polygon_with_pattern(const point* first, const point* last, const pattern& p)
{
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(pattern_brush(p));
    painter_->drawPolygon(polygon(first, last), Qt::OddEvenFill);
}

// Uses the first three points and colours and draws nothing if there are fewer of either.
void qt_canvas::fill_shaded_triangle(const point* first, const point* last, const std::vector<color>& colours)
{
    if (last - first < 3 || colours.size() < 3)
        return;
    // No per-vertex gradient in Qt: fill a grid of small triangles, each in the colour of its centre.
    const QPointF a = px(first[0]), b = px(first[1]), c = px(first[2]);
    const double longest = std::max({QLineF(a, b).length(), QLineF(b, c).length(), QLineF(c, a).length()});
    // Aims at small triangles about two pixels wide: a longest side of 100 pixels gives 50 steps
    // per side and 50 * 50 = 2500 triangles. The limit of 64 bounds the work for large shapes,
    // which then get coarser steps.
    const int n = std::clamp(static_cast<int>(longest / 2), 1, 64);
    // u runs from a towards b and v from a towards c; points with u + v up to 1 lie inside the
    // triangle.
    const auto at = [&](double u, double v) { return a + (b - a) * u + (c - a) * v; };
    const auto mix = [&](double u, double v) {
        // The three weights add up to 1, so a corner gets exactly its own colour and the centre
        // the mean of all three.
        const double w = 1 - u - v;
        const auto blend = [&](float color::*ch) {
            return static_cast<float>(w * colours[0].*ch + u * colours[1].*ch + v * colours[2].*ch);
        };
        return to_qcolor({blend(&color::red), blend(&color::green), blend(&color::blue), blend(&color::alpha)});
    };
    painter_->save();
    // Smoothed edges of neighbouring triangles would each let some background through and show as
    // a net of fine lines.
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i)
        for (int j = 0; i + j < n; ++j) {
            const double u0 = double(i) / n, v0 = double(j) / n, d = 1.0 / n;
            const QPointF up[3] = {at(u0, v0), at(u0 + d, v0), at(u0, v0 + d)};
            painter_->setBrush(mix(u0 + d / 3, v0 + d / 3));
            painter_->drawPolygon(up, 3);
            // The grid also leaves gaps that point the other way. In the last cell of each row
            // that gap would lie beyond the side from b to c, so it is left out.
            if (i + j + 1 < n) {
                const QPointF down[3] = {at(u0 + d, v0), at(u0 + d, v0 + d), at(u0, v0 + d)};
                // The centre of this triangle's corners lies two thirds of a step along both axes;
                // for the upright one above it is one third.
                painter_->setBrush(mix(u0 + 2 * d / 3, v0 + 2 * d / 3));
                painter_->drawPolygon(down, 3);
            }
        }
    painter_->restore();
}

void qt_canvas::draw_ellipse(const point& centre, double width, double height, const color& c, double line_width,
                             int dash, double rotation)
{
    const auto r = resolution();
    // The ellipse is drawn around the zero point after moving and turning the painter, so the
    // state must be saved here and restored before returning.
    painter_->save();
    painter_->translate(px(centre));
    painter_->rotate(rotation * degrees);
    painter_->setPen(pen(c, line_width, dash));
    painter_->setBrush(Qt::NoBrush);
    // Width and height are full extents and Qt wants radii, hence the halves.
    painter_->drawEllipse(QPointF(0, 0), width * r.first / 2, height * r.second / 2);
    painter_->restore();
}

void qt_canvas::fill_ellipse(const point& centre, double width, double height, const color& c, double rotation)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!(width > 0) || !(height > 0))
        return;
    const auto r = resolution();
    painter_->save();
    painter_->translate(px(centre));
    painter_->rotate(rotation * degrees);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(to_qcolor(c));
    painter_->drawEllipse(QPointF(0, 0), width * r.first / 2, height * r.second / 2);
    painter_->restore();
}

void qt_canvas::fill_ellipse_with_pattern(const point& centre, double width, double height, const pattern& p,
                                          double rotation)
{
    const auto r = resolution();
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), width * r.first / 2, height * r.second / 2);
    // The outline itself is turned and moved, while the painter's transform is left alone. Turning
    // the painter would turn the pattern inside the ellipse as well.
    const QTransform t = QTransform().translate(centre.x * r.first, centre.y * r.second).rotate(rotation * degrees);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(pattern_brush(p));
    painter_->drawPath(t.map(path));
}

// Saves the painter state and leaves it moved and turned to the arc's centre, so each caller must
// call restore once it has drawn.
qt_canvas::qt_arc qt_canvas::arc_at(const point& centre, double width, double height, double start, double end,
                                    double rotation)
{
    // Clockwise from straight up here; counter-clockwise from 3 o'clock in 1/16 degree in Qt.
    const auto r = resolution();
    const double w = width * r.first;
    const double h = height * r.second;
    painter_->save();
    painter_->translate(px(centre));
    painter_->rotate(rotation * degrees);
    // A start of 0, straight up, becomes 90 * 16 = 1440. An end at a quarter turn gives a span of
    // -1440, which Qt draws clockwise. An end before the start gives a positive span and runs the
    // other way.
    return {QRectF(-w / 2, -h / 2, w, h), static_cast<int>(std::lround((90 - start * degrees) * 16)),
            static_cast<int>(std::lround(-(end - start) * degrees * 16))};
}

void qt_canvas::draw_arc(const point& centre, double width, double height, double start, double end, const color& c,
                         double line_width, int dash, double rotation)
{
    const qt_arc a = arc_at(centre, width, height, start, end, rotation);
    painter_->setPen(pen(c, line_width, dash));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawArc(a.box, a.start, a.span);
    painter_->restore();
}

void qt_canvas::fill_pie(const point& centre, double width, double height, double start, double end, const color& c,
                         double rotation)
{
    // Equal angles mean a full pie here. As an arc they would have a span of 0 and nothing would
    // be filled. This happens before arc_at, so there is no saved state to undo.
    if (start == end) {
        fill_ellipse(centre, width, height, c, rotation);
        return;
    }
    const qt_arc a = arc_at(centre, width, height, start, end, rotation);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(to_qcolor(c));
    painter_->drawPie(a.box, a.start, a.span);
    painter_->restore();
}

void qt_canvas::draw_rings(const ring_list& rings, const color& c, double width, int dash)
{
    painter_->setPen(pen(c, width, dash));
    painter_->setBrush(Qt::NoBrush);
    for (const ring& r : rings)
        painter_->drawPolygon(polygon(r.data(), r.data() + r.size()));
}

void qt_canvas::fill_rings(const ring* first, const ring* last, const color& c)
{
    // outline_minus_holes takes the first ring unchecked, so the missing and the empty outline are
    // sorted out here.
    if (first == last || first->empty())
        return;
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(to_qcolor(c));
    painter_->drawPath(outline_minus_holes(first, last));
}

void qt_canvas::fill_area(const cg::area& a, const color& c)
{
    // Rings are sorted by their inner flag, so their order in the area does not matter. All outer
    // rings form one path and all inner rings another, which is subtracted once; an area can thus
    // have several separate outlines.
    ring_list outer;
    ring_list inner;
    for (const cg::area_ring& r : a)
        (r.inner ? inner : outer).push_back(r.points);
    QPainterPath region = rings_path(outer.data(), outer.data() + outer.size());
    if (!inner.empty())
        region = region.subtracted(rings_path(inner.data(), inner.data() + inner.size()));
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(to_qcolor(c));
    painter_->drawPath(region);
}

void qt_canvas::fill_rings_with_pattern(const ring* first, const ring* last, const pattern& p)
{
    if (first == last || first->empty())
        return;
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(pattern_brush(p));
    painter_->drawPath(outline_minus_holes(first, last));
}

double qt_canvas::text_width(const std::u16string& text, const font& f)
{
    if (text.empty())
        return 0;
    const QFontMetricsF m(qfont(f), painter_->device());
    return m.horizontalAdvance(qtext(text)) / layout_pixels * f.size * metres_per_point;
}

double qt_canvas::text_ascent(const font& f)
{
    const QFontMetricsF m(qfont(f), painter_->device());
    return m.ascent() / layout_pixels * f.size * metres_per_point;
}

double qt_canvas::text_descent(const font& f)
{
    const QFontMetricsF m(qfont(f), painter_->device());
    return m.descent() / layout_pixels * f.size * metres_per_point;
}

// The nominal size of the font, which needs no metrics and is not the height of any glyph.
double qt_canvas::text_size(const font& f) { return f.size * metres_per_point; }

double qt_canvas::text_line_height(const font& f)
{
    const QFontMetricsF m(qfont(f), painter_->device());
    return m.lineSpacing() / layout_pixels * f.size * metres_per_point;
}

// Shares the alignment and scaling of the rotated version by passing an angle of 0.
void qt_canvas::draw_text(const point& position, const std::u16string& text, const color& c, const font& f,
                          int alignment)
{
    draw_rotated_text(position, 0, text, c, f, alignment);
}

void qt_canvas::draw_rotated_text(const point& position, double rotation, const std::u16string& text, const color& c,
                                  const font& f, int alignment)
{
    if (text.empty())
        return;
    const QFont q = qfont(f);
    const QFontMetricsF m(q, painter_->device());
    const QString s = qtext(text);
    // The wanted size in pixels divided by the layout size: text that should be 20 pixels high is
    // drawn at a scale of 0.2. The vertical resolution is used for both axes, so glyphs keep their
    // proportions.
    const double k = f.size * metres_per_point * resolution().second / layout_pixels;
    const double width = m.horizontalAdvance(s);
    const double ascent = m.ascent();
    const alignment_cell cell = split_alignment(alignment);
    // Columns 0, 1 and 2 put the text's left edge, middle or right edge on the position. This
    // offset and the vertical one are in layout pixels, because they are applied after the
    // scaling.
    double x = -cell.column * width / 2;
    double top = 0;
    // Outside 0 to 11 the top stays 0, so the text hangs below the position. Within the range, row
    // 1 centres the ascent on it, row 2 puts the baseline there and row 3 the bottom of the
    // descent.
    if (alignment >= 0 && alignment <= 11) {
        switch (cell.row) {
        case 1: top = -ascent / 2; break;
        case 2: top = -ascent; break;
        case 3: top = -ascent - m.descent(); break;
        default: break;
        }
    }
    painter_->save();
    // Move, turn and scale must come in this order, so that the text turns around the given
    // position and its offsets are scaled and turned with it.
    painter_->translate(px(position));
    painter_->rotate(rotation * degrees);
    painter_->scale(k, k);
    painter_->setFont(q);
    painter_->setPen(to_qcolor(c));
    // Qt places text by its baseline, so the ascent is added to the top. In row 2 the two cancel
    // out and the baseline lies on the position.
    painter_->drawText(QPointF(x, top + ascent), s);
    painter_->restore();
}

namespace {

// The QImage uses the bitmap's memory without copying, so the bitmap must stay alive and unchanged
// while the image is in use. The stride is passed because rows may be padded.
template <class P>
QImage image_over(const bitmap_i<P>& image, QImage::Format format)
{
    return QImage(reinterpret_cast<const uchar*>(image.data()), image.width(), image.height(), image.stride(), format);
}

// No palette is given for indexed images: the indices show as grey levels.
QImage image_over(const bitmap_i<indexed_pixel>& image) { return image_over(image, QImage::Format_Grayscale8); }
// Each overload fixes the Qt format that matches its pixel layout; this one has blue as the first
// byte of each pixel.
QImage image_over(const bitmap_i<rgb_pixel>& image) { return image_over(image, QImage::Format_BGR888); }
QImage image_over(const bitmap_i<rgba_pixel>& image) { return image_over(image, QImage::Format_ARGB32); }
QImage image_over(const bitmap_i<argb_premultiplied_pixel>& image)
{
    return image_over(image, QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

// The position is the image's top left corner and also the point it turns around. The picture is
// stretched to the given size, so its own resolution plays no part.
void qt_canvas::draw_scaled(const point& position, double width, double height, double rotation, const QImage& image)
{
    const auto r = resolution();
    painter_->save();
    painter_->translate(px(position));
    painter_->rotate(rotation * degrees);
    painter_->drawImage(QRectF(0, 0, width * r.first, height * r.second), image);
    painter_->restore();
}

void qt_canvas::draw_at(const point& position, const QImage& image, double resolution_x, double resolution_y)
{
    const auto r = resolution();
    painter_->save();
    // An image that knows its resolution keeps its real size: one of 6000 pixels per metre is
    // drawn at half scale on a canvas of 3000. If either value is 0, the size is unknown and image
    // pixels are drawn one to one.
    if (resolution_x != 0 && resolution_y != 0) {
        painter_->translate(px(position));
        painter_->scale(r.first / resolution_x, r.second / resolution_y);
        painter_->drawImage(QPointF(0, 0), image);
    } else {
        painter_->drawImage(px(position), image);
    }
    painter_->restore();
}

// The overloads differ just in pixel type, which selects the matching image_over. An empty bitmap
// has no data and draws nothing.
void qt_canvas::draw_image(const point& position, double width, double height, double rotation,
                           const bitmap_i<argb_premultiplied_pixel>& image)
{
    if (image.data())
        draw_scaled(position, width, height, rotation, image_over(image));
}

void qt_canvas::draw_image(const point& position, const bitmap_i<argb_premultiplied_pixel>& image)
{
    if (image.data())
        draw_at(position, image_over(image), image.resolution_x, image.resolution_y);
}

void qt_canvas::draw_image(const point& position, double width, double height, double rotation,
                           const bitmap_i<rgba_pixel>& image)
{
    if (image.data())
        draw_scaled(position, width, height, rotation, image_over(image));
}

void qt_canvas::draw_image(const point& position, const bitmap_i<rgba_pixel>& image)
{
    if (image.data())
        draw_at(position, image_over(image), image.resolution_x, image.resolution_y);
}

void qt_canvas::draw_image(const point& position, double width, double height, double rotation,
                           const bitmap_i<rgb_pixel>& image)
{
    if (image.data())
        draw_scaled(position, width, height, rotation, image_over(image));
}

void qt_canvas::draw_image(const point& position, const bitmap_i<rgb_pixel>& image)
{
    if (image.data())
        draw_at(position, image_over(image), image.resolution_x, image.resolution_y);
}

void qt_canvas::draw_image(const point& position, double width, double height, double rotation,
                           const bitmap_i<indexed_pixel>& image)
{
    if (image.data())
        draw_scaled(position, width, height, rotation, image_over(image));
}

void qt_canvas::draw_image(const point& position, const bitmap_i<indexed_pixel>& image)
{
    if (image.data())
        draw_at(position, image_over(image), image.resolution_x, image.resolution_y);
}

qt_subcanvas::qt_subcanvas(double w, double h, std::pair<double, double> r)
{
    // The size is cut to whole pixels but never goes below one, since Qt cannot paint on an empty
    // image: 0.0001 at 3000 would give 0 and becomes 1.
    image = QImage(std::max(1, static_cast<int>(w * r.first)), std::max(1, static_cast<int>(h * r.second)),
                   QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content. Starting transparent lets whatever lies below show
    // through where the subcanvas draws nothing.
    image.fill(Qt::transparent);
    // These keep the size that was asked for, not the one rounded to pixels.
    width = w;
    height = h;
    // Comes last because it opens the painter on the image, which must have its final size and
    // format by then.
    attach(image, r.first, r.second);
}

void draw_via_bitmap(QPainter& target, const QRect& rectangle,
                     const std::function<void(base& canvas, double width, double height)>& scene)
{
    const int w = rectangle.width();
    const int h = rectangle.height();
    if (w <= 0 || h <= 0)
        return;
    bitmap<rgba_pixel> pixels(w, h);
    {
        // Wraps the bitmap's own memory, so what the scene paints ends up in pixels without a
        // copy. The inner scope ends the painter before those pixels are drawn to the target.
        QImage image(reinterpret_cast<uchar*>(pixels.data()), w, h, pixels.stride(), QImage::Format_ARGB32);
        qt_canvas canvas(image, 3000, 3000);
        // The scene is told its size in metres: a rectangle of 600 by 300 pixels becomes 0.2 by
        // 0.1.
        scene(canvas, w / 3000.0, h / 3000.0);
    }
    qt_canvas canvas(target, 3000, 3000);
    // Dividing by the canvas's own resolution cancels out in px, so the picture lands on the
    // rectangle's corner in the target's coordinates.
    canvas.draw_image({rectangle.left() / 3000.0, rectangle.top() / 3000.0}, pixels);
}

}  // namespace Zel::canvas
