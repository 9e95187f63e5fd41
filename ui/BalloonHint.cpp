/*
 * Watches the whole application's events and, once the pointer has rested on a widget with a hint,
 * shows that hint in a balloon-shaped window. The event filter remembers the widget and starts the
 * rest timer; when it fires, the text is measured, a place is chosen, and the window is moved,
 * masked and shown. A second timer, a pointer movement, a key or a click hides it. Layout, mask
 * and painting share the placement's two flags and so agree on the trail's corner.
 */
#include "BalloonHint.h"

#include "Fonts.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cstdlib>

namespace ui {

namespace {

constexpr int kMargin = 8;       // between the text and the balloon's outline
constexpr int kTrail = 22;       // room for the trail between pointer and balloon
constexpr int kRadius = 14;      // corner radius of the balloon

}  // namespace

QColor balloonTextColour(const QColor& fill, const QPalette& palette)
{
    // Contrast is the difference in grey value. Yellow has grey 215, so black text is 215 away and
    // white text only 40; a window colour of grey 32, 183 away, would then beat white. A tie keeps
    // the earlier candidate.
    const auto distance = [&](const QColor& c) { return std::abs(qGray(c.rgb()) - qGray(fill.rgb())); };
    QColor best = palette.color(QPalette::WindowText);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Text, QPalette::Base}) {
        const QColor c = palette.color(role);
        if (distance(c) > distance(best))
            best = c;
    }
    return best;
}

