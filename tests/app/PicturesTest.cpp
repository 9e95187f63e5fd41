#include "FixtureVolumes.h"
#include "app/Pictures.h"
#include "ui/BitBtn.h"
#include "ui/Image.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

using testing_support::FixtureVolumes;

namespace {

struct DesignedPicture {
    const char* name;
    QSize size;
};

// The names are the resource file names without suffix and extension, and the sizes are those of
// the rendering at scale 1. A new picture is checked only once it has a row here.
const DesignedPicture kPictures[] = {
    {"logo", {300, 100}},      {"exit", {200, 109}},        {"glyph_zeit", {32, 16}}, {"glyph_uhr", {32, 16}},
    {"glyph_wecker", {32, 16}}, {"glyph_info", {16, 16}}, {"glyph_hilfe", {20, 20}},
};

}  // namespace

TEST(Pictures, TheRenderingIsTheCoarsestThatIsStillAtLeastAsFineAsTheScreen)
{
    struct Case {
        qreal ratio;
        int rendering;
    };
    // Between two renderings the finer one wins: at 1.25, rendering 1 would have to be enlarged,
    // so 2 is expected. Below 1 the answer stays 1, and above 3 it stays 3.
    for (const Case& k : {Case{0.5, 1}, Case{1.0, 1}, Case{1.25, 2}, Case{1.5, 2}, Case{2.0, 2}, Case{2.5, 3},
                          Case{3.0, 3}, Case{4.0, 3}})
        EXPECT_EQ(app::pictures::renderingFor(k.ratio), k.rendering) << k.ratio;
}

TEST(Pictures, EveryPictureHasItsFinerRenderingsAtExactMultiplesOfItsDesignedSize)
{
    app::pictures::registerResources();
    for (const DesignedPicture& p : kPictures) {
        for (int scale : {1, 2, 3}) {
            const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
            const QImage image(QStringLiteral(":/pictures/%1%2.png").arg(QLatin1String(p.name), suffix));
            // QImage::size() counts pixels, so logo must measure 600 x 200 at scale 2. A picture
            // that is absent loads as a null image of size 0 x 0 and fails here too.
            EXPECT_EQ(image.size(), p.size * scale) << p.name << " at " << scale;
        }
    }
}

TEST(Pictures, AFinerPictureKeepsItsDesignedSizeInAPictureControl)
{
    app::pictures::registerResources();
    QPixmap logo(QStringLiteral(":/pictures/logo@2x.png"));
    logo.setDevicePixelRatio(2);
    ui::Image image;
    image.setAutoSize(true);
    image.setPicture(logo);
    // 600 x 200 pixels at ratio 2 make 300 x 100; a control that took the raw pixel size would be
    // twice as large each way.
    EXPECT_EQ(image.size(), QSize(300, 100));
}

