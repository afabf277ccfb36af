#pragma once

#include "platform/ui/Sheet.h"

/// Asks whether the selected rows are to leave the list. It is accepted for "Ok".
class DeleteMessageZeile : public Sheet
{
    Q_OBJECT

public:
    explicit DeleteMessageZeile(QWidget *parent);
};
