#include "Zeit.h"

#include "DateTimeReader.h"
#include "StampedTime.h"
#include "platform/DateTimeValue.h"
#include "ui/BitBtn.h"
#include "ui/CalendarGrid.h"
#include "ui/EventGuard.h"
#include "ui/Exceptions.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"
#include "texts/RegionalSettings.h"
#include "ui/TrackBar.h"
#include "ui/UpDown.h"

#include <QToolButton>
#include <optional>

zeit::ChosenTime ChosenDateTime;
TForm1* Form1 = nullptr;

namespace {

// The years a file stamp can hold.
constexpr int kFirstYear = 1980;
// Both bounds serve twice, as the range of TrackBar1 and as the test in chooseDateTime, so bar and
// test stay in step.
constexpr int kLastYear = 2099;

ui::Label* makeLabel(QWidget* parent, const QString& text, const QRect& bounds, int fontHeight)
{
    auto* label = new ui::Label(text, parent);
    label->setFont(ui::designFont(fontHeight));
    label->setBounds(bounds);
    return label;
}

ui::MaskEdit* makeTimeEdit(QWidget* parent, int left, const QString& name)
{
    auto* edit = new ui::MaskEdit(2, parent);
    edit->setGeometry(left, 192, 33, 32);
    edit->setFont(ui::designFont(19));
    edit->setAccessibleName(name);
    return edit;
}

// Pads with a leading zero: 7 gives "07". A longer number would keep all its digits.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : ui::ModalForm(parent)
{
    setWindowTitle(QStringLiteral("Zeiteinstellung"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFont(ui::designFont());
    setFixedSize(269, 262);
    move(194, 104);

    // Created in tab order; the labels take no focus.
    MaskEdit1 = makeTimeEdit(this, 72, QStringLiteral("Stunde"));
    MaskEdit2 = makeTimeEdit(this, 112, QStringLiteral("Minute"));
    MaskEdit3 = makeTimeEdit(this, 152, QStringLiteral("Sekunde"));
    Label1 = makeLabel(this, QStringLiteral("Zeit"), {8, 192, 65, 37}, 32);
    Label1->setFitWidth(64);  // up to the hours

    Calendar1 = new ui::CalendarGrid(this);
    Calendar1->setGeometry(0, 48, 201, 137);
    Calendar1->setAccessibleName(QStringLiteral("Kalender"));

    BitBtn1 = new ui::BitBtn(QStringLiteral("OK"), this);
    BitBtn1->setGeometry(176, 232, 89, 25);
    BitBtn1->setKind(ui::BitBtnKind::bkOK);
    BitBtn2 = new ui::BitBtn(QStringLiteral("Abbrechen"), this);
    BitBtn2->setGeometry(8, 232, 89, 25);
    BitBtn2->setKind(ui::BitBtnKind::bkCancel);

    TrackBar1 = new ui::TrackBar(Qt::Vertical, this);
    TrackBar1->setGeometry(216, 72, 45, 113);
    TrackBar1->setRange(kFirstYear, kLastYear);
    TrackBar1->setPosition(kFirstYear);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(10);
    TrackBar1->setTickInterval(10);
    TrackBar1->setTickPosition(QSlider::TicksRight);
    TrackBar1->setAccessibleName(QStringLiteral("Jahr"));

    Label2 = makeLabel(this, QStringLiteral("Label2"), {208, 48, 56, 24}, 19);
    Label3 = makeLabel(this, QStringLiteral("Label3"), {64, 24, 41, 16}, 13);
    Label4 = makeLabel(this, QStringLiteral("Monat:"), {8, 24, 40, 16}, 13);

    UpDown1 = new ui::UpDown(this);
    UpDown1->setGeometry(144, 16, 57, 25);
    UpDown1->setRange(1, 12);
    UpDown1->setPosition(1);
    UpDown1->setWrap(false);
    UpDown1->setAccessibleName(QStringLiteral("Monat"));
    UpDown1->prevButton()->setAccessibleName(QStringLiteral("vorheriger Monat"));
    UpDown1->nextButton()->setAccessibleName(QStringLiteral("nächster Monat"));

    setTabOrder(MaskEdit1, MaskEdit2);
    setTabOrder(MaskEdit2, MaskEdit3);
    setTabOrder(MaskEdit3, Calendar1);
    setTabOrder(Calendar1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, TrackBar1);
    setTabOrder(TrackBar1, UpDown1);

    addButton(BitBtn1, [this] { BitBtn1Click(BitBtn1); });
    addButton(BitBtn2, [this] { BitBtn2Click(BitBtn2); });
    ui::connectGuarded(TrackBar1, &ui::TrackBar::changed, this, [this] { TrackBar1Change(TrackBar1); });
    QObject::connect(UpDown1, &ui::UpDown::clicked, this,
                     [this](ui::UDBtnType button) { ui::guarded(UpDown1, [&] { UpDown1Click(UpDown1, button); }); });
    ui::connectGuarded(Calendar1, &ui::CalendarGrid::changed, this, [this] { Calendar1Change(Calendar1); });
    QObject::connect(Calendar1, &ui::CalendarGrid::dateTyped, this,
                     [this](const QDate& date) { ui::guarded(Calendar1, [&] { Calendar1Typed(Calendar1, date); }); });
}

// The range check keeps the index within 0 to 11: month 1 reads names[0], month 12 names[11].
QString TForm1::monthName(int month)
{
    static const char* const names[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

// Brings bar, arrows and labels in line with the date the calendar already holds and fills in the
// current time. ChosenDateTime is left alone: what the controls show counts as chosen only after
// OK.
void TForm1::FormCreate(QObject*)
{
    TrackBar1->setPosition(Calendar1->Year());
    UpDown1->setPosition(Calendar1->Month());
    Calendar1Change(this);
    Label2->setCaption(QString::number(Calendar1->Year()));
    // The moment the dialog is created, as two-digit hours, minutes and seconds.
    const QTime now = QTime::currentTime();
    // All three fields come from the single reading above; separate readings could straddle a
    // change of minute or hour.
    MaskEdit1->setMaskText(twoDigits(now.hour()));
    MaskEdit2->setMaskText(twoDigits(now.minute()));
    MaskEdit3->setMaskText(twoDigits(now.second()));
}

void TForm1::TrackBar1Change(QObject*)
{
    try {
        // The calendar can refuse a year, as when 29 February is selected and the bar moves to
        // 2023, which has no such day.
        Calendar1->setYear(TrackBar1->Position());
    } catch (const ui::EConvertError&) {
        // The bar goes back to the year that stands, so that bar, label and calendar agree and
        // the held click, key or drag that made the move brings no second report.
        TrackBar1->refuseMove(Calendar1->Year());
        // Passed on so that the guard around the handler still learns of the refusal; the label
        // below keeps the old year.
        throw;
    }
    Label2->setCaption(QString::number(Calendar1->Year()));
}

// The button is not needed, since the position already holds the new month.
void TForm1::UpDown1Click(QObject*, ui::UDBtnType)
{
    Calendar1->setMonth(UpDown1->Position());
}

// Also called directly by FormCreate and chooseDateTime, to refresh the month name without waiting
// for a signal. A month without a name leaves the old caption standing.
void TForm1::Calendar1Change(QObject*)
{
    const QString name = monthName(Calendar1->Month());
    if (!name.isEmpty())
        Label3->setCaption(name);
    // The calendar's own keys can change the month too (PageUp, PageDown): the arrows follow.
    UpDown1->setPosition(Calendar1->Month());
}

// Follows the default conventions of readDateTime (day first, dots, colons) and not the regional
// settings; the two must change together. A time field without a digit makes the later read throw.
QString TForm1::composedText() const
{
    return QString::number(Calendar1->Day()) + '.' + QString::number(Calendar1->Month()) + '.' +
           QString::number(Calendar1->Year()) + ' ' + MaskEdit1->Text() + ':' + MaskEdit2->Text() + ':' +
           MaskEdit3->Text();
}

void TForm1::BitBtn1Click(QObject*)
{
    // Read into a local first: if this throws, ChosenDateTime and the caption keep their earlier
    // state.
    const double value = zeit::readDateTime(composedText().toStdString());
    ChosenDateTime = value;
    // The caption shows the time as a file stamp holds it, while ChosenDateTime keeps the exact
    // second that was entered.
    setWindowTitle(zeit::stampedTimeText(ChosenDateTime));
}

bool TForm1::chooseDateTime(double value)
{
    const std::optional<platform::DateTimeFields> f = platform::dateTimeFieldsOf(value);
    if (!f || f->year < kFirstYear || f->year > kLastYear)
        return false;
    showDate(QDate(f->year, f->month, f->day));
    MaskEdit1->setMaskText(twoDigits(f->hour));
    MaskEdit2->setMaskText(twoDigits(f->minute));
    MaskEdit3->setMaskText(twoDigits(f->second));
    ChosenDateTime = platform::dateTimeValueOf({f->year, f->month, f->day, f->hour, f->minute, f->second, 0});
    setWindowTitle(zeit::stampedTimeText(ChosenDateTime));
    return true;
}

void TForm1::showDate(const QDate& date)
{
    // Through the 1st, which every month has, so no step passes a date that does not exist.
    Calendar1->setDay(1);
    Calendar1->setYear(date.year());
    Calendar1->setMonth(date.month());
    Calendar1->setDay(date.day());
    TrackBar1->setPosition(date.year());
    Label2->setCaption(QString::number(date.year()));
    Calendar1Change(this);
}

void TForm1::Calendar1Typed(QObject*, const QDate& date)
{
    if (!date.isValid() || date.year() < kFirstYear || date.year() > kLastYear)
        throw ui::EConvertError("Ungültiges Argument für Datumskodierung");
    showDate(date);
}

// Leaves ChosenDateTime untouched, so an earlier choice survives a cancel.
void TForm1::BitBtn2Click(QObject*)
{
    Close();
}
