#include "TimeSpanDialog.h"

#include "ui/BitBtn.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>

namespace zeit {

namespace {

// The range starts at 0 because the direction is held by Sign alone; a field never carries a
// minus.
QSpinBox* makeField(QWidget* parent, int maximum, const QString& name)
{
    auto* field = new QSpinBox(parent);
    field->setRange(0, maximum);
    field->setAccessibleName(name);
    field->setAlignment(Qt::AlignRight);
    field->setMinimumWidth(80);
    return field;
}

int captionWidth(const QString& title)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(title) + 6 * metrics.height();
}

// Clamps in 64 bits before narrowing to int, so a huge count cannot wrap round: 5,000,000,000 days
// become 99,999.
int held(std::int64_t value, const QSpinBox* field)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, field->minimum(), field->maximum()));
}

}  // namespace

TimeSpanDialog::TimeSpanDialog(Purpose purpose, QWidget* parent) : ui::ModalForm(parent), purpose_(purpose)
{
    const bool sequence = purpose == Purpose::Sequence;
    setWindowTitle(sequence ? QStringLiteral("Zeitfolge") : QStringLiteral("Um Zeitspanne verschieben"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFont(ui::designFont());

    // Created in Tab order.
    Sign = new QComboBox(this);
    Sign->addItem(QStringLiteral("+ (später)"));
    Sign->addItem(QStringLiteral("− (früher)"));
    Sign->setAccessibleName(QStringLiteral("Vorzeichen"));
    Days = makeField(this, kMaximumDays, QStringLiteral("Tage"));
    Hours = makeField(this, 23, QStringLiteral("Stunden"));
    Minutes = makeField(this, 59, QStringLiteral("Minuten"));
    Seconds = makeField(this, 59, QStringLiteral("Sekunden"));
    CancelButton = new ui::BitBtn(QStringLiteral("Abbrechen"), this);
    CancelButton->setKind(ui::BitBtnKind::bkCancel);
    OkButton = new ui::BitBtn(QStringLiteral("OK"), this);
    OkButton->setKind(ui::BitBtnKind::bkOK);

    auto* intro = new QLabel(sequence ? QStringLiteral("Die erste ausgewählte Datei auf die gewählte Zeit, "
                                                       "jede weitere in Listenfolge einen Schritt später. Schritt:")
                                      : QStringLiteral("Jede ausgewählte Datei von ihrer eigenen Zeit aus verschieben um:"),
                             this);
    intro->setWordWrap(true);
    // Wide enough for the whole caption: window managers draw it in a bold face, between the
    // window's icon on one side and its buttons on the other.
    intro->setMinimumWidth(captionWidth(windowTitle()));
    auto* grid = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {
        {"&Vorzeichen:", Sign}, {"&Tage:", Days}, {"&Stunden:", Hours}, {"&Minuten:", Minutes}, {"S&ekunden:", Seconds}};
    int row = 0;
    for (const auto& [caption, field] : rows) {
        if (sequence && field == Sign)
            continue;
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (ui::BitBtn* button : {CancelButton, OkButton})
        button->setMinimumSize(89, 25);

    setTabOrder(Sign, Days);
    setTabOrder(Days, Hours);
    setTabOrder(Hours, Minutes);
    setTabOrder(Minutes, Seconds);
    setTabOrder(Seconds, OkButton);
    setTabOrder(OkButton, CancelButton);

    addButton(OkButton, nullptr);
    addButton(CancelButton, nullptr);
    if (sequence) {
        Sign->hide();
        Minutes->setValue(1);
    }
}

platform::TimeSpan TimeSpanDialog::span() const
{
    platform::TimeSpan span;
    span.negative = purpose_ == Purpose::Shift && Sign->currentIndex() == 1;
    span.days = Days->value();
    span.hours = Hours->value();
    span.minutes = Minutes->value();
    span.seconds = Seconds->value();
    return span;
}

// Each field is held on its own, with nothing carried over: 90 seconds become 59, not 1 minute 30.
void TimeSpanDialog::setSpan(const platform::TimeSpan& span)
{
    Sign->setCurrentIndex(span.negative ? 1 : 0);
    Days->setValue(held(span.days, Days));
    Hours->setValue(held(span.hours, Hours));
    Minutes->setValue(held(span.minutes, Minutes));
    Seconds->setValue(held(span.seconds, Seconds));
}

std::optional<platform::TimeSpan> TimeSpanDialog::ask()
{
    if (purpose_ == Purpose::Sequence)
        Days->setFocus();
    else
        Sign->setFocus();
    if (ShowModal() != ui::mrOk)
        return std::nullopt;
    return span();
}

}  // namespace zeit
