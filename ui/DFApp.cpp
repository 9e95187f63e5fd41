/*
 * Routes the application's errors to OnException, or to the previous handler while none is
 * assigned, and reinstates that handler on destruction.
 */
#include "DFApp.h"

#include <QApplication>

namespace ui {

TDFApp::TDFApp(QObject* owner) : QObject(owner)
{
    previous_ = setExceptionEvent([this](QObject* sender, const std::exception& error) {
        if (OnException)
            OnException(sender, error);
        else if (previous_)
            previous_(sender, error);
    });
}

TDFApp::~TDFApp()
{
    setExceptionEvent(std::move(previous_));
}

void TDFApp::setIcon(const QIcon& icon)
{
    icon_ = icon;
    // Without an application object, the icon is only remembered.
    if (QCoreApplication::instance())
        QApplication::setWindowIcon(icon);
}

}  // namespace ui
