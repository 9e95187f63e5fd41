// The start-up benchmark's baseline: an empty Qt window of the main window's size and place,
// shown the way Stempelix shows its own, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Leeres Fenster"));
    window.resize(634, 394);
    window.move(23, 33);
    window.show();
    return app.exec();
}
