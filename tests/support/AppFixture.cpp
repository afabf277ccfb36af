/*
 * Runs the whole program inside a test and plays its user. The constructor points the preferences
 * at a sandbox and takes over message boxes, file choosers and opened links; start then builds the
 * App, and the other methods send it real mouse, key and drop events or read back what its
 * controls show. Questions are answered from the lists answers and choices, which a test fills
 * before the action that asks. A QVERIFY that fails in a helper returns from that helper only, and
 * the test goes on.
 */
#include "support/AppFixture.h"

#include "presets/PresetFile.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QDropEvent>
#include <QMimeData>

namespace {
const char *const UrlSchemes[] = {"file", "https", "mailto"};
}

// The presets folder is built from config.path(), so config has to stay declared before presets in
// the class.
AppFixture::AppFixture()
    : presets(config.path())
{
    qputenv("XDG_CONFIG_HOME", config.path().c_str());
    Prompter::install(this);
    for (const char *scheme : UrlSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "openUrl");
}

// The program goes first, while the prompter and the link handlers it may still use are in place.
AppFixture::~AppFixture()
{
    m_app.reset();
    Prompter::install(nullptr);
    for (const char *scheme : UrlSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void AppFixture::savePreset(const QString &name, const Changes &changes)
{
    QVERIFY(!presets.prepare());
    QVERIFY(!SavePref(presets.fileOf(name), factorySettings(changes)));
}

RenameSettings AppFixture::storedPreset(const QString &name) const
{
    return GetPrefFile(presets.fileOf(name))->settings;
}

// Without changes the presets on disk are left alone, so a test can restart the program on what an
// earlier run saved. An empty set of changes, in contrast, writes the factory preset.
void AppFixture::start(const std::optional<Changes> &changes, const Paths &launched)
{
    if (changes)
        savePreset(DefaultSet, *changes);
    hasQuit = false;
    // Assigning the new program directly would build it while the old one still lived, so the old
    // one is destroyed first.
    m_app.reset();
    m_app = std::make_unique<App>(preferencesFolder());
    connect(m_app.get(), &App::finished, this, [this] { hasQuit = true; });
    if (!launched.empty())
        m_app->openDocuments(launched);
    m_app->Event_Open();
    m_app->findChild<QTimer *>("Timer1")->stop(); // Tests fire it when they choose to.
    settle();
}

// No event loop runs between a test's steps, and processEvents alone can leave objects marked with
// deleteLater alive, so their deletion is asked for separately.
void AppFixture::settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString AppFixture::text(const QString &control) const
{
    const QWidget *widget = find(control);
    const auto *popup = qobject_cast<const PopupMenu *>(widget);
    return popup ? popup->text() : widget->property("text").toString();
}

// Clicks near the left edge, because a check box reacts only on its box and caption, which may be
// narrower than the widget.
void AppFixture::click(const QString &control) const
{
    QWidget *widget = find(control);
    QVERIFY2(widget->isVisible() && widget->isEnabled(), qPrintable(control));
    QTest::mouseClick(widget, Qt::LeftButton, {}, {8, widget->height() / 2});
}

void AppFixture::type(const QString &field, const QString &keys) const
{
    auto *edit = find<TextField>(field);
    QVERIFY2(edit->isVisible() && edit->isEnabled(), qPrintable(field));
    edit->window()->activateWindow();
    edit->setFocus();
    // Lets the field handle the change of focus first, so that it cannot undo the selection made
    // next.
    settle();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Each character is sent as text without a key code, so characters that have no key of their
    // own can be typed too.
    for (const QChar key : keys)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, key, {});
}

void AppFixture::choose(const QString &popup, int row) const
{
    auto *menu = find<PopupMenu>(popup);
    QVERIFY2(menu->isVisible() && menu->isEnabled(), qPrintable(popup));
    menu->setCurrentIndex(row);
    // Setting the row in code does not count as the user's choice, so the signal is sent by hand.
    emit menu->activated(row);
}

void AppFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    settle();
    QWidget *front = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window();
    front->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(front));
    // The key goes to the window and not to a widget, so shortcuts and the focus decide who gets
    // it, as with a real key press.
    QTest::keyClick(front->windowHandle(), key, modifiers);
    settle();
}

void AppFixture::clickCell(const QString &list, int row, int column, Qt::KeyboardModifiers modifiers, bool twice) const
{
    auto *view = find<ListBox>(list);
    const QPoint middle = view->visualRect(view->model()->index(row, column)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, middle);
    if (twice)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, modifiers, middle);
    settle();
}

QStringList AppFixture::column(const QString &list, int column) const
{
    const QAbstractItemModel *model = find<ListBox>(list)->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

bool AppFixture::drop(const QByteArrayList &items, const QString &control) const
{
    QByteArray uris;
    for (const QByteArray &item : items)
        uris += "file://" + QByteArray::fromStdString(files.path(item)).toPercentEncoding("/") + "\r\n";
    // Blanks and other special characters are percent-encoded while slashes stay: "a b" ends as
    // "a%20b". Each line of a uri-list ends with CR LF.
    QMimeData data;
    data.setData("text/uri-list", uris);

    QWidget *target = control.isEmpty() ? &window() : find(control);
    if (const auto *list = qobject_cast<ListBox *>(target))
        target = list->viewport();
    // With Shift the other program proposes a move, after which it would delete the files.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter({5, 5}, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &enter);
    // As in a real drag, a target that refuses the entry never gets the drop.
    if (!enter.isAccepted())
        return false;
    QDropEvent release({5, 5}, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &release);
    settle();
    // A move was proposed, so the action is a copy only if the target changed it. A drop taken as
    // a move counts as refused.
    return release.isAccepted() && release.dropAction() == Qt::CopyAction;
}

void AppFixture::dropNew(const QByteArrayList &names) const
{
    files.add(filesNamed(names));
    QVERIFY(drop(names));
}

void AppFixture::runToEnd(const QString &button) const
{
    click(button);
    waitUntilIdle();
}

void AppFixture::waitUntilIdle() const
{
    QVERIFY(QTest::qWaitFor([this] { return !window().isBusy(); }, 60'000));
    settle();
}

void AppFixture::fireLaunchTimer() const
{
    auto *timer = m_app->findChild<QTimer *>("Timer1");
    timer->start(0);
    // Waits until the timer is inactive, so it has to stop by itself or be stopped by its handler.
    QTRY_VERIFY(!timer->isActive());
}

// Every text is recorded, but a box with a single button uses up no answer. With the buttons
// "Cancel" and "OK", the answer "OK" returns 1; a caption that is not there ends the test run.
int AppFixture::ask(QWidget *, const Question &question)
{
    messages.append(question.text);
    if (question.buttons.size() == 1 || answers.isEmpty())
        return question.defaultButton;
    const qsizetype button = question.buttons.indexOf(answers.takeFirst());
    if (button < 0)
        qFatal("No such button for: %s", qPrintable(question.text));
    return int(button);
}

// Hands out the prepared paths in order, and returns nothing once they run out, which stands for a
// cancelled chooser.
std::optional<Path> AppFixture::choose(QWidget *, const FileType &)
{
    if (choices.empty())
        return {};
    const Path chosen = choices.front();
    choices.erase(choices.begin());
    return chosen;
}
