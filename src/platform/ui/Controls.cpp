#include "platform/ui/Controls.h"

#include "platform/Text.h"
#include "platform/ui/Captions.h"

#include <QAbstractItemView>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStylePainter>

namespace {

/// Breaks a path that is too wide for one line after the last "/" that lets the first line fit.
QString brokenPath(const QString &path, const QFontMetricsF &metrics, int room)
{
    if (path.contains(u'\n') || metrics.horizontalAdvance(path) <= room)
        return path;
    qsizetype cut = 0;
    for (qsizetype slash = path.indexOf(u'/'); slash >= 0; slash = path.indexOf(u'/', slash + 1)) {
        if (metrics.horizontalAdvance(path.first(slash + 1)) > room)
            break;
        cut = slash + 1;
    }
    // A root alone on the first line would only waste it.
    return cut > 1 ? path.first(cut) + u'\n' + path.sliced(cut) : path;
}

} // namespace

Label::Label(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void Label::setTextColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Active, QPalette::WindowText, color);
    colors.setColor(QPalette::Inactive, QPalette::WindowText, color);
    setPalette(colors);
}

QColor Label::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void Label::paintEvent(QPaintEvent *)
{
    QStringList lines = m_multiline ? text().split(u'\n') : QStringList(text());
    for (QString &line : lines) {
        // The middle of a very long line is not shown anyway, and measuring it would hold the window up.
        constexpr int KeptEnd = 300;
        line = printable(line.size() > 2 * KeptEnd ? line.first(KeptEnd) + line.last(KeptEnd) : line);
    }
    QString shown = lines.join(u'\n');
    if (m_showsPath && m_multiline)
        shown = brokenPath(shown, QFontMetricsF(font()), width());

    QPainter painter(this);
    painter.setPen(textColor());
    painter.setFont(m_showsPath ? font() : tightened(font(), shown, width()));
    drawCaption(painter, rect(), shown, alignment());
}

void Label::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isSignalConnected(QMetaMethod::fromSignal(&Label::pressed)))
        emit pressed();
    else
        event->ignore();
}

Box::Box(QWidget *parent)
    : QWidget(parent)
{
}

void Box::setLook(const BoxLook &look)
{
    m_look = look;
    update();
}

void Box::paintEvent(QPaintEvent *)
{
    const int edge = m_look.borderWidth;
    const qreal inset = edge / 2.0;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(m_look.fill);
    painter.setPen(edge > 0 ? QPen(m_look.border, edge, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin) : Qt::NoPen);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_look.cornerRadius,
                            m_look.cornerRadius);
    if (m_look.sunkenEdge.isValid()) {
        painter.fillRect(edge, height() - edge, width(), edge, m_look.sunkenEdge);
        painter.fillRect(width() - edge, edge, edge, height(), m_look.sunkenEdge);
    }
}

CheckBox::CheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, &CheckBox::action);
}

void CheckBox::setValue(bool value)
{
    if (value == isChecked())
        emit action();
    else
        setChecked(value);
}

PopupMenu::PopupMenu(QWidget *parent)
    : QComboBox(parent)
{
    // With a placeholder, the first row that is added is not selected by itself.
    setPlaceholderText(" ");
    connect(this, &QComboBox::activated, this, &PopupMenu::changed);
}

void PopupMenu::addRow(const QString &text)
{
    constexpr int ListMargins = 40;
    const QString shown = text == u" " ? "␣" : printable(text);
    addItem(shown, text);
    // The list is not bound to the button's width, and shows its rows in full.
    view()->setMinimumWidth(std::max(view()->minimumWidth(), int(captionWidth(font(), shown)) + ListMargins));
}

void PopupMenu::addMenu(const QStringList &rows)
{
    for (const QString &row : rows) {
        if (row == u"-")
            insertSeparator(count());
        else
            addRow(row);
    }
}

QString PopupMenu::text() const
{
    return currentData().toString();
}

void PopupMenu::setListIndex(int row)
{
    setCurrentIndex(itemData(row).isValid() ? row : 0);
    emit changed();
}

QRect PopupMenu::captionRect() const
{
    constexpr int Margin = 5;
    constexpr int ArrowRoom = 14;
    return rect().adjusted(Margin, 0, -ArrowRoom, -1);
}

/// The style's arrow and margins would leave the narrow popups no room for their text.
void PopupMenu::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.subControls &= ~QStyle::SC_ComboBoxArrow;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    option.rect = QRect(captionRect().right() + 1, 0, 10, height());
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, option);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(tightened(font(), currentText(), captionRect().width()));
    drawCaption(painter, captionRect(), currentText(), Qt::AlignLeft);
}
