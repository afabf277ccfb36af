#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

/// Plain text in a fixed box, with no background of its own.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent);

    void setTextColor(const QColor &color);
    QColor textColor() const;

    /// Lets the text have several lines. Otherwise a line end in it is shown as a symbol.
    void setMultiline() { m_multiline = true; }
    /// A long path is better shortened than squeezed, as a long caption is. With several lines, it is first broken
    /// after a "/" to fill two.
    void setShowsPath() { m_showsPath = true; }

signals:
    /// A label to which nothing is connected leaves the click to its window.
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_multiline = false;
    bool m_showsPath = false;
};

struct BoxLook
{
    QColor fill;
    QColor border = Qt::transparent;
    int borderWidth = 0;
    int cornerRadius = 0;
    QColor sunkenEdge = {}; ///< if valid, the colour of the bottom and right edges
};

inline constexpr BoxLook GroupBoxLook = {{0, 0, 0, 8}, {191, 191, 191}, 1, 3};

/// A filled rectangle, as a lamp or as the ground of other controls.
class Box : public QWidget
{
    Q_OBJECT

public:
    explicit Box(QWidget *parent);

    const BoxLook &look() const { return m_look; }
    void setLook(const BoxLook &look);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BoxLook m_look;
};

class CheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit CheckBox(QWidget *parent);

    /// Emits action() also when the box has that value already.
    void setValue(bool value);

signals:
    void action();
};

class PopupMenu : public QComboBox
{
    Q_OBJECT

public:
    explicit PopupMenu(QWidget *parent);

    /// Adds a row that shows \a text, whatever that is.
    void addRow(const QString &text);
    /// Adds rows of which each "-" is a dividing line.
    void addMenu(const QStringList &rows);

    /// The text of the selected row as it was added; empty when none is selected.
    QString text() const;

    /// Where the selected row's text is drawn.
    QRect captionRect() const;

    /// Selects \a row, or row 0 when that one cannot be chosen. Emits changed() also when it was selected already.
    void setListIndex(int row);

signals:
    /// A row was chosen by the user or through setListIndex().
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
};
