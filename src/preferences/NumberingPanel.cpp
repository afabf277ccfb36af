#include "preferences/NumberingPanel.h"

#include "platform/Numbers.h"

NumberingPanel::NumberingPanel(const Form &page)
    : ModePanel(page, "IDXGroupBox", {25, 82, 550, 54}, LightLook, {RenameMode::Numbering})
{
    NummerFeld = panel.field("NummerFeld", {336, 89, 120, 18}, "Number of the first file", plain(10));
    IncrementFeld = panel.field("IncrementFeld", {336, 111, 120, 18}, "Increment", plain(10));
    panel.label("NrIncrementText", {131, 111, 150, 18}, "Increment (Step value):", bold(11));
    panel.label("NrFirstFileText", {132, 89, 150, 18}, "Number of the first File:", bold(11));
    panel.label("IndexText", {32, 100, 60, 18}, "Index:", bold(12));
    LastIndexBox = panel.checkBox("LastIndexBox", {466, 99, 100, 20}, " Use last index", plain(10));

    NummerFeld->acceptDigits(20);
    IncrementFeld->acceptDigits(20);
    connect(NummerFeld, &TextField::selChange, this, &NumberingPanel::NummerFeld_SelChange);
    connect(IncrementFeld, &TextField::selChange, this, &ModePanel::edited);
    connect(IncrementFeld, &TextField::lostFocus, this, [this] { repairZero(IncrementFeld); });
    connect(LastIndexBox, &CheckBox::action, this, &NumberingPanel::LastIndexBox_Action);
}

void NumberingPanel::load(const RenameSettings &settings)
{
    takeNumbers(settings);
    // The first number is shown before the step, whose repair it runs, so that a step of 0 shows as it is.
    LastIndexBox->setValue(settings.NameNrLastStatus);
    IncrementFeld->setValue(QString::number(settings.NameIncrement));
    keepStoredFormat();
}

void NumberingPanel::loadHidden(const RenameSettings &settings)
{
    takeNumbers(settings);
    // The box and the step stay as they are, but the field must show the number that a save would store, and that
    // the example reads.
    LastIndexBox_Action();
    keepStoredFormat();
}

void NumberingPanel::takeNumbers(const RenameSettings &settings)
{
    m_firstNumber = settings.NameNummer;
    m_lastIndex = settings.NameNrLast;
    m_storedFormat = settings.NameNummerFormat;
}

void NumberingPanel::keepStoredFormat()
{
    // The field may show a last index that has outgrown the stored width. Only typing sets a new one, or merely
    // opening and saving would change it.
    TempValueFormat = m_storedFormat;
}

void NumberingPanel::read(RenameSettings &settings) const
{
    settings.NameNrLastStatus = false; // The field shows the number to begin with in either case.
    settings.NameNummer = leadingInt64(NummerFeld->text());
    settings.NameNummerFormat = TempValueFormat;
    settings.NameIncrement = leadingInt64(IncrementFeld->text());
}

void NumberingPanel::store(RenameSettings &settings) const
{
    read(settings);
    settings.NameNrLastStatus = LastIndexBox->isChecked();
    settings.NameNrLast = m_lastIndex; // as loaded, unless ticking the box has taken the first number for it
    if (settings.NameNrLastStatus)
        settings.NameNummer = m_firstNumber;
    if (settings.NameIncrement == 0)
        settings.NameIncrement = 1;
}

void NumberingPanel::NummerFeld_SelChange()
{
    repairZero(IncrementFeld);
    FormatMe(NummerFeld->text());
    emit edited();
}

void NumberingPanel::LastIndexBox_Action()
{
    const bool goesOn = LastIndexBox->isChecked();
    if (goesOn && m_lastIndex == 0)
        m_lastIndex = m_firstNumber;
    NummerFeld->setEnabled(!goesOn);
    NummerFeld->setValue(formatNumber(goesOn ? m_lastIndex : m_firstNumber, m_storedFormat));
}

void NumberingPanel::FormatMe(const QString &firstNumber)
{
    if (!firstNumber.isEmpty())
        TempValueFormat.fill(u'0', firstNumber.size());
}
