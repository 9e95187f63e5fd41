// The start-up benchmark's baselines, shown the way Stempelix shows its own main window, at its
// size and place:
//  - no arguments: an empty Qt window and nothing else;
//  - --same-widgets: a window with the same kinds of widgets at the program's places and sizes:
//    a tree view over the root's entries, a list of the start folder's names, five push buttons
//    with the program's glyphs, two labels with its pictures and a status label.
#include "app/Pictures.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTreeView>
#include <QWidget>
#include <cstring>

namespace {

void addSameWidgets(QWidget& window)
{
    namespace pictures = app::pictures;
    pictures::registerResources();
    auto* exit = new QLabel(&window);
    exit->setPixmap(pictures::exitPicture());
    exit->move(376, 96);
    exit->adjustSize();
    auto* logo = new QLabel(&window);
    logo->setPixmap(pictures::logo());
    logo->move(328, 0);
    logo->adjustSize();

    auto* tree = new QTreeView(&window);
    tree->setGeometry(0, 0, 153, 394);
    tree->setHeaderHidden(true);
    auto* treeModel = new QStandardItemModel(tree);
    for (const QString& name : QDir(QStringLiteral("/")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        treeModel->appendRow(new QStandardItem(name));
    tree->setModel(treeModel);

    auto* list = new QListView(&window);
    list->setGeometry(153, 0, 177, 394);
    list->setUniformItemSizes(true);
    list->setModel(new QStringListModel(QDir::current().entryList(QDir::Files, QDir::Name), list));

    const struct {
        const char* caption;
        QRect bounds;
        pictures::Glyph glyph;
        int glyphs;  // pictures side by side in the glyph; the first is shown
    } buttons[] = {
        {"Zeit und Datum für Dateien ändern", {376, 216, 201, 33}, pictures::Glyph::Clock, 2},
        {"Ausgewählte Datei ändern", {376, 256, 201, 33}, pictures::Glyph::Wristwatch, 2},
        {"Alle Dateien ändern", {376, 296, 201, 33}, pictures::Glyph::AlarmClock, 2},
        {"Info", {376, 336, 97, 33}, pictures::Glyph::Info, 1},
        {"Hilfe", {480, 336, 97, 33}, pictures::Glyph::Help, 1},
    };
    for (const auto& b : buttons) {
        const QPixmap glyph = pictures::glyph(b.glyph);
        const QPixmap first = glyph.copy(0, 0, glyph.width() / b.glyphs, glyph.height());
        auto* button = new QPushButton(QIcon(first), QString::fromUtf8(b.caption), &window);
        button->setGeometry(b.bounds);
    }
    auto* status = new QLabel(QStringLiteral("Noch keine Zeit gewählt"), &window);
    status->setGeometry(332, 373, 300, 18);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Leeres Fenster"));
    window.resize(634, 394);
    window.move(23, 33);
    if (argc > 1 && std::strcmp(argv[1], "--same-widgets") == 0)
        addSameWidgets(window);
    window.show();
    return app.exec();
}
