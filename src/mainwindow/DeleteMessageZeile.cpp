/*
 * Lays out the question and connects its two buttons to nothing but accept and reject.
 * MainWin::askToRemoveRows gets the answer through QDialog::finished and does the removing itself,
 * so the sheet neither holds nor touches the list.
 */
#include "mainwindow/DeleteMessageZeile.h"

#include "platform/ui/Form.h"

DeleteMessageZeile::DeleteMessageZeile(QWidget *parent)
    : Sheet("Info", {400, 150}, Question, parent)
{
    // clang-format off
    const Form form(this);
    auto *ButtOk = form.button("ButtOk", {216, 112, 90, 20}, "Ok", plain(12));
    auto *ButtCancel = form.button("ButtCancel", {95, 112, 90, 20}, "Cancel", plain(12));
    form.label("txtMessage1", {20, 26, 360, 16}, "Do yau want to remove the selected items ?", bold(12), Qt::AlignHCenter);
    form.label("txtMessage2", {20, 54, 360, 14}, "Click on button ''Cancel'' to hold this item or", plain(11), Qt::AlignHCenter);
    form.label("txtMessage3", {20, 71, 360, 14}, "click on button ''Ok'' to remove the item from the list.", plain(11), Qt::AlignHCenter);
    // clang-format on

    ButtOk->setDefault(true);
    connect(ButtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtCancel, &QPushButton::clicked, this, &QDialog::reject);
}
