#pragma once
// The guard between Qt and our handlers: an exception never travels through Qt's frames; it
// ends in the application's exception event instead.

#include <QObject>
#include <exception>
#include <functional>
#include <utility>

namespace ui {

// The application's exception event: the object whose event was being handled, and the error.
using ExceptionEvent = std::function<void(QObject* sender, const std::exception& error)>;

// Installs the exception event; an empty one restores the default, which shows the error's text
// in the plain message box. Returns the event that was installed before.
ExceptionEvent setExceptionEvent(ExceptionEvent event);

// Hands an error to the exception event, after ending any mouse capture.
void handleException(QObject* sender, const std::exception& error);

// Runs a handler; whatever it throws goes to the exception event.
template <class Fn>
void guarded(QObject* sender, Fn&& fn) noexcept
{
    try {
        std::forward<Fn>(fn)();
    } catch (const std::exception& error) {
        handleException(sender, error);
    } catch (...) {
        handleException(sender, std::runtime_error("Unbekannter Fehler"));
    }
}

// connect() whose slot (taking no arguments) runs inside the guard.
template <class Sender, class Signal, class Fn>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context, Fn fn)
{
    return QObject::connect(sender, signal, context, [sender, fn = std::move(fn)]() { guarded(sender, fn); });
}

}  // namespace ui
