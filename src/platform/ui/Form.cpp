#include "platform/ui/Form.h"

Form::Form(QWidget *content)
    : Form(content, content)
{
}

Form::Form(QWidget *content, QWidget *parent)
    : m_content(content)
    , m_parent(parent)
{
}

void Form::adopt(QWidget *control, const QString &name, const QRect &place) const
{
    control->setObjectName(name);
    control->setGeometry(QRect(m_parent->mapFrom(m_content, place.topLeft()), place.size()));
}

Box *Form::box(const QString &name, const QRect &place, const BoxLook &look) const
{
    auto *box = add<Box>(name, place);
    box->setLook(look);
    return box;
}

QFrame *Form::separator(const QString &name, const QRect &place) const
{
    auto *line = add<QFrame>(name, place);
    line->setFrameStyle((place.width() > place.height() ? QFrame::HLine : QFrame::VLine) | QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

Label *Form::label(const QString &name, const QRect &place, const QString &text, const QFont &font,
                   Qt::Alignment alignment) const
{
    auto *label = add<Label>(name, place, font);
    label->setText(text);
    label->setAlignment(alignment);
    return label;
}

QPushButton *Form::button(const QString &name, const QRect &place, const QString &caption, const QFont &font,
                          const QString &helpTag) const
{
    constexpr int Margins = 10;
    auto *button = add<QPushButton>(name, place, tightened(font, caption, place.width() - Margins));
    button->setText(caption);
    button->setToolTip(helpTag);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

CheckBox *Form::checkBox(const QString &name, const QRect &place, const QString &caption, const QFont &font) const
{
    constexpr int IndicatorWidth = 20;
    auto *box = add<CheckBox>(name, place, tightened(font, caption, place.width() - IndicatorWidth));
    box->setText(caption);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

TextField *Form::field(const QString &name, const QRect &place, const QString &spokenName, const QFont &font,
                       Qt::Alignment alignment) const
{
    auto *field = add<TextField>(name, place, font);
    field->setAccessibleName(spokenName);
    field->setAlignment(alignment | Qt::AlignVCenter);
    return field;
}

PopupMenu *Form::popup(const QString &name, const QRect &place, const QString &spokenName, const QFont &font,
                       const QStringList &rows) const
{
    auto *popup = add<PopupMenu>(name, place, font);
    popup->setAccessibleName(spokenName);
    popup->setFocusPolicy(Qt::NoFocus);
    popup->addMenu(rows);
    popup->setCurrentIndex(0);
    return popup;
}

void chainTabStops(const QList<QWidget *> &controls)
{
    for (qsizetype next = 1; next < controls.size(); ++next)
        QWidget::setTabOrder(controls[next - 1], controls[next]);
}

void setShown(QWidget *widget, bool shown, QWidget *heir)
{
    // The window's focus widget, not the application's: while a popup's list is open, the list has the keys, and
    // the window gives them back to its own focus widget when the list closes.
    if (const QWidget *focus = widget->window()->focusWidget(); !shown && focus && widget->isAncestorOf(focus))
        heir->setFocus(Qt::OtherFocusReason);
    widget->setVisible(shown);
}
