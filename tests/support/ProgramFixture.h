#pragma once
// The program as a test of its windows meets it: a fixed zone (Europe/Berlin), a temporary
// drive C: (`volumes`, `c`), a recorder that takes and answers the program's messages, and the
// real forms, created by startIn() once the test has laid out its files. No time is chosen at
// the start, and none is left behind.
//
//   class MyTest : public testing_support::ProgramTest {
//       void SetUp() override { FixtureVolumes::makeFile(c, "Fotos/a.jpg"); startIn(c + "/Fotos"); }
//   };
//
// Waiting for what the window does: WaitFor.h.

#include "FixtureVolumes.h"
#include "ProgramForms.h"
#include "ScopedTimeZone.h"
#include "ui/Application.h"
#include "ui/MessageBox.h"

#include <functional>
#include <memory>
#include <string>
#include <gtest/gtest.h>

namespace testing_support {

class ProgramFixture {
public:
    ProgramFixture();
    // Lays out the drive with `layOut`, then starts the program in `start` (relative to C:).
    ProgramFixture(const std::function<void(const std::string& c)>& layOut, const std::string& start);
    ~ProgramFixture();
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // Puts the drive table into effect with `hostDirectory` as the current directory, as the
    // program finds it at start, and creates the forms; the main window is shown.
    void startIn(const std::string& hostDirectory);
    // Makes the main window the active one; returns whether it became so.
    bool activateMainWindow();

    ScopedTimeZone zone{"Europe/Berlin"};
    FixtureVolumes volumes;
    std::string c;  // the host path of drive C:
    std::unique_ptr<ui::Application> app;
    ui::MessageRecorder messages;
};

// The same as a gtest fixture: a test's fixture derives from it.
class ProgramTest : public ::testing::Test, public ProgramFixture {};

}  // namespace testing_support
