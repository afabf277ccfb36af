#pragma once

#include "platform/ui/Sheet.h"

/// Shows the version and the two links. Any key or click closes it.
class AboutTobrindel : public Sheet
{
    Q_OBJECT

public:
    explicit AboutTobrindel(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap TobrindelInfoBG;
};
