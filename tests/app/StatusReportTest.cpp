// What the status line says by precedence: the last command's outcome, then the note that the
// listed folder is read on a timer, then the chosen time or the start hint.
#include "app/StatusReport.h"

#include <functional>
#include <gtest/gtest.h>

using app::StatusReport;

TEST(StatusReport, TheOutcomeOutranksTheNoteWhichOutranksTheChoiceAndAChoiceClearsBoth)
{
    const QString hint = QStringLiteral("Noch keine Zeit gewählt");
    const QString note = StatusReport::pollingNote();
    const QString done = QStringLiteral("3 Dateien geändert – Strg+Z nimmt zurück");
    const QString chosen = QStringLiteral("Zeit: 17.05.2024 14:07:58");
    struct Step {
        const char* what;
        std::function<void(StatusReport&)> act;
        QString shown;
    };
    const Step steps[] = {
        {"at start", [](StatusReport&) {}, hint},
        {"the folder is read on a timer", [](StatusReport& r) { r.setPolling(true); }, note},
        {"a command ran", [&](StatusReport& r) { r.setOutcome(done); }, done},
        {"the note raised again under the outcome", [](StatusReport& r) { r.setPolling(true); }, done},
        {"a time chosen", [&](StatusReport& r) { r.setChoice(chosen); }, chosen},
        {"another polled folder", [](StatusReport& r) { r.setPolling(true); }, note},
        {"notices come again", [](StatusReport& r) { r.setPolling(false); }, chosen},
    };
    StatusReport report(hint);
    for (const Step& s : steps) {
        s.act(report);
        EXPECT_EQ(report.text(), s.shown) << s.what;
    }
}
