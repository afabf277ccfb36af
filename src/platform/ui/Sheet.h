#pragma once

#include <QDialog>

/// A dialog that lies over its parent window and blocks it. It deletes itself when it closes.
class Sheet : public QDialog
{
    Q_OBJECT

public:
    enum Kind {
        Plain,    ///< hangs from the top of the parent, with a close box
        Question, ///< the same without a close box
        Centred,  ///< in the middle of the parent, without a close box
    };

    Sheet(const QString &title, const QSize &size, Kind kind, QWidget *parent);

    /// Changes the height, moving up if the screen would end too soon.
    void setSheetHeight(int height);

signals:
    /// Control+Q was pressed. The menu bar's shortcuts do not reach past a sheet.
    void quitRequested();

private:
    int titleBarHeight() const;
    void placeAt(const QPoint &topLeft);
};

/// True while a sheet, a dialog or a message waits for the user.
bool isAnyDialogOpen();

/// Cancels every sheet, dialog and message, the innermost first.
void cancelAllDialogs();
