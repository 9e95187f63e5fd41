#include "StatusLine.h"

#include "CutOffToolTip.h"
#include "Fonts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <algorithm>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

namespace ui {

namespace {

// To a screen reader the line is a status bar whose name is its whole text: a change of it is
// told as a change of the status bar's name, which screen readers read out.
QAccessibleInterface* accessibleStatusLineFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("ui::StatusLine") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    return nullptr;
}

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleStatusLineFactory);
        return true;
    }();
    (void)factoryInstalled;
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAccessibleDescription(QStringLiteral("Statuszeile"));
}

void StatusLine::setFullText(const QString& text)
{
    fullText_ = text;
    // A label reads its accessible name out; the name says what the line says, and changing it
    // tells a screen reader that the line changed.
    setAccessibleName(text);
    showElided();
}

bool StatusLine::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (text() != fullText_)
        QToolTip::showText(help->globalPos(), plainToolTipText(fullText_), this, rect());
    else
        QToolTip::hideText();
    return true;
}

void StatusLine::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showElided();
}

void StatusLine::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showElided();
}

void StatusLine::showElided()
{
    if (fitting_)
        return;
    fitting_ = true;
    // A text a little too long is drawn condensed first, as the buttons' captions are; only
    // what still does not fit ends in "…".
    const auto roomFor = [this](const QFontMetrics& m) {
        const int indentation = indent() >= 0 ? indent() : m.horizontalAdvance(QLatin1Char('x')) / 2;
        return contentsRect().width() - 2 * margin() - indentation;
    };
    condenseToFit(*this, roomFor(fontMetrics()), [this] { return fontMetrics().horizontalAdvance(fullText_); });
    fitting_ = false;
    // A framed label indents its text by half an "x" (its default indent), on the aligned side.
    const QFontMetrics metrics = fontMetrics();
    const int indentation = indent() >= 0 ? indent() : metrics.horizontalAdvance(QLatin1Char('x')) / 2;
    const int room = contentsRect().width() - 2 * margin() - indentation;
    QLabel::setText(metrics.elidedText(fullText_, Qt::ElideRight, std::max(room, 0)));
}

}  // namespace ui
