// The stamping loop on its own: answers to refused files, the record and its undo, the files a
// walk read below the listed directory.
#include "FixtureVolumes.h"
#include "ListedInNameOrder.h"
#include "StampTestSupport.h"
#include "platform/Errors.h"
#include "stamping/StampCommand.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using stamping::Answer;
using stamping::CommandFile;
using stamping::CommandHooks;
using stamping::ListedFileTimes;
using stamping::RefusedFile;
using stamping::StampCommand;
using stamping::StampOutcome;
using stamping::StampUndo;
using testing_support::FileSnapshot;
using testing_support::FixtureVolumes;
using testing_support::kOldAccessNs;
using testing_support::makeOldFile;
using testing_support::setFileTimes;
using testing_support::snapshotTree;

namespace {

constexpr std::int64_t kNs = 1'000'000'000;
constexpr std::int64_t kStamped = 1'700'000'000;  // seconds

ListedFileTimes stampedAt(const CommandFile&)
{
    return {platform::StampTimes{{kStamped, 0}, {}, {}}, false};
}

}  // namespace

class StampCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = volumes.addDrive('C');
        // Ten files, each with a time of its own; two of them read-only, refused by our rule.
        for (int i = 0; i < 10; ++i) {
            const std::string name = "f" + std::to_string(i);
            makeOldFile(dir, name, name, i == 3 || i == 6 ? 0444 : 0644);
            setFileTimes(dir + "/" + name, kOldAccessNs, (1'000'000'000 + i * 1000) * kNs + i);
        }
        ASSERT_EQ(handle.open(dir), 0);
        list();
    }
    // The files as the list shows them, in name order.
    void list() { testing_support::listInNameOrder(handle, files); }
    std::int64_t modified(const std::string& name) const { return FileSnapshot::of(dir + "/" + name).modificationNs; }

    FixtureVolumes volumes;
    std::string dir;
    platform::DirectoryHandle handle;
    std::unique_ptr<stamping::NamedFiles> files;
};

