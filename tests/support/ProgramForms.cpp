#include "ProgramForms.h"

#include "app/HauptPrg.h"
#include "app/Help.h"
#include "app/InfoFenster.h"
#include "zeit/Zeit.h"

static void initPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace testing_support {

void registerProgramPictures()
{
    initPictures();
}

std::unique_ptr<ui::Application> createProgramForms()
{
    initPictures();
    static int argc = 1;
    static char name[] = "Stempelix";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<ui::Application>(argc, argv);
    help::HelpViewer::install();
    app->createForm(HauptForm);
    app->createForm(Form1);
    app->createForm(AboutBox);
    HauptForm->show();
    return app;
}

}  // namespace testing_support