BalloonPlacement placeBalloon(const QPoint& pointer, const QSize& size, const QRect& screen, HintPosition preferred)
{
    BalloonPlacement p;
    p.right = preferred == HintPosition::hpAboveRight || preferred == HintPosition::hpBelowRight;
    p.above = preferred == HintPosition::hpAboveRight || preferred == HintPosition::hpAboveLeft;
    // Each axis turns over by itself and at most once. QRect's right() is the last column inside,
    // hence the + 1: on a screen 1920 wide, a balloon 200 wide at x 1800 would end at 2000, so it
    // goes left and starts at 1600.
    if (p.right && pointer.x() + size.width() > screen.right() + 1)
        p.right = false;
    else if (!p.right && pointer.x() - size.width() < screen.left())
        p.right = true;
    if (p.above && pointer.y() - size.height() < screen.top())
        p.above = false;
    else if (!p.above && pointer.y() + size.height() > screen.bottom() + 1)
        p.above = true;
    const int x = p.right ? pointer.x() : pointer.x() - size.width();
    const int y = p.above ? pointer.y() - size.height() : pointer.y();
    QRect window(QPoint(x, y), size);
    // Wholly on the screen, whatever the pointer's place.
    window.moveLeft(qBound(screen.left(), window.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    // The inner max keeps the upper bound from falling below the lower one when the balloon is
    // larger than the screen; it then starts at the screen's edge. The flags stay as chosen even
    // where this shifts the window.
    window.moveTop(qBound(screen.top(), window.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    p.window = window;
    return p;
}

BalloonWindow::BalloonWindow(const QColor& color, const QFont& font, int textWidth, int shadowDepth)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      color_(color), font_(font), textWidth_(textWidth), shadowDepth_(shadowDepth)
{
    // The balloon must take neither the activation nor the mouse: a Leave from the hinted widget
    // would hide the hint at once.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize BalloonWindow::sizeFor(const QString& text) const
{
    // The height of 10000 only leaves room for wrapping. A text measuring 100 by 30 with a shadow
    // of 10 gives a body of 123 by 46 and a window of 155 by 78.
    const QRect t = QFontMetrics(font_).boundingRect(QRect(0, 0, textWidth_, 10000), Qt::AlignHCenter | Qt::TextWordWrap, text);
    const QSize body(std::max(t.width(), 40) + 2 * kMargin + kRadius / 2, t.height() + 2 * kMargin);
    return {body.width() + shadowDepth_ + kTrail, body.height() + shadowDepth_ + kTrail};
}

QRect BalloonWindow::bodyRect() const
{
    // Reverses the sums of sizeFor, so the two must change together.
    const int w = width() - shadowDepth_ - kTrail, h = height() - shadowDepth_ - kTrail;
    const int x = placement_.right ? kTrail : 0;
    const int y = placement_.above ? 0 : kTrail;
    return {x, y, w, h};
}

QList<QRect> BalloonWindow::trailCircles() const
{
    // Three circles from the pointer's corner towards the balloon, each larger than the last.
    const QPoint corner(placement_.right ? 0 : width() - 1 - shadowDepth_, placement_.above ? height() - 1 - shadowDepth_ : 0);
    const QRect body = bodyRect();
    const QPoint target(placement_.right ? body.left() + kRadius : body.right() - kRadius,
                        placement_.above ? body.bottom() - kRadius / 2 : body.top() + kRadius / 2);
    QList<QRect> circles;
    const int sizes[] = {4, 6, 9};
    const double steps[] = {0.12, 0.42, 0.75};
    // In a window of 155 by 78 above and right of the pointer, the corner is (0, 67) and the
    // target (36, 38), so the centres fall at (4, 64), (15, 55) and (27, 45).
    for (int i = 0; i < 3; ++i) {
        const QPointF c = corner + (target - corner) * steps[i];
        circles << QRect(qRound(c.x()) - sizes[i] / 2, qRound(c.y()) - sizes[i] / 2, sizes[i], sizes[i]);
    }
    return circles;
}

QRegion BalloonWindow::shape() const
{
    QPainterPath path;
    path.addRoundedRect(bodyRect(), kRadius, kRadius);
    // One pixel more on each side keeps the mask from cutting into the circles' edges.
    for (const QRect& c : trailCircles())
        path.addEllipse(c.adjusted(-1, -1, 1, 1));
    QPainterPath shadow = path.translated(shadowDepth_, shadowDepth_);
    QPainterPath all = path.united(shadow);
    return QRegion(all.toFillPolygon().toPolygon()).united(QRegion(path.toFillPolygon().toPolygon()));
}

void BalloonWindow::showHint(const QString& text, const QPoint& pointer, const QRect& screen, HintPosition preferred)
{
    text_ = text;
    const QSize size = sizeFor(text);
    // shape() works from placement_ and the window's size, so both must be set before the mask.
    placement_ = placeBalloon(pointer, size, screen, preferred);
    setGeometry(placement_.window);
    setMask(shape());  // see-through outside the shape, also without a compositor
    show();
    // show() does nothing for a window already visible, so a new text needs its own repaint.
    update();
}

void BalloonWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect body = bodyRect();
    const QList<QRect> circles = trailCircles();
    // The shadow first, then the balloon and its trail over it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    p.drawRoundedRect(body.translated(shadowDepth_, shadowDepth_), kRadius, kRadius);
    for (const QRect& c : circles)
        p.drawEllipse(c.translated(shadowDepth_ / 3, shadowDepth_ / 3));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(color_);
    p.drawRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    for (const QRect& c : circles)
        p.drawEllipse(QRectF(c).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setFont(font_);
    p.setPen(balloonTextColour(color_, palette()));
    p.drawText(body.adjusted(kMargin, kMargin, -kMargin, -kMargin), Qt::AlignCenter | Qt::TextWordWrap, text_);
}

TDFHint::TDFHint(QObject* owner) : QObject(owner), Font(designFont()) {}

TDFHint::~TDFHint()
{
    setActive(false);
}

void TDFHint::setActive(bool on)
{
    // Without an application object nothing changes, not even active_, so the destructor can also
    // run after the application has gone.
    if (on == active_ || !QCoreApplication::instance())
        return;
    active_ = on;
    if (on)
        qApp->installEventFilter(this);
    else {
        qApp->removeEventFilter(this);
        hideHint();
    }
}

QString TDFHint::hintOf(QWidget* widget)
{
    // Climbs from the widget to its window and takes the nearest hint; the window's own still
    // counts, but nothing beyond it. A null widget gives an empty text.
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (!w->toolTip().isEmpty())
            return w->toolTip();
    return {};
}

BalloonWindow* TDFHint::balloon() const
{
    return window_ && window_->isVisible() ? window_.get() : nullptr;
}

bool TDFHint::isHintShown() const
{
    return balloon() != nullptr;
}

void TDFHint::showHintFor(QWidget* widget, const QPoint& globalPointer)
{
    const QString text = hintOf(widget);
    if (text.isEmpty())
        return;
    // Built on first use and then kept: colour, font, width and shadow depth are read only here,
    // position and timeout for each hint.
    if (!window_)
        window_ = std::make_unique<BalloonWindow>(Color, Font, DefaultWidth, ShadowDepth);
    const QScreen* screen = QGuiApplication::screenAt(globalPointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    window_->showHint(text, globalPointer, screen ? screen->geometry() : QRect(0, 0, 1024, 768), Position);
    hideTimer_.start(HideTimeout, this);
}

void TDFHint::hideHint()
{
    hideTimer_.stop();
    if (window_)
        window_->hide();
}

void TDFHint::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == restTimer_.timerId()) {
        // A QBasicTimer repeats until stopped, so without this the hint would return after every
        // pause. hinted_ turns null if its widget is destroyed meanwhile.
        restTimer_.stop();
        if (hinted_ && hinted_->underMouse())
            showHintFor(hinted_, QCursor::pos());
    } else if (event->timerId() == hideTimer_.timerId()) {
        hideHint();
    }
}

bool TDFHint::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        // The balloon replaces the standard hint window for the hints it shows; a control that
        // answers tool tips itself (the file list, the tree's cut captions) keeps its own.
        if (auto* w = qobject_cast<QWidget*>(watched); w && !hintOf(w).isEmpty())
            return true;
        break;
    case QEvent::Enter:
        if (auto* w = qobject_cast<QWidget*>(watched); w && !w->toolTip().isEmpty()) {
            // Without tracking, moves arrive only while a button is held, and the pointer would
            // seem to rest.
            w->setMouseTracking(true);
            hinted_ = w;
            lastPointer_ = QCursor::pos();
            restTimer_.start(HintPause, this);
        }
        break;
    case QEvent::Leave:
        if (watched == hinted_) {
            restTimer_.stop();
            hideHint();
        }
        break;
    case QEvent::MouseMove:
        if (watched == hinted_) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // A move event at an unchanged position must not hide the balloon. With a pause of 800
            // ms, a real move after 700 ms restarts the count, so the hint comes 1500 ms after
            // entering at the earliest.
            if (pos != lastPointer_) {
                lastPointer_ = pos;
                hideHint();
                restTimer_.start(HintPause, this);  // the pointer must rest again
            }
        }
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ApplicationActivate:
    case QEvent::ApplicationDeactivate:
    case QEvent::Shortcut:
        // With both timers stopped, no hint comes until the pointer enters or moves again.
        restTimer_.stop();
        hideHint();
        break;
    default:
        break;
    }
    return false;
}

}  // namespace ui
