#pragma once

#include "platform/ui/Captions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TextField.h"

#include <QPushButton>

/// Puts named controls on a window or a panel, one line for each. All places are in the window's coordinates.
class Form
{
public:
    /// The form of a window's content area.
    explicit Form(QWidget *content);

    /// The form of \a panel, which was placed through this form or one inside it.
    Form inside(QWidget *panel) const { return Form(m_content, panel); }

    template <typename Control>
    Control *add(const QString &name, const QRect &place) const
    {
        auto *control = new Control(m_parent);
        adopt(control, name, place);
        return control;
    }

    template <typename Control>
    Control *add(const QString &name, const QRect &place, const QFont &font) const
    {
        auto *control = add<Control>(name, place);
        control->setFont(font);
        return control;
    }

    /// Names and places a control that was made as a child of parent().
    void adopt(QWidget *control, const QString &name, const QRect &place) const;
    QWidget *parent() const { return m_parent; }

    Box *box(const QString &name, const QRect &place, const BoxLook &look) const;
    QFrame *separator(const QString &name, const QRect &place) const;
    Label *label(const QString &name, const QRect &place, const QString &text, const QFont &font,
                 Qt::Alignment alignment = Qt::AlignLeft) const;
    QPushButton *button(const QString &name, const QRect &place, const QString &caption, const QFont &font,
                        const QString &helpTag = {}) const;
    CheckBox *checkBox(const QString &name, const QRect &place, const QString &caption, const QFont &font) const;

    // \a spokenName is what a screen reader calls the control.
    TextField *field(const QString &name, const QRect &place, const QString &spokenName, const QFont &font,
                     Qt::Alignment alignment = Qt::AlignLeft) const;
    PopupMenu *popup(const QString &name, const QRect &place, const QString &spokenName, const QFont &font,
                     const QStringList &rows = {}) const;

private:
    Form(QWidget *content, QWidget *parent);

    QWidget *m_content;
    QWidget *m_parent;
};

/// Makes the Tab key visit \a controls in this order.
void chainTabStops(const QList<QWidget *> &controls);

/// Shows or hides \a widget. If it goes out of sight with the keyboard focus inside, it first hands the focus to
/// \a heir, as a native dialog does: keys must never go into a control that can't be seen.
void setShown(QWidget *widget, bool shown, QWidget *heir);
