/*
 * Builds the bar once, with all lamps dark, and afterwards only changes colours and texts. Each
 * call of show() sets every lamp on or off, so no lamp keeps a state from earlier settings. The
 * constructor has to place the lamps through one helper, because a lamp is a box and a label that
 * light() must always colour together.
 */
#include "mainwindow/SettingsBar.h"

#include "mainwindow/LampColors.h"
#include "naming/Previews.h"

SettingsBar::SettingsBar(const Form &window)
{
    const Form bar = window.inside(window.box("BGAnzeige", {13, 157, 574, 18}, {PanelColor, PanelEdgeColor, 1, 8}));
    const auto lamp = [&](const char *boxName, QRect boxPlace, const char *labelName, QRect labelPlace,
                          const char *text) {
        const OptionLamp made = {bar.box(boxName, boxPlace, {}),
                                 bar.label(labelName, labelPlace, text, bold(9), Qt::AlignHCenter)};
        // A label is a little wider than its lamp, and its text must stay on the lamp.
        made.label->setFont(tightened(bold(9), text, boxPlace.width() - 4));
        made.light(false);
        return made;
    };

    // clang-format off
    m_fileHandling = lamp("BGFileHandling", {535, 159, 46, 14}, "FileHandlingFeld", {534, 158, 50, 16}, "Move file");
    m_newDate      = lamp("BGNewDate",      {484, 159, 48, 14}, "NewDateFeld",      {486, 158, 46, 16}, "New Date");
    m_autoQuit     = lamp("BGaq",           {432, 159, 49, 14}, "txtAQ",            {432, 158, 50, 16}, "Auto Quit");
    m_addToBatch   = lamp("BGaf",           {366, 159, 63, 14}, "txtAF",            {367, 158, 63, 16}, "Add to Batch");
    m_lastIndex    = lamp("BGLastIDX",      {312, 159, 51, 14}, "txtLastIDX",       {311, 158, 52, 16}, "Last Index");
    m_subFolder    = lamp("BGSubFolder",    {257, 159, 52, 14}, "SubFolderFeld",    {257, 158, 52, 16}, "Sub folder");
    PresetName = bar.label("PresetName", {20, 159, 235, 14}, "Preset File Name ...123456789012345678901234567890", bold(9));
    // clang-format on
    PresetName->setTextColor({102, 102, 102});
}

void SettingsBar::show(const RenameSettings &settings)
{
    // Settings with an unknown mode, or with a negative date row in a mode that uses dates, have
    // no preview. The text that was there before then stays.
    if (const auto pattern = patternPreview(settings))
        PresetName->setText(*pattern);

    m_subFolder.light(settings.SubFolderStatus);
    // The last index matters only to numbering, whose stored mode is "0". In other modes the lamp
    // stays dark even if the option is set.
    m_lastIndex.light(settings.NameNrLastStatus && settings.keepsLastIndex());
    m_addToBatch.light(settings.AddFilesStatus);
    m_autoQuit.light(settings.QuitAfterJob);
    m_newDate.light(settings.OFDateStatus);

    // Copying wins when both options are set, so the lamp never promises a move while the
    // originals stay.
    const bool moves = settings.UseMoveFile && !settings.UseCopyFile;
    m_fileHandling.light(settings.UseCopyFile || moves);
    m_fileHandling.label->setText(settings.UseCopyFile ? "Copy file" : moves ? "Move file" : "....... file");
    // This has to follow light(), which sets the label's colour too and would overwrite this one.
    // The next show() resets it in the same way.
    if (moves)
        m_fileHandling.label->setTextColor({255, 200, 20});
}

void SettingsBar::OptionLamp::light(bool lit) const
{
    box->setLook({lit ? PanelEdgeColor : PanelColor});
    label->setTextColor(lit ? QColor(220, 220, 220) : UnlitTextColor);
}
