// A second start's names reach the running window: gathered over 300 ms into one selection,
// moving the list to their folder, and held back while a dialog or a command runs.
#include "FixtureVolumes.h"
#include "ProgramFixture.h"
#include "WaitFor.h"
#include "app/HauptPrg.h"
#include "app/SecondStart.h"
#include "lists/FileListBox.h"
#include "platform/InstanceChannel.h"

#include <QDialog>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using testing_support::FixtureVolumes;

namespace {

std::vector<std::string> selectedNames()
{
    std::vector<std::string> names;
    for (int i : HauptForm->file1->selectedItemIndexes())
        names.push_back(HauptForm->file1->name(i));
    return names;
}

class SecondStartTest : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        fotos = FixtureVolumes::makeDir(c, "Fotos");
        for (const char* n : {"a.txt", "b.txt", "c.txt"})
            FixtureVolumes::makeFile(fotos, n);
        andere = FixtureVolumes::makeDir(c, "Andere");
        FixtureVolumes::makeFile(andere, "x.txt");
        startIn(c);
        name = "org.stempelix.test.window." +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        auto channel = std::make_unique<platform::InstanceChannel>();
        ASSERT_EQ(channel->listen(name), 0);
        names = new app::NamesFromLaterStarts(*HauptForm, std::move(channel));
    }

    // Later starts, one after another, each with its names, as the verb starts them.
    void startWith(std::vector<std::vector<std::string>> starts)
    {
        // Detached, holding copies only: a send ends once the window answers or is gone.
        std::thread([name = name, starts = std::move(starts)] {
            for (const auto& names : starts)
                EXPECT_EQ(platform::InstanceChannel::send(name, app::messageOfNames(names)), 0);
        }).detach();
    }

    std::string fotos, andere, name;
    app::NamesFromLaterStarts* names = nullptr;  // owned by the main window
};

TEST_F(SecondStartTest, FilesOfStartsCloseTogetherAreSelectedTogetherInTheirFolder)
{
    startWith({{FixtureVolumes::join(fotos, "a.txt")}, {FixtureVolumes::join(fotos, "c.txt")}});
    ASSERT_TRUE(QTest::qWaitFor([] { return selectedNames() == std::vector<std::string>{"a.txt", "c.txt"}; }, 20000))
        << HauptForm->file1->directory();
    EXPECT_EQ(HauptForm->file1->hostDirectory().bytes(), fotos);
    EXPECT_TRUE(messages.texts().empty());

    // Files of another folder move the list there.
    startWith({{FixtureVolumes::join(andere, "x.txt")}});
    ASSERT_TRUE(QTest::qWaitFor([] { return selectedNames() == std::vector<std::string>{"x.txt"}; }, 20000));
    EXPECT_EQ(HauptForm->file1->hostDirectory().bytes(), andere);
}

TEST_F(SecondStartTest, WhileADialogIsOpenTheNamesWaitForItToClose)
{
    QDialog dialog(HauptForm);
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == &dialog; }, 5000));
    startWith({{FixtureVolumes::join(fotos, "b.txt")}});
    // The names came and their gathering time passed: their delivery waits, asking again soon.
    testing_support::waitFor([this] { return testing_support::childTimer(*names, app::NamesFromLaterStarts::kBusyRetryMs) != nullptr; });
    EXPECT_TRUE(selectedNames().empty());
    EXPECT_NE(HauptForm->file1->hostDirectory().bytes(), fotos);
    dialog.close();
    ASSERT_TRUE(QTest::qWaitFor([] { return selectedNames() == std::vector<std::string>{"b.txt"}; }, 20000));
}

TEST(SecondStartMessage, NamesTravelAbsoluteAndAForeignOrCutMessageGivesNone)
{
    const std::vector<std::string> names{"relativ.txt", FixtureVolumes::hostCurrentDirectory()};
    const std::vector<std::string> back = app::namesOfMessage(app::messageOfNames(names));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(std::filesystem::path(back[0]).is_absolute()) << back[0];
    EXPECT_EQ(std::filesystem::path(back[0]).filename(), "relativ.txt");
    EXPECT_EQ(back[1], names[1]);
    std::string cut = app::messageOfNames(names);
    cut.pop_back();
    EXPECT_TRUE(app::namesOfMessage(cut).empty());
    EXPECT_TRUE(app::namesOfMessage(std::string("Fremd\0a.txt\0", 12)).empty());
}

}  // namespace
