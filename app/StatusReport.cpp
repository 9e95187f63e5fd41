#include "StatusReport.h"

namespace app {

QString StatusReport::pollingNote()
{
    return QStringLiteral("Ordner wird alle 2 s neu gelesen");
}

QString StatusReport::text() const
{
    if (!outcome_.isEmpty())
        return outcome_;
    if (noteShown_)
        return pollingNote();
    return choice_;
}

void StatusReport::setChoice(const QString& choice)
{
    choice_ = choice;
    outcome_.clear();
    noteShown_ = false;
}

void StatusReport::setPolling(bool polling)
{
    noteShown_ = polling;
}

}  // namespace app
