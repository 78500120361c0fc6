#include "toolkit/qt/qt_renderer.h"

#include <QFontMetrics>
#include <QPainterPath>

#include <algorithm>
#include <array>

#include "toolkit/qt/image_cache.h"
#include "toolkit/qt/nine_slice.h"
#include "toolkit/qt/qt_convert.h"

namespace viremo::toolkit::qt {

namespace {

// Corner ellipse size (as skins give it) to radii.
QPointF Radii(Size round) { return QPointF(round.cx / 2.0, round.cy / 2.0); }

// What a picture drawn at draw.target's size depends on besides the
// picture itself: the cut, the corners, the size shown, tiling and scale.
RenderedKey KeyOf(const QImage& picture, const Rect& source, const ImageDraw& draw, double scale) {
    const ImageDescription& image = draw.image;
    return {picture.cacheKey(),
            {source.left, source.top, source.right, source.bottom, image.corner.left, image.corner.top,
             image.corner.right, image.corner.bottom, draw.target.Width(), draw.target.Height(), int(image.hole),
             int(image.xtiled), int(image.ytiled), int(scale * 1000)}};
}

// A whole piece drawn at its own size needs no rendering of its own: the
// painter copies it as it is.
bool ShownAsIs(const Rect& source, const ImageDraw& draw) {
    const ImageDescription& image = draw.image;
    return !image.xtiled && !image.ytiled && image.corner == Rect{} && source.Width() == draw.target.Width() &&
           source.Height() == draw.target.Height();
}

// The tint colour wherever `shape` is opaque, weighted by its alpha
// (premultiplied), written into the top-left of `into`: each channel c
// becomes c * alpha / 255, rounded. A light has a few hundred to a few
// thousand pixels of 256 possible alphas: each weighted colour is worked
// out once, the four channels in 16-bit lanes of one multiplication.
void TintInto(const QImage& shape, Color tint, QImage& into) {
    constexpr quint64 kLow = 0x00FF00FF00FF00FFull, kHalf = 0x0080008000800080ull;
    const quint64 colour = 0xFF000000u | tint;
    const quint64 lanes = (colour & 0x00FF00FFu) | (colour & 0xFF00FF00u) << 24;
    std::array<quint32, 256> byAlpha;
    for (quint64 alpha = 0; alpha < 256; ++alpha) {
        quint64 product = lanes * alpha;
        product = ((product + ((product >> 8) & kLow) + kHalf) >> 8) & kLow;
        byAlpha[alpha] = quint32(product | product >> 24);
    }
    const int width = shape.width(), height = shape.height();
    uchar* line = into.bits();
    for (int y = 0; y < height; ++y, line += into.bytesPerLine()) {
        const auto* from = reinterpret_cast<const quint32*>(shape.constScanLine(y));
        auto* to = reinterpret_cast<quint32*>(line);
        for (int x = 0; x < width; ++x) to[x] = byAlpha[from[x] >> 24];
    }
}

}  // namespace

Size CQtTextMeasurer::MeasureText(std::string_view text, const FontInfo& font, unsigned format, int maxWidth) {
    QFontMetrics metrics(ToQFont(font));
    const QString qtext = ToQString(text);
    if (format & kTextSingleLine || !(format & kTextWordBreak) || maxWidth <= 0) {
        int width = 0;
        const QStringList lines = (format & kTextSingleLine) ? QStringList{qtext} : qtext.split(u'\n');
        for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
        return {width, metrics.height() * static_cast<int>(lines.size())};
    }
    QRect bounds = metrics.boundingRect(QRect(0, 0, maxWidth, 100000), Qt::TextWordWrap, qtext);
    return {bounds.width(), bounds.height()};
}

CQtTextMeasurer& SharedTextMeasurer() {
    static CQtTextMeasurer measurer;
    return measurer;
}

CQtRenderer::CQtRenderer(QPainter& painter, CImageCache& images, double scale)
    : m_painter(painter), m_images(images), m_scale(scale) {}

Size CQtRenderer::MeasureText(std::string_view text, const FontInfo& font, unsigned format, int maxWidth) {
    return SharedTextMeasurer().MeasureText(text, font, format, maxWidth);
}

void CQtRenderer::FillRect(const Rect& rect, Color color) {
    if (color == 0 || rect.IsEmpty()) return;
    m_painter.fillRect(ToQRect(rect), ToQColor(color));
}

void CQtRenderer::DrawRect(const Rect& rect, int size, Color color) {
    if (color == 0 || size <= 0 || rect.IsEmpty()) return;
    // The border lies inside the rectangle: four bands.
    const QColor c = ToQColor(color);
    const int s = std::min({size, rect.Width(), rect.Height()});
    m_painter.fillRect(QRect(rect.left, rect.top, rect.Width(), s), c);
    m_painter.fillRect(QRect(rect.left, rect.bottom - s, rect.Width(), s), c);
    m_painter.fillRect(QRect(rect.left, rect.top + s, s, rect.Height() - 2 * s), c);
    m_painter.fillRect(QRect(rect.right - s, rect.top + s, s, rect.Height() - 2 * s), c);
}

void CQtRenderer::FillRoundRect(const Rect& rect, Size round, Color color) {
    if (color == 0 || rect.IsEmpty()) return;
    QPainterPath path;
    QPointF r = Radii(round);
    path.addRoundedRect(QRectF(ToQRect(rect)), r.x(), r.y());
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.fillPath(path, ToQColor(color));
    m_painter.restore();
}

void CQtRenderer::DrawRoundRect(const Rect& rect, int size, Size round, Color color) {
    if (color == 0 || size <= 0 || rect.IsEmpty()) return;
    const double half = size / 2.0;
    QRectF inner = QRectF(ToQRect(rect)).adjusted(half, half, -half, -half);
    QPointF r = Radii(round);
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(QPen(ToQColor(color), size));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRoundedRect(inner, std::max(0.0, r.x() - half), std::max(0.0, r.y() - half));
    m_painter.restore();
}

void CQtRenderer::DrawLine(Point from, Point to, int size, Color color) {
    if (color == 0 || size <= 0) return;
    m_painter.save();
    m_painter.setPen(QPen(ToQColor(color), size));
    m_painter.drawLine(ToQPoint(from), ToQPoint(to));
    m_painter.restore();
}

void CQtRenderer::DrawImage(const ImageDraw& draw) {
    if (draw.target.IsEmpty() || draw.image.fade <= 0) return;
    // A whole SVG picture, neither cut nor tiled, is drawn at the size shown.
    const bool sizedSvg = IsSvgFile(draw.path) && draw.image.source == Rect{} && draw.image.corner == Rect{} &&
                          !draw.image.xtiled && !draw.image.ytiled && draw.image.mask == 0;
    const QImage& picture = sizedSvg ? m_images.GetAtSize(draw.path, ToQRect(draw.target).size())
                                     : m_images.Get(draw.path, draw.image.mask);
    if (picture.isNull()) return;
    Rect whole{0, 0, picture.width(), picture.height()};
    Rect source = draw.image.source == Rect{} ? whole : draw.image.source.Intersection(whole);
    if (source.IsEmpty()) return;
    if (draw.tinted) {
        if (draw.level > 0) DrawTinted(Rendered(picture, source, draw), draw);
        return;
    }
    if (ShownAsIs(source, draw)) {
        CopyToTarget(picture, ToQRect(source), draw);
    } else if (!m_images.Rendered().Fits(std::size_t(draw.target.Width()) * std::size_t(draw.target.Height()) * 4)) {
        // Too large to keep: drawn straight into the window, only as far as
        // the clip lets it.
        m_painter.save();
        m_painter.setOpacity(m_painter.opacity() * (draw.image.fade / 255.0));
        DrawPicture(picture, source, draw.image, draw.target);
        m_painter.restore();
    } else {
        CopyToTarget(Rendered(picture, source, draw), {}, draw);
    }
}

// The picture cut and stretched to the target's size, made on first use.
QImage CQtRenderer::Rendered(const QImage& picture, const Rect& source, const ImageDraw& draw) {
    const RenderedKey key = KeyOf(picture, source, draw, m_scale);
    QImage rendered = m_images.Rendered().Find(key);
    if (!rendered.isNull()) return rendered;
    rendered = QImage(draw.target.Width(), draw.target.Height(), QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    CQtRenderer maker(painter, m_images, m_scale);
    maker.DrawPicture(picture, source, draw.image, {0, 0, draw.target.Width(), draw.target.Height()});
    painter.end();
    m_images.Rendered().Keep(key, rendered);
    return rendered;
}

// A tinted picture (the light of a key button): the shape at the size
// shown, coloured in a scratch picture the renderer keeps for all its
// lights. A streaming effect gives every key a new colour at every tick,
// so a colour is made where it is drawn rather than looked up and kept.
void CQtRenderer::DrawTinted(const QImage& shape, const ImageDraw& draw) {
    if (m_tint.width() < shape.width() || m_tint.height() < shape.height())
        m_tint = QImage(std::max(m_tint.width(), shape.width()), std::max(m_tint.height(), shape.height()),
                        QImage::Format_ARGB32_Premultiplied);
    TintInto(shape, draw.tint & 0x00FFFFFF, m_tint);
    CopyToTarget(m_tint, shape.rect(), draw);
}

// A picture already at the target's size (its `source` part; a null
// rectangle: all of it), at the draw's fade and a tinted one at its level:
// a copy of pixels, which the painter does without filtering or threads.
void CQtRenderer::CopyToTarget(const QImage& image, const QRect& source, const ImageDraw& draw) {
    const QPoint at = ToQRect(draw.target).topLeft();
    const QRect part = source.isNull() ? image.rect() : source;
    const int level = draw.tinted ? draw.level : 255;
    if (draw.image.fade == 255 && level == 255) {
        m_painter.drawImage(at, image, part);
        return;
    }
    const double before = m_painter.opacity();
    m_painter.setOpacity(before * (draw.image.fade / 255.0) * (level / 255.0));
    m_painter.drawImage(at, image, part);
    m_painter.setOpacity(before);
}

// The picture cut, stretched or tiled into the target, smoothly filtered.
void CQtRenderer::DrawPicture(const QImage& image, const Rect& source, const ImageDescription& how,
                              const Rect& target) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (how.xtiled || how.ytiled) {
        DrawTiled(image, ToQRect(source), ToQRect(target), how.xtiled, how.ytiled);
    } else if (how.corner == Rect{}) {
        m_painter.drawImage(ToQRect(target), image, ToQRect(source));
    } else {
        for (const Slice& slice : NineSlice(source, target, how.corner, m_scale, how.hole))
            m_painter.drawImage(ToQRect(slice.target), image, ToQRect(slice.source));
    }
    m_painter.restore();
}

void CQtRenderer::DrawTiled(const QImage& image, const QRect& source, const QRect& target, bool xtiled, bool ytiled) {
    // A tiled axis repeats the piece at its own size; the other stretches.
    const int stepX = xtiled ? source.width() : target.width();
    const int stepY = ytiled ? source.height() : target.height();
    m_painter.setClipRect(target, Qt::IntersectClip);
    for (int y = target.top(); y < target.top() + target.height(); y += stepY)
        for (int x = target.left(); x < target.left() + target.width(); x += stepX)
            m_painter.drawImage(QRect(x, y, stepX, stepY), image, source);
}

void CQtRenderer::DrawText(const Rect& rect, std::string_view text, const TextStyle& style) {
    if (text.empty() || rect.IsEmpty() || style.color == 0) return;
    const QFont font = ToQFont(style.font);
    QString qtext = ToQString(text);
    if (style.format & kTextEndEllipsis) {
        QFontMetrics metrics(font);
        if (style.format & kTextSingleLine || !(style.format & kTextWordBreak))
            qtext = metrics.elidedText(qtext, Qt::ElideRight, rect.Width());
    }
    m_painter.save();
    m_painter.setFont(font);
    m_painter.setPen(ToQColor(style.color));
    m_painter.drawText(ToQRect(rect), ToQtTextFlags(style.format), qtext);
    m_painter.restore();
}

void CQtRenderer::FillPie(const Rect& rect, double startDegrees, double sweepDegrees, Color color) {
    if (color == 0 || rect.IsEmpty()) return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(ToQColor(color));
    // Qt counts sixteenths of a degree, counter-clockwise.
    m_painter.drawPie(QRectF(ToQRect(rect)), static_cast<int>(-startDegrees * 16),
                      static_cast<int>(-sweepDegrees * 16));
    m_painter.restore();
}

void CQtRenderer::FillEllipse(const Rect& rect, Color color) {
    if (color == 0 || rect.IsEmpty()) return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(ToQColor(color));
    m_painter.drawEllipse(QRectF(ToQRect(rect)));
    m_painter.restore();
}

void CQtRenderer::PushClip(const Rect& rect) {
    m_painter.save();
    ++m_clipDepth;
    if (m_painter.hasClipping()) m_painter.setClipRect(ToQRect(rect), Qt::IntersectClip);
    else m_painter.setClipRect(ToQRect(rect));
}

void CQtRenderer::PopClip() {
    if (m_clipDepth == 0) return;
    --m_clipDepth;
    m_painter.restore();
}

}  // namespace viremo::toolkit::qt
