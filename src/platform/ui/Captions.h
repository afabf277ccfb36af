#pragma once

#include <QFont>
#include <QRect>

class QPainter;

// The layouts give every caption a fixed box, but fonts differ in width from one desktop to the next.

/// The system font. Sizes are pixels, because the layouts assume 72 dots to the inch.
QFont plain(int pixelSize);
QFont bold(int pixelSize);
QFont italic(QFont font);

/// The width of the widest line of \a text.
qreal captionWidth(const QFont &font, const QString &text);

/// The \a wanted font, made narrower and at last smaller until every line of \a text fits \a width. Unchanged when no
/// readable font would do.
QFont tightened(const QFont &wanted, const QString &text, int width);

/// Draws the lines of \a text into \a box. A line that is too long is shortened in the middle.
void drawCaption(QPainter &painter, const QRect &box, const QString &text, Qt::Alignment alignment);
