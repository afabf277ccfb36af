/*
 * Builds the sheet from fixed rectangles on top of a background picture that is painted across the
 * whole window. The constructor creates the labels and connects the two links, which show a
 * decoded text and open their URL in the desktop's browser or mail program. Key presses and mouse
 * clicks that reach the sheet itself close it.
 */
#include "about/AboutTobrindel.h"

#include "about/Addresses.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QPainter>
#include <QUrl>

namespace {

// Replaces the family alone, so the size, weight and slant chosen by the caller stay.
QFont helvetica(QFont font)
{
    font.setFamilies({"Helvetica"});
    return font;
}

void addLink(const Form &form, const char *name, const QRect &place, const Address &address)
{
    Label *link = form.label(name, place, NeshoonBede(address.storedText), helvetica(plain(12)), Qt::AlignRight);
    link->setTextColor(Qt::blue);
    link->setCursor(Qt::PointingHandCursor);
    // The handler holds its own copy of the URL, and its connection ends with the label.
    QObject::connect(link, &Label::pressed, link, [url = address.url] { QDesktopServices::openUrl(QUrl(url)); });
}

} // namespace

AboutTobrindel::AboutTobrindel(QWidget *parent)
    : Sheet("About Tobrindel", {600, 260}, Plain, parent)
    , TobrindelInfoBG(picture("TobrindelInfoBG.jpg"))
{
    // clang-format off
    const Form form(this);
    // The places inside the box are still measured from the sheet's corner: a y of 182 or 215
    // would lie outside a box that is only 68 high.
    const Form group = form.inside(form.box("GroupBox1", {20, 164, 560, 68}, GroupBoxLook));
    group.label("StaticText8", {36, 182, 85, 12}, "Home Page:", helvetica(bold(12)), Qt::AlignRight);
    addLink(group, "StaticText3", {303, 182, 260, 12}, HomePage);
    group.label("StaticText9", {36, 215, 85, 12}, "Email:", helvetica(bold(12)), Qt::AlignRight);
    addLink(group, "StaticText4", {303, 215, 260, 12}, Contact);
    form.label("StaticText2", {100, 235, 400, 20}, "Renames, numbers, copies and moves files in batches.", helvetica(italic(plain(12))), Qt::AlignHCenter);
    form.label("AppVersion", {490, 9, 100, 12}, "Version " + QCoreApplication::applicationVersion(), helvetica(plain(12)), Qt::AlignRight);
    form.separator("Separator1", {175, 229, 250, 4});
    form.label("RememberanceTEXT", {450, 138, 140, 29}, "Many files, one click,\nand Undo at hand.", helvetica(italic(bold(12))), Qt::AlignHCenter)->setMultiline();
    // clang-format on
}

void AboutTobrindel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scales the picture to the current size of the sheet, smoothly because of the hint above.
    painter.drawPixmap(rect(), TobrindelInfoBG);
}

void AboutTobrindel::keyPressEvent(QKeyEvent *event)
{
    // A modifier alone is no key yet, or Control+Q could not be typed. Nor is the held key that opened the window.
    const int key = event->key();
    // The range spans Shift, Control, Meta and Alt, whose key codes follow one another. AltGr has
    // a code far from them and needs its own test.
    const bool isModifier = (key >= Qt::Key_Shift && key <= Qt::Key_Alt) || key == Qt::Key_AltGr;
    if (!isModifier && !event->isAutoRepeat())
        close();
}

void AboutTobrindel::mousePressEvent(QMouseEvent *)
{
    close();
}