TEST(Pictures, AFinerGlyphKeepsItsDesignedSizeAndIsDrawnFromItsOwnPixels)
{
    app::pictures::registerResources();
    QPixmap glyph(QStringLiteral(":/pictures/glyph_zeit@2x.png"));  // 64 x 32: normal and disabled halves
    glyph.setDevicePixelRatio(2);
    ui::BitBtn button(QStringLiteral("Zeit"), nullptr);
    button.setGlyph(glyph, 2);
    // 64 pixels hold two halves of 32, and 32 pixels at ratio 2 make 16.
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    // On a screen of ratio 2 the button shows the finer left half pixel for pixel, not a scaled copy.
    const QImage shown = button.icon().pixmap(QSize(16, 16), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
    // copy() takes its rectangle in pixels, not in designed units. Both sides are converted to one
    // format so that the comparison depends on the pixels alone.
    const QImage left = glyph.copy(0, 0, 32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown.size(), QSize(32, 32));
    EXPECT_TRUE(shown == left);
}

// Under a dark theme the clock's dark rim would vanish into the button: a light outline in the
// caption's colour goes round it; under a light one the glyph stays exactly as drawn.
TEST(Pictures, TheClockGlyphStandsOutOnADarkButtonAndIsUntouchedOnALightOne)
{
    app::pictures::registerResources();
    const QPixmap glyph = app::pictures::glyph(app::pictures::Glyph::Clock);
    const auto shown = [&](const QColor& button, const QColor& text) {
        ui::BitBtn b(QStringLiteral("Zeit und Datum für Dateien ändern"), nullptr);
        QPalette palette = b.palette();
        palette.setColor(QPalette::Button, button);
        palette.setColor(QPalette::ButtonText, text);
        b.setPalette(palette);
        b.setGlyph(glyph, 2);
        return std::make_pair(b.iconSize(), b.icon().pixmap(b.iconSize(), 1.0).toImage().convertToFormat(QImage::Format_ARGB32));
    };
    const auto [lightSize, light] = shown(QColor(240, 240, 240), Qt::black);
    EXPECT_EQ(lightSize, QSize(16, 16));
    EXPECT_TRUE(light == glyph.copy(0, 0, 16, 16).toImage().convertToFormat(QImage::Format_ARGB32));

    const QColor darkButton(53, 53, 53);
    const auto [darkSize, dark] = shown(darkButton, QColor(238, 238, 236));
    EXPECT_EQ(darkSize, QSize(18, 18));
    // Every opaque pixel on the picture's outer edge is light enough to see on the dark button.
    int edge = 0;
    for (int y = 0; y < dark.height(); ++y)
        for (int x = 0; x < dark.width(); ++x) {
            const QColor c = dark.pixelColor(x, y);
            const bool outermost = c.alpha() > 128 && (x == 0 || y == 0 || x == dark.width() - 1 || y == dark.height() - 1 ||
                                                       dark.pixelColor(x - 1, y).alpha() < 32 || dark.pixelColor(x + 1, y).alpha() < 32 ||
                                                       dark.pixelColor(x, y - 1).alpha() < 32 || dark.pixelColor(x, y + 1).alpha() < 32);
            if (!outermost)
                continue;
            ++edge;
            EXPECT_GT(c.lightness() - darkButton.lightness(), 100) << x << "," << y;
        }
    EXPECT_GT(edge, 20);
}

// The theme name and search paths are static settings of QIcon, shared by the whole process. They
// are saved before each test and put back after it, or later tests would look up their icons in
// this fixture's theme.
class ProgramIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::pictures::registerResources();
        savedPaths = QIcon::themeSearchPaths();
        savedTheme = QIcon::themeName();
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(savedPaths);
        QIcon::setThemeName(savedTheme);
    }
    // An installation's share/icons with the hicolor theme's index and the program's icon at 32 px.
    static std::string installIcons(const std::string& prefix)
    {
        // Qt searches only the subdirectories listed under Directories, and each needs a section
        // of the same name giving its size. The path, the list entry and the section name must
        // therefore stay in step.
        FixtureVolumes::makeFile(prefix, "share/icons/hicolor/index.theme",
                                 "[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps\n\n"
                                 "[32x32/apps]\nSize=32\nContext=Applications\nType=Threshold\n");
        const std::string apps = FixtureVolumes::makeDir(prefix, "share/icons/hicolor/32x32/apps");
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and would not compile
        // in a function that returns a string.
        EXPECT_TRUE(icon.save(QString::fromStdString(apps + "/stempelix.png")));
        // A search path is the directory above the theme's own, so hicolor is left off.
        return prefix + "/share/icons";
    }

    // The fixture's theme icon is plain red.
    static bool showsTheThemeIcon(const QIcon& icon)
    {
        // One pixel in the middle is enough. An empty icon gives a null image, whose pixel colour
        // is invalid and so not red.
        return icon.pixmap(QSize(32, 32), 1.0).toImage().pixelColor(16, 16) == QColor(Qt::red);
    }

    FixtureVolumes volumes;
    QStringList savedPaths;
    QString savedTheme;
};

TEST_F(ProgramIconTest, TheThemeIconIsUsedWhenInstalledAndTheBuiltInOneOtherwise)
{
    QIcon::setThemeSearchPaths({QString::fromStdString(FixtureVolumes::makeDir(volumes.base(), "empty"))});
    EXPECT_FALSE(showsTheThemeIcon(app::pictures::programIcon()));
    // QIcon has no comparison, so the sizes on offer stand in for it.
    EXPECT_EQ(app::pictures::programIcon().availableSizes(), app::pictures::builtInProgramIcon().availableSizes());

    QIcon::setThemeSearchPaths({QString::fromStdString(installIcons(volumes.base() + "/usr"))});
    const QIcon themed = app::pictures::programIcon();
    EXPECT_TRUE(showsTheThemeIcon(themed));
    // Small enough for the window's icon property also where the screen scales by 2.
    for (const QSize& size : themed.availableSizes())
        EXPECT_LE(size.width(), 64);
}

TEST_F(ProgramIconTest, AnInstallationInAnyPrefixAddsItsOwnIconDirectory)
{
    QIcon::setThemeSearchPaths({});
    const QStringList before = QIcon::themeSearchPaths();  // Qt keeps its own resource path
    const std::string icons = installIcons(volumes.base() + "/opt/stempelix");
    // The argument is the directory of the executable; the icons are expected beside it, so
    // /opt/stempelix/bin leads to /opt/stempelix/share/icons.
    app::pictures::addInstalledIconPath(QString::fromStdString(volumes.base() + "/elsewhere/bin"));
    EXPECT_EQ(QIcon::themeSearchPaths(), before);  // no share/icons there: nothing added
    EXPECT_FALSE(showsTheThemeIcon(app::pictures::programIcon()));

    app::pictures::addInstalledIconPath(QString::fromStdString(volumes.base() + "/opt/stempelix/bin"));
    // The second call with the same directory must not add the path again; the next check expects
    // it exactly once, after the paths already there.
    app::pictures::addInstalledIconPath(QString::fromStdString(volumes.base() + "/opt/stempelix/bin"));
    EXPECT_EQ(QIcon::themeSearchPaths(), before + QStringList{QDir::cleanPath(QString::fromStdString(icons))});
    EXPECT_TRUE(showsTheThemeIcon(app::pictures::programIcon()));
}
