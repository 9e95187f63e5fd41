#include "ui/ToolTipStyle.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QWidget* shownTipLabel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    return nullptr;
}

// How far a colour lies from the line between two others: antialiased text on the ground
// mixes only these two.
int distanceFromMix(QColor c, QColor a, QColor b)
{
    int best = 1000;
    for (int step = 0; step <= 32; ++step) {
        const auto mix = [&](int x, int y) { return x + (y - x) * step / 32; };
        const int d = std::abs(c.red() - mix(a.red(), b.red())) + std::abs(c.green() - mix(a.green(), b.green())) +
                      std::abs(c.blue() - mix(a.blue(), b.blue()));
        best = std::min(best, d);
    }
    return best;
}

}  // namespace

// Every style the program can run under, the platform's own first: the tip shows the palette's
// ToolTipBase as its ground and ToolTipText as its text, and no colour of a theme.
TEST(ToolTipStyle, TipsShowThePalettesToolTipColoursOverEveryStyle)
{
    const QString before = QApplication::style()->name();
    const QPalette tipsBefore = QToolTip::palette();
    const QFont fontBefore = QToolTip::font();
    const QColor base(0x20, 0x40, 0x80);
    const QColor text(0xf0, 0xe0, 0x10);
    QPalette tips = tipsBefore;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        tips.setColor(group, QPalette::ToolTipBase, base);
        tips.setColor(group, QPalette::ToolTipText, text);
    }
    QToolTip::setPalette(tips);
    QFont big = fontBefore;
    big.setPixelSize(40);
    big.setBold(true);
    QToolTip::setFont(big);

    QStringList styles{before};
    for (const QString& key : QStyleFactory::keys())
        if (key.compare(before, Qt::CaseInsensitive) != 0)
            styles << key;
    for (const QString& name : styles) {
        QApplication::setStyle(new ui::ToolTipStyle(name));
        QToolTip::showText(QPoint(100, 100), QStringLiteral("MMWW"));
        QWidget* tip = shownTipLabel();
        ASSERT_NE(tip, nullptr) << name.toStdString();
        const QImage shot = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull()) << name.toStdString();

        int ground = 0, letters = 0, foreign = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                ground += c == base;
                letters += c == text;
                foreign += distanceFromMix(c, base, text) > 24;
            }
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, 2), base) << name.toStdString();
        EXPECT_GT(ground, shot.width() * shot.height() / 3) << name.toStdString();
        EXPECT_GT(letters, 0) << name.toStdString();
        EXPECT_EQ(foreign, 0) << name.toStdString();

        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return shownTipLabel() == nullptr; });
    }

    QApplication::setStyle(QStyleFactory::create(before));
    QToolTip::setPalette(tipsBefore);
    QToolTip::setFont(fontBefore);
}
