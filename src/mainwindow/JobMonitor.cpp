/*
 * Builds the panel with one line of text and three lamps, and changes them as the work goes on.
 * The lamps come from the table PhaseLamps, and m_lamps pairs each phase with its box so that
 * light can find it. At most one lamp is lit, since every call of light sets them all.
 */
#include "mainwindow/JobMonitor.h"

#include "mainwindow/LampColors.h"

namespace {

struct PhaseLamp
{
    JobPhase phase;
    const char *boxName;
    QRect place;
    const char *labelName;
    const char *text;
};

constexpr PhaseLamp PhaseLamps[] = {
    {JobPhase::Reading, "BGRead", {219, 179, 42, 12}, "ReadDisplay", "Reading"},
    {JobPhase::Renaming, "BGRename", {276, 179, 46, 12}, "RenameDisplay", "Renaming"},
    {JobPhase::Saving, "BGWrite", {339, 179, 42, 12}, "WriteDisplay", "Saving"},
};

constexpr QColor LitColor(220, 80, 0);

} // namespace

JobMonitor::JobMonitor(const Form &window)
{
    const Form panel = window.inside(
        window.box("Rectangle1", {210, 177, 180, 36}, {PanelColor, PanelEdgeColor, 2, 0, {246, 247, 241}}));
    JobMonitorFeld = panel.label("JobMonitorFeld", {220, 190, 160, 20}, "Drop items here.", bold(12), Qt::AlignHCenter);
    JobMonitorFeld->setTextColor({80, 80, 80});

    for (const PhaseLamp &lamp : PhaseLamps) {
        Box *box = panel.box(lamp.boxName, lamp.place, {PanelColor});
        // The label is one unit narrower than its lamp on either side: a lamp 42 wide at 219 has a
        // label 40 wide at 220.
        panel.inside(box)
            .label(lamp.labelName, lamp.place.adjusted(1, 0, -1, 0), lamp.text, bold(9), Qt::AlignHCenter)
            ->setTextColor(UnlitTextColor);
        m_lamps.append({lamp.phase, box});
    }
}

void JobMonitor::setText(const QString &text)
{
    JobMonitorFeld->setText(text);
}

void JobMonitor::announce(const QString &text)
{
    setText(text);
    // repaint draws before it returns, whereas an ordinary update waits for the event loop.
    JobMonitorFeld->repaint();
}

void JobMonitor::showCount(int count, const char *noun)
{
    setText(QString("%1 %2%3  loaded . . .").arg(count).arg(noun, count == 1 ? "" : "s"));
}

void JobMonitor::showProgress(int row, int rowCount, JobPhase phase)
{
    setText(QString("File %1 of %2").arg(row + 1).arg(rowCount));
    light(phase);
}

void JobMonitor::showReady()
{
    setText("R e a d y");
    // No lamp belongs to Idle, so all of them go dark.
    light(JobPhase::Idle);
}

void JobMonitor::light(JobPhase phase)
{
    for (const auto &[lampPhase, box] : std::as_const(m_lamps))
        box->setLook({lampPhase == phase ? LitColor : PanelColor});
}
