#pragma once
// The program's three forms created as the program block creates them, for tests of the
// windows; the main window is shown.

#include "ui/Application.h"

#include <memory>

namespace testing_support {

// Creates the application object and HauptForm, Form1 and AboutBox in this order. Call after the
// test's drive table is installed; the forms go with the returned application.
std::unique_ptr<ui::Application> createProgramForms();

// Registers the program's resources (its PNG pictures), as the program block does.
void registerProgramPictures();

}  // namespace testing_support
