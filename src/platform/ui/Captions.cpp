#include "platform/ui/Captions.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

QFont plain(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    // Hinting snaps each letter to whole pixels, which makes a tightened caption uneven and its width unforeseeable.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QFont bold(int pixelSize)
{
    QFont font = plain(pixelSize);
    font.setBold(true);
    return font;
}

QFont italic(QFont font)
{
    font.setItalic(true);
    return font;
}

qreal captionWidth(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QFont tightened(const QFont &wanted, const QString &text, int width)
{
    constexpr int NarrowestStretch = 76;
    constexpr int StretchStep = 4;
    const int smallestSize = std::max(wanted.pixelSize() - 2, 8);

    QFont font = wanted;
    for (int stretch = QFont::Unstretched; captionWidth(font, text) > width;) {
        if (stretch > NarrowestStretch)
            font.setStretch(stretch -= StretchStep);
        else if (font.pixelSize() > smallestSize)
            font.setPixelSize(font.pixelSize() - 1);
        else
            return wanted;
    }
    return font;
}

void drawCaption(QPainter &painter, const QRect &box, const QString &text, Qt::Alignment alignment)
{
    const QFontMetricsF metrics(painter.font());
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideMiddle, box.width());

    // QFontMetrics leaves out where combining marks are put.
    const auto inkOf = [&](const QString &line) {
        QPainterPath outline;
        outline.addText(0, 0, painter.font(), line);
        return outline.boundingRect();
    };

    // Some boxes are lower than the font's line spacing, so lines are centred by the ink of ordinary letters.
    const qreal pitch = std::min(std::ceil(metrics.lineSpacing()), std::floor(qreal(box.height()) / lines.size()));
    const qreal spread = pitch * (lines.size() - 1);
    qreal baseline = std::round(box.top() + (box.height() - spread) / 2 - inkOf("Hlgp").center().y());
    // An accent or a numeral's overline in the first line can stand higher than those.
    const qreal lowest = box.bottom() + 1 - spread - std::ceil(inkOf(lines.last()).bottom());
    baseline = std::min(std::max(baseline, box.top() - std::floor(inkOf(lines.first()).top())), lowest);

    for (const QString &line : std::as_const(lines)) {
        const qreal spare = box.width() - metrics.horizontalAdvance(line);
        const qreal indent = alignment & Qt::AlignRight ? spare : alignment & Qt::AlignHCenter ? spare / 2 : 0;
        painter.drawText(QPointF(box.left() + std::floor(indent), baseline), line);
        baseline += pitch;
    }
}
