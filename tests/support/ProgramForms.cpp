/*
 * Sets up the program's resources, help viewer and windows for tests, in a fixed order that ends
 * with showing the main window.
 */
#include "ProgramForms.h"

#include "app/HauptPrg.h"
#include "app/Help.h"
#include "app/InfoFenster.h"
#include "app/Pictures.h"
#include "zeit/Zeit.h"

namespace testing_support {

void registerProgramPictures()
{
    app::pictures::registerResources();
}

std::unique_ptr<ui::Application> createProgramForms()
{
    app::pictures::registerResources();
    // Static, so that the argument count and array outlive this call along with the returned
    // application.
    static int argc = 1;
    static char name[] = "Stempelix";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<ui::Application>(argc, argv);
    app::help::HelpViewer::install();
    app->createForm(HauptForm);
    app->createForm(Form1);
    app->createForm(AboutBox);
    HauptForm->show();
    return app;
}

}  // namespace testing_support
