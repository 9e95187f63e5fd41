#include "ProgramFixture.h"

#include "app/HauptPrg.h"
#include "zeit/Zeit.h"

#include <QTest>

namespace testing_support {

ProgramFixture::ProgramFixture() : c(volumes.addDrive('C'))
{
    ChosenDateTime = 0;
}

ProgramFixture::ProgramFixture(const std::function<void(const std::string& c)>& layOut, const std::string& start)
    : ProgramFixture()
{
    layOut(c);
    startIn(FixtureVolumes::join(c, start));
}

ProgramFixture::~ProgramFixture()
{
    ChosenDateTime = 0;
}

void ProgramFixture::startIn(const std::string& hostDirectory)
{
    volumes.install(hostDirectory);
    app = createProgramForms();
}

bool ProgramFixture::activateMainWindow()
{
    HauptForm->activateWindow();
    return QTest::qWaitForWindowActive(HauptForm);
}

}  // namespace testing_support
