#include "platform/ui/Captions.h"

#include <QApplication>
#include <QPainter>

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

QFont tightened(QFont font, const QString &text, int width)
{
    constexpr int NarrowestStretch = 76;
    constexpr int StretchStep = 4;
    const int smallestSize = std::max(font.pixelSize() - 2, 8);

    for (int stretch = QFont::Unstretched; captionWidth(font, text) > width;) {
        if (stretch > NarrowestStretch)
            font.setStretch(stretch -= StretchStep);
        else if (font.pixelSize() > smallestSize)
            font.setPixelSize(font.pixelSize() - 1);
        else
            break;
    }
    return font;
}

void drawCaption(QPainter &painter, const QRect &box, const QString &text, Qt::Alignment alignment)
{
    painter.setFont(tightened(painter.font(), text, box.width()));
    const QFontMetricsF metrics(painter.font());
    const QStringList lines = text.split(u'\n');

    // Some boxes are lower than the font's line spacing, so lines are centred by their ink.
    const QRectF ink = metrics.tightBoundingRect("Hlgp");
    const qreal pitch = std::min(std::ceil(metrics.lineSpacing()), std::floor(qreal(box.height()) / lines.size()));
    qreal baseline = std::round(box.top() + (box.height() - pitch * (lines.size() - 1)) / 2 - ink.center().y());

    for (const QString &line : lines) {
        const QString shown = metrics.elidedText(line, Qt::ElideMiddle, box.width());
        const qreal spare = box.width() - metrics.horizontalAdvance(shown);
        const qreal indent = alignment & Qt::AlignRight ? spare : alignment & Qt::AlignHCenter ? spare / 2 : 0;
        painter.drawText(QPointF(box.left() + std::floor(indent), baseline), shown);
        baseline += pitch;
    }
}
