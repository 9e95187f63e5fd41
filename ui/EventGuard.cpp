/*
 * Sends errors caught around handlers to one replaceable, process-wide event.
 */
#include "EventGuard.h"

#include "MessageBox.h"

#include <QWidget>

namespace ui {

namespace {

void defaultExceptionEvent(QObject*, const std::exception& error)
{
    showMessage(QString::fromUtf8(error.what()));
}

ExceptionEvent& currentEvent()
{
    static ExceptionEvent event = defaultExceptionEvent;
    return event;
}

}  // namespace

ExceptionEvent setExceptionEvent(ExceptionEvent event)
{
    ExceptionEvent previous = std::move(currentEvent());
    // The stored event is never left empty, so handleException can call it unchecked.
    currentEvent() = event ? std::move(event) : ExceptionEvent(defaultExceptionEvent);
    return previous;
}

void handleException(QObject* sender, const std::exception& error)
{
    // A grab left by the failed handler would keep the mouse from the message box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    try {
        currentEvent()(sender, error);
    } catch (...) {
        // An error inside the error report has nowhere left to go.
    }
}

}  // namespace ui
