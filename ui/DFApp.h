#pragma once
// The application-events component: from its creation it holds the application's exception
// event and hands every error that reaches it to its OnException handler.

#include "EventGuard.h"

#include <QIcon>
#include <QObject>

namespace ui {

class TDFApp : public QObject {
    Q_OBJECT
public:
    explicit TDFApp(QObject* owner);
    ~TDFApp() override;

    // The handler of the application's exception event; unassigned, errors show their text.
    ExceptionEvent OnException;
    // The application's icon, the same as the program's own.
    void setIcon(const QIcon& icon);
    const QIcon& Icon() const { return icon_; }

private:
    QIcon icon_;
    ExceptionEvent previous_;
};

}  // namespace ui
