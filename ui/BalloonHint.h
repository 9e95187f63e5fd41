#pragma once
// The balloon hint: while active, the application's hints appear in a rounded balloon with a
// shadow and a trail of three circles from the pointer, instead of the standard hint window.

#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace ui {

enum class HintPosition { hpAboveRight, hpAboveLeft, hpBelowRight, hpBelowLeft };

// Where a balloon of a given size goes: its window's rectangle, and the corner of that window
// at which the trail starts (the pointer's side).
struct BalloonPlacement {
    QRect window;
    bool above = true;  // the balloon lies above the pointer, the trail at its bottom
    bool right = true;  // the balloon lies right of the pointer, the trail at its left
};

// Above and right of the pointer by preference (or as `preferred` says); on the left where the
// screen's right edge would cut it, below where the top edge would; always wholly on the screen.
BalloonPlacement placeBalloon(const QPoint& pointer, const QSize& size, const QRect& screen,
                              HintPosition preferred = HintPosition::hpAboveRight);

// The palette's colour that reads best on the balloon's own colour: its window text on a light
// balloon under a light theme, its window colour where a dark theme's text would vanish on it.
QColor balloonTextColour(const QColor& fill, const QPalette& palette);

// The window that draws one balloon.
class BalloonWindow : public QWidget {
    Q_OBJECT
public:
    BalloonWindow(const QColor& color, const QFont& font, int textWidth, int shadowDepth);
    // Lays the text out, places the balloon by the pointer and shows it.
    void showHint(const QString& text, const QPoint& pointer, const QRect& screen, HintPosition preferred);
    const BalloonPlacement& placement() const { return placement_; }
    QString text() const { return text_; }
    // The window's size for a text: body, shadow and trail.
    QSize sizeFor(const QString& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect bodyRect() const;
    QRegion shape() const;
    QList<QRect> trailCircles() const;

    QColor color_;
    QFont font_;
    int textWidth_;
    int shadowDepth_;
    QString text_;
    QSize textSize_;
    BalloonPlacement placement_;
};

class TDFHint : public QObject {
    Q_OBJECT
public:
    explicit TDFHint(QObject* owner);
    ~TDFHint() override;

    void setActive(bool on);
    bool Active() const { return active_; }
    QColor Color = QColor(255, 255, 0);
    int DefaultWidth = 150;
    QFont Font;
    int HintPause = 800;
    int HideTimeout = 2500;
    HintPosition Position = HintPosition::hpAboveRight;
    int ShadowDepth = 10;

    // Shows the hint of a widget at a pointer position now (the rest timer calls this).
    void showHintFor(QWidget* widget, const QPoint& globalPointer);
    void hideHint();
    // The balloon while one is shown, else nullptr.
    BalloonWindow* balloon() const;
    bool isHintShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    static QString hintOf(QWidget* widget);

    bool active_ = false;
    QBasicTimer restTimer_;
    QBasicTimer hideTimer_;
    QPointer<QWidget> hinted_;
    QPoint lastPointer_;
    std::unique_ptr<BalloonWindow> window_;
};

}  // namespace ui