TEST_F(StampCommandTest, EachAnswerToARefusedFileKeepsItsMeaning)
{
    struct Case {
        const char* what;
        std::vector<Answer> answers;  // given in turn
        std::vector<std::string> asked;
        std::size_t changed, notChanged, notTried;
        bool skippedAll;
        std::vector<std::string> untouched;  // besides the refused ones
    };
    const Case cases[] = {
        {"OK goes on", {Answer::Ok, Answer::Ok}, {"f3", "f6"}, 8, 2, 0, false, {}},
        {"Alle überspringen asks no more", {Answer::SkipAll}, {"f3"}, 8, 2, 0, true, {}},
        {"Abbrechen stamps none of the rest", {Answer::Cancel}, {"f3"}, 3, 1, 6, false,
         {"f4", "f5", "f7", "f8", "f9"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto before = snapshotTree(dir);
        std::vector<std::string> asked;
        std::size_t given = 0;
        CommandHooks hooks;
        hooks.ask = [&](const RefusedFile& file) {
            asked.push_back(file.shownName);
            EXPECT_EQ(file.error, platform::error::AccessDenied);
            EXPECT_FALSE(file.noValidTime);
            return given < k.answers.size() ? k.answers[given++] : Answer::Ok;
        };
        StampUndo record;
        const StampOutcome outcome = StampCommand(*files, stampedAt).run(record, hooks);

        EXPECT_EQ(asked, k.asked);
        EXPECT_EQ(outcome.changed, k.changed);
        EXPECT_EQ(outcome.notChanged, k.notChanged);
        EXPECT_EQ(outcome.notTried, k.notTried);
        EXPECT_EQ(outcome.skippedAll, k.skippedAll);
        EXPECT_EQ(record.size(), k.changed);
        for (const std::string& n : k.untouched)
            EXPECT_EQ(FileSnapshot::of(dir + "/" + n), before.at(n)) << n;
        // Taken back: every file as before the command, to the nanosecond.
        const stamping::UndoOutcome undone = StampCommand::takeBack(record);
        EXPECT_EQ(undone.reset, k.changed);
        EXPECT_EQ(undone.notReset, 0u);
        EXPECT_TRUE(record.isEmpty());
        EXPECT_EQ(snapshotTree(dir), before);
    }
}

TEST_F(StampCommandTest, AStoppedRunAndAStoppedUndoLeaveTheRestAsItWas)
{
    const auto before = snapshotTree(dir);
    CommandHooks hooks;
    hooks.beforeFile = [](std::size_t done) { return done < 5; };
    StampUndo record;
    const StampOutcome outcome = StampCommand(*files, stampedAt).run(record, hooks);
    EXPECT_EQ(outcome.changed + outcome.notChanged, 5u);
    EXPECT_EQ(outcome.notTried, 5u);
    for (const char* n : {"f5", "f6", "f7", "f8", "f9"})
        EXPECT_EQ(FileSnapshot::of(dir + "/" + n), before.at(n)) << n;
    ASSERT_EQ(record.size(), 4u);  // f0 to f4 but the read-only f3

    // Undo goes from the last file stamped back; stopped after two, two stay in the record.
    stamping::UndoOutcome undone = StampCommand::takeBack(record, [](std::size_t done) { return done < 2; });
    EXPECT_EQ(undone.reset, 2u);
    EXPECT_EQ(undone.notTried, 2u);
    EXPECT_EQ(modified("f4"), before.at("f4").modificationNs);
    EXPECT_EQ(modified("f0"), kStamped * kNs);
    ASSERT_EQ(record.size(), 2u);
    undone = StampCommand::takeBack(record);
    EXPECT_EQ(undone.reset, 2u);
    EXPECT_EQ(snapshotTree(dir), before);
}

TEST_F(StampCommandTest, NoValidTimeAndNoCaptureDateAreToldApart)
{
    CommandHooks hooks;
    std::vector<RefusedFile> asked;
    hooks.ask = [&](const RefusedFile& file) {
        asked.push_back(file);
        return Answer::Ok;
    };
    // Odd files have no date, even ones no valid time.
    const auto timesFor = [](const CommandFile& file) {
        const int i = file.name.back() - '0';
        return i % 2 ? ListedFileTimes{std::nullopt, true} : ListedFileTimes{std::nullopt, false};
    };
    StampUndo record;
    const auto before = snapshotTree(dir);
    const StampOutcome outcome = StampCommand(*files, timesFor).run(record, hooks);
    EXPECT_EQ(outcome.withoutDate, 5u);
    EXPECT_EQ(outcome.firstWithoutDate, (std::vector<std::string>{"f1", "f3", "f5", "f7", "f9"}));
    EXPECT_EQ(outcome.notChanged, 5u);
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_TRUE(asked[0].noValidTime);
    EXPECT_EQ(asked[4].shownName, "f8");
    EXPECT_TRUE(record.isEmpty());
    EXPECT_EQ(snapshotTree(dir), before);
}

TEST_F(StampCommandTest, AWalksFilesAreNamedByTheirPathAndADirectoryReplacedSinceIsLeftAlone)
{
    const std::string a = FixtureVolumes::makeDir(dir, "A");
    const std::string b = FixtureVolumes::makeDir(dir, "A/B");
    const std::string z = FixtureVolumes::makeDir(dir, "Z");
    makeOldFile(a, "a1", "1");
    makeOldFile(b, "b1", "1", 0444);
    makeOldFile(b, "b2", "2");
    makeOldFile(z, "z1", "1");
    platform::SubfolderWalk walk;
    ASSERT_EQ(walk.read(handle), 0);
    // Z is replaced by a twin after the count: its files are not stamped, nothing asked of them.
    std::filesystem::rename(z, dir + "/Z-alt");
    FixtureVolumes::makeDir(dir, "Z");
    makeOldFile(z, "z1", "neu");
    const auto before = snapshotTree(dir);

    std::vector<std::string> asked;
    CommandHooks hooks;
    hooks.ask = [&](const RefusedFile& file) {
        asked.push_back(file.shownName);
        return Answer::Ok;
    };
    const stamping::WalkedFiles walked(handle, walk);
    StampUndo record;
    const StampOutcome outcome = StampCommand(walked, stampedAt).run(record, hooks);

    // The top's files in the directory's order, then those below.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.begin() + 2), (std::set<std::string>{"f3", "f6"}));
    EXPECT_EQ(asked[2], "A\\B\\b1");
    EXPECT_EQ(outcome.lostFolders, std::vector<std::string>{"Z"});
    EXPECT_EQ(outcome.changed, 8u + 2u);
    EXPECT_EQ(outcome.notChanged, 4u);
    EXPECT_EQ(FileSnapshot::of(z + "/z1"), before.at("Z/z1"));
    EXPECT_EQ(FileSnapshot::of(b + "/b2").modificationNs, kStamped * kNs);

    // The record reaches into the subfolders: undo puts every file back.
    const stamping::UndoOutcome undone = StampCommand::takeBack(record);
    EXPECT_EQ(undone.reset, 10u);
    EXPECT_EQ(snapshotTree(dir), before);
}

// What the volume did not take is a refusal with its own reason, not a file changed; what it cut
// or could not hold is refused the same way; undo then gives every file exactly its old time.
TEST_F(StampCommandTest, AStampTheVolumeDidNotTakeIsRefusedAndUndoRestoresExactlyTheOldTimes)
{
    struct Case {
        const char* what;
        std::function<void(bool)> afterStamp;  // the volume, played after the time is set
        stamping::TimesFor timesFor;
        int error;
        std::size_t changed;
    };
    const std::string f5 = dir + "/f5";
    const std::int64_t f5Before = modified("f5");
    const Case cases[] = {
        {"f5's stamp dropped",
         [&](bool) {
             if (modified("f5") == kStamped * kNs)
                 setFileTimes(f5, kOldAccessNs, f5Before);
         },
         stampedAt, platform::error::NotStored, 7},
        {"f5's stamp cut to 2038",
         [&](bool) {
             if (modified("f5") == kStamped * kNs)
                 setFileTimes(f5, kOldAccessNs, 2'147'483'647 * kNs);
         },
         stampedAt, platform::error::NotStored, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto before = snapshotTree(dir);
        platform::setBetweenStampAndReadBack(k.afterStamp);
        std::vector<RefusedFile> asked;
        CommandHooks hooks;
        hooks.ask = [&](const RefusedFile& file) {
            asked.push_back(file);
            return Answer::Ok;
        };
        StampUndo record;
        const StampOutcome outcome = StampCommand(*files, k.timesFor).run(record, hooks);
        platform::setBetweenStampAndReadBack({});
        ASSERT_EQ(asked.size(), 3u);  // f3, f5, f6 in list order
        EXPECT_EQ(asked[1].shownName, "f5");
        EXPECT_EQ(asked[1].error, k.error);
        EXPECT_EQ(outcome.changed, k.changed);
        EXPECT_EQ(outcome.notChanged, 3u);
        EXPECT_EQ(FileSnapshot::of(f5), before.at("f5"));
        const stamping::UndoOutcome undone = StampCommand::takeBack(record);
        EXPECT_EQ(undone.reset, k.changed);
        EXPECT_EQ(undone.notReset, 0u);
        EXPECT_EQ(snapshotTree(dir), before);
    }
}

TEST(StampUndoRecord, KeepsEveryFileAsRecordedWithWhatItSharesKeptOnce)
{
    const auto file = [](std::uint64_t inode) {
        platform::StampedFile s;
        s.device = 7;
        s.inode = inode;
        s.entry = {7, inode, 0, 0, false, true, 0};
        s.previous = {1'000'000'000 + static_cast<std::int64_t>(inode), static_cast<std::int32_t>(inode * 7)};
        s.stamped = {1'700'000'000, 0};
        s.hasBirth = true;
        s.born = {900'000'000, 123};
        return s;
    };
    std::vector<std::pair<std::string, platform::StampedFile>> files;
    files.push_back({"plain", file(1)});
    auto handle = file(2);  // a volume without birth times: its file handle
    handle.hasBirth = false;
    handle.born = {};
    handle.handle.type = 1;
    handle.handle.size = 8;
    handle.handle.bytes[3] = 9;
    files.push_back({"ohne-geburt", handle});
    auto sized = file(3);  // neither: its size
    sized.hasBirth = false;
    sized.born = {};
    sized.size = 4711;
    files.push_back({"nur-groesse", sized});
    auto link = file(4);  // a link: its own entry beside the target
    link.entry = {7, 99, 7, 4, true, true, 0};
    files.push_back({"verweis", link});
    auto shifted = file(5);  // a time of its own
    shifted.stamped = {1'600'000'000, 999'999'999};
    files.push_back({"verschoben", shifted});
    auto elsewhere = file(6);  // another volume
    elsewhere.device = 8;
    elsewhere.entry.device = 8;
    files.push_back({"anderswo", elsewhere});
    files.push_back({std::string(200, 'n'), file(7)});
    auto folder = file(8);  // a folder's own time
    folder.directory = true;
    files.push_back({"Ordner", folder});

    platform::DirectoryHandle none;
    StampUndo record;
    record.begin(none);
    for (std::size_t i = 0; i < files.size(); ++i)
        record.record(files[i].first, files[i].second, i % 3);
    const auto expectEntry = [&](const StampUndo& r, std::size_t at, std::size_t original) {
        SCOPED_TRACE(files[original].first);
        const StampUndo::Entry e = r.at(at);
        const platform::StampedFile& s = files[original].second;
        EXPECT_EQ(e.name, files[original].first);
        EXPECT_EQ(e.folder, original % 3);
        EXPECT_EQ(e.stamped.device, s.device);
        EXPECT_EQ(e.stamped.inode, s.inode);
        EXPECT_EQ(e.stamped.hasBirth, s.hasBirth);
        EXPECT_EQ(e.stamped.born, s.born);
        EXPECT_EQ(e.stamped.handle, s.handle);
        EXPECT_EQ(e.stamped.size, s.hasBirth || s.handle.size ? 0 : s.size);
        EXPECT_EQ(e.stamped.entry, s.entry);
        EXPECT_EQ(e.stamped.previous, s.previous);
        EXPECT_EQ(e.stamped.stamped, s.stamped);
        EXPECT_EQ(e.stamped.directory, s.directory);
    };
    ASSERT_EQ(record.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        expectEntry(record, i, i);

    StampUndo firstFive = std::move(record);
    firstFive.keepFirst(5);
    ASSERT_EQ(firstFive.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        expectEntry(firstFive, i, i);
    firstFive.keepOnly({1, 3, 4});
    ASSERT_EQ(firstFive.size(), 3u);
    expectEntry(firstFive, 0, 1);
    expectEntry(firstFive, 1, 3);
    expectEntry(firstFive, 2, 4);
}

TEST(StampUndoRecord, APlainFileOfAChosenTimeCostsAtMostFortyEightBytesBesideItsName)
{
    platform::DirectoryHandle none;
    StampUndo record;
    record.begin(none);
    constexpr std::size_t kFiles = 10'000;
    std::size_t names = 0;
    for (std::size_t i = 0; i < kFiles; ++i) {
        platform::StampedFile s;
        s.device = 7;
        s.inode = 1000 + i;
        s.entry = {7, 1000 + i, 0, 0, false, true, 0};
        s.previous = {1'000'000'000 + static_cast<std::int64_t>(i), 5};
        s.stamped = {1'700'000'000, 0};
        s.hasBirth = true;
        s.born = {900'000'000, static_cast<std::int32_t>(i)};
        const std::string name = "Bild_" + std::to_string(i) + ".jpg";
        names += name.size() + 1;
        record.record(name, s);
    }
    record.finish();
    EXPECT_LE(static_cast<double>(record.bytes() - record.nameBytes()) / kFiles, 48.0 * 1.01);
    EXPECT_LE(record.nameBytes(), 2 * names);
}
