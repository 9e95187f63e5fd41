// Big runs on worker threads give what one thread gives: the same counts, the same questions in
// the same order, the same record, the same undo; and every stop leaves each file after it in
// list order as it was before the command.
#include "FixtureVolumes.h"
#include "ListedInNameOrder.h"
#include "StampTestSupport.h"
#include "platform/Errors.h"
#include "platform/LastWriteTime.h"
#include "stamping/SlicedRun.h"
#include "stamping/StampCommand.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <gtest/gtest.h>
#include <thread>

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
constexpr std::int64_t kStamped = 1'700'000'000;
constexpr int kFiles = 240;
const std::vector<int> kReadOnly = {17, 95, 150, 151, 230};

ListedFileTimes stampedAt(const CommandFile&)
{
    return {platform::StampTimes{{kStamped, 0}, {}, {}}, false};
}

std::string nameOf(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "f%03d", i);
    return name;
}

// Sets the worker count the command uses for as long as it lives; 0: as the machine decides
// (a small run then stays on one thread).
class ScopedWorkers {
public:
    explicit ScopedWorkers(int workers)
    {
        if (workers > 0)
            ::setenv("STEMPELIX_STAMP_WORKERS", std::to_string(workers).c_str(), 1);
        else
            ::unsetenv("STEMPELIX_STAMP_WORKERS");
    }
    ~ScopedWorkers() { ::unsetenv("STEMPELIX_STAMP_WORKERS"); }
};

// What a run gave, in a form two runs compare at a glance.
struct RunRecord {
    std::vector<std::string> asked;
    std::size_t changed = 0, notChanged = 0, notTried = 0;
    bool skippedAll = false;
    std::vector<std::string> firstRefused;
    std::vector<std::string> recorded;  // the record's names, in order
    std::vector<std::int64_t> previous;  // beside each, the time it had before
    bool operator==(const RunRecord&) const = default;
};

}  // namespace

class ThreadedRunTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        dir = volumes.addDrive('C');
        for (int i = 0; i < kFiles; ++i) {
            const bool readOnly = std::find(kReadOnly.begin(), kReadOnly.end(), i) != kReadOnly.end();
            const std::string path = makeOldFile(dir, nameOf(i), nameOf(i), readOnly ? 0444 : 0644);
            setFileTimes(path, kOldAccessNs, (1'000'000'000 + i * 1000) * kNs + i);
        }
        ASSERT_EQ(handle.open(dir), 0);
        ASSERT_NO_FATAL_FAILURE(testing_support::listInNameOrder(handle, files));
        before = snapshotTree(dir);
    }

    // Runs the command with these answers in turn (OK once they run out), each question
    // waiting `answerTime` as a user does, so the workers run on meanwhile.
    RunRecord run(StampUndo& record, std::vector<Answer> answers, std::chrono::milliseconds answerTime = {},
                  std::size_t stopBefore = SIZE_MAX)
    {
        ScopedWorkers workers(GetParam());
        RunRecord r;
        std::size_t given = 0;
        CommandHooks hooks;
        hooks.ask = [&](const RefusedFile& file) {
            r.asked.push_back(file.shownName);
            std::this_thread::sleep_for(answerTime);
            return given < answers.size() ? answers[given++] : Answer::Ok;
        };
        hooks.beforeFile = [&](std::size_t done) {
            if (done == stopBefore)
                std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the workers run on
            return done < stopBefore;
        };
        const StampOutcome o = StampCommand(*files, stampedAt).run(record, hooks);
        r.changed = o.changed;
        r.notChanged = o.notChanged;
        r.notTried = o.notTried;
        r.skippedAll = o.skippedAll;
        r.firstRefused = o.firstRefused;
        for (std::size_t i = 0; i < record.size(); ++i) {
            const StampUndo::Entry e = record.at(i);
            r.recorded.push_back(std::string(e.name));
            r.previous.push_back(e.stamped.previous.seconds * kNs + e.stamped.previous.nanoseconds);
        }
        return r;
    }
    // The files from list index `first` on are as before the command; those before it, but the
    // read-only ones, carry the stamp.
    void expectStampedUpTo(int first)
    {
        for (int i = 0; i < kFiles; ++i) {
            const std::string n = nameOf(i);
            const bool readOnly = std::find(kReadOnly.begin(), kReadOnly.end(), i) != kReadOnly.end();
            if (i >= first || readOnly)
                EXPECT_EQ(FileSnapshot::of(dir + "/" + n), before.at(n)) << n;
            else
                EXPECT_EQ(FileSnapshot::of(dir + "/" + n).modificationNs, kStamped * kNs) << n;
        }
    }

    FixtureVolumes volumes;
    std::string dir;
    platform::DirectoryHandle handle;
    std::unique_ptr<stamping::NamedFiles> files;
    std::map<std::string, FileSnapshot> before;
};

INSTANTIATE_TEST_SUITE_P(Workers, ThreadedRunTest, ::testing::Values(0, 1, 4),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return p.param == 0 ? std::string("OneThread") : std::to_string(p.param) + "Workers";
                         });

TEST_P(ThreadedRunTest, TheSameCountsQuestionsRecordAndUndoAsOneThread)
{
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        int untouchedFrom;  // list index from which every file is as before
    };
    const Case cases[] = {
        {"OK to every question", {}, kFiles},
        {"Alle überspringen at the second", {Answer::Ok, Answer::SkipAll}, kFiles},
        {"Abbrechen at the third", {Answer::Ok, Answer::Ok, Answer::Cancel}, 151},
        {"Abbrechen at the first", {Answer::Cancel}, 18},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // One thread's run is the measure.
        RunRecord expected;
        {
            StampUndo record;
            ::unsetenv("STEMPELIX_STAMP_WORKERS");
            std::size_t given = 0;
            CommandHooks hooks;
            hooks.ask = [&](const RefusedFile& file) {
                expected.asked.push_back(file.shownName);
                return given < k.answers.size() ? k.answers[given++] : Answer::Ok;
            };
            const StampOutcome o = StampCommand(*files, stampedAt).run(record, hooks);
            expected.changed = o.changed;
            expected.notChanged = o.notChanged;
            expected.notTried = o.notTried;
            expected.skippedAll = o.skippedAll;
            expected.firstRefused = o.firstRefused;
            for (std::size_t i = 0; i < record.size(); ++i) {
                const StampUndo::Entry e = record.at(i);
                expected.recorded.push_back(std::string(e.name));
                expected.previous.push_back(e.stamped.previous.seconds * kNs + e.stamped.previous.nanoseconds);
            }
            StampCommand::takeBack(record);
            ASSERT_EQ(snapshotTree(dir), before);
        }

        StampUndo record;
        const RunRecord got = run(record, k.answers, std::chrono::milliseconds(20));
        EXPECT_EQ(got, expected);
        expectStampedUpTo(k.untouchedFrom);

        ScopedWorkers workers(GetParam());
        const stamping::UndoOutcome undone = StampCommand::takeBack(record);
        EXPECT_EQ(undone.reset, expected.changed);
        EXPECT_EQ(undone.notReset, 0u);
        EXPECT_EQ(snapshotTree(dir), before);
    }
}

TEST_P(ThreadedRunTest, AStopInTheProgressLeavesEveryFileFromItOnAsItWas)
{
    std::atomic<int> stamps{0};
    platform::setBetweenLookAndStamp([&stamps] { ++stamps; });
    StampUndo record;
    const RunRecord got = run(record, {}, {}, 100);
    platform::setBetweenLookAndStamp({});
    // One thread stops before the 101st file; workers have run on past it, and what they
    // stamped there is put back.
    if (GetParam() == 0)
        EXPECT_EQ(stamps.load(), 98);
    else
        EXPECT_GT(stamps.load(), 98);
    EXPECT_EQ(got.notTried, static_cast<std::size_t>(kFiles - 100));
    EXPECT_EQ(got.changed, 99u - 1u);  // f000 to f099 but the read-only f017 and f095
    expectStampedUpTo(100);

    // Undo stopped after 40 leaves the others to the next Ctrl+Z.
    ScopedWorkers workers(GetParam());
    stamping::UndoOutcome undone = StampCommand::takeBack(record, [](std::size_t done) { return done < 40; });
    EXPECT_GE(undone.reset, 40u);
    EXPECT_EQ(undone.reset + undone.notTried, got.changed);
    EXPECT_EQ(record.size(), undone.notTried);
    undone = StampCommand::takeBack(record);
    EXPECT_EQ(undone.notReset, 0u);
    EXPECT_EQ(snapshotTree(dir), before);
}

TEST_P(ThreadedRunTest, ALinkBesideItsTargetIsTakenBackInOrderWhateverTheWorkers)
{
    // The link stamps its target a second time: one thread keeps the order undo needs.
    ASSERT_EQ(::symlink("f010", (dir + "/f010-verweis").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(testing_support::listInNameOrder(handle, files));
    before = snapshotTree(dir);
    StampUndo record;
    const RunRecord got = run(record, {});
    EXPECT_EQ(got.changed, static_cast<std::size_t>(kFiles + 1 - kReadOnly.size()));
    ScopedWorkers workers(GetParam());
    const stamping::UndoOutcome undone = StampCommand::takeBack(record);
    EXPECT_EQ(undone.notReset, 0u);
    EXPECT_EQ(snapshotTree(dir), before);
}

TEST_P(ThreadedRunTest, AWalkBelowTheListedFolderGivesTheSameOnWorkersAndPutsEveryFileBack)
{
    // Folders of different sizes, so slices begin in the middle of one; one replaced after the
    // count, one with a read-only file.
    for (int d = 0; d < 12; ++d) {
        const std::string folder = FixtureVolumes::makeDir(dir, "Ordner" + std::to_string(d));
        for (int f = 0; f < 3 + 7 * d; ++f)
            makeOldFile(folder, "d" + std::to_string(f), "x", d == 4 && f == 2 ? 0444 : 0644);
    }
    platform::SubfolderWalk walk;
    ASSERT_EQ(walk.read(handle), 0);
    std::filesystem::rename(dir + "/Ordner7", dir + "/Ordner7-alt");
    FixtureVolumes::makeDir(dir, "Ordner7");
    const auto untouched = snapshotTree(dir);
    const stamping::WalkedFiles walked(handle, walk);
    ASSERT_TRUE(walked.eachFileOnce());  // else one thread would stamp them all

    const auto runWith = [&](int workers, StampUndo& record, std::vector<std::string>& asked) {
        ScopedWorkers scoped(workers);
        CommandHooks hooks;
        hooks.ask = [&](const RefusedFile& file) {
            asked.push_back(file.shownName);
            return Answer::Ok;
        };
        return StampCommand(walked, stampedAt).run(record, hooks);
    };
    StampUndo oneRecord;
    std::vector<std::string> oneAsked;
    const StampOutcome one = runWith(0, oneRecord, oneAsked);
    const auto stampedTree = snapshotTree(dir);
    StampCommand::takeBack(oneRecord);
    ASSERT_EQ(snapshotTree(dir), untouched);

    StampUndo record;
    std::vector<std::string> asked;
    const StampOutcome got = runWith(GetParam(), record, asked);
    EXPECT_EQ(asked, oneAsked);
    EXPECT_EQ(got.changed, one.changed);
    EXPECT_EQ(got.notChanged, one.notChanged);
    EXPECT_EQ(got.lostFolders, std::vector<std::string>{"Ordner7"});
    EXPECT_EQ(got.firstRefused, one.firstRefused);
    ASSERT_EQ(record.size(), one.changed);
    EXPECT_EQ(snapshotTree(dir), stampedTree);
    ScopedWorkers scoped(GetParam());
    const stamping::UndoOutcome undone = StampCommand::takeBack(record);
    EXPECT_EQ(undone.reset, one.changed);
    EXPECT_EQ(undone.notReset, 0u);
    EXPECT_EQ(snapshotTree(dir), untouched);
}

// A volume that is slow to stamp: after the first 2 000 files took longer than 50 ms, the rest
// goes on workers (where the machine has a processor to spare), and the outcome is the same.
TEST(SlowVolume, TheRestOfARunGoesOnWorkersOnceItsFirstFilesTookLong)
{
    ::unsetenv("STEMPELIX_STAMP_WORKERS");
    FixtureVolumes volumes;
    const std::string dir = volumes.addDrive('C');
    constexpr int kCount = 2'400;
    for (int i = 0; i < kCount; ++i)
        makeOldFile(dir, nameOf(i), "x");
    platform::DirectoryHandle handle;
    ASSERT_EQ(handle.open(dir), 0);
    std::vector<std::string> names;
    std::vector<platform::FileIdentity> identities;
    ASSERT_EQ(handle.listFiles(names, &identities), 0);
    stamping::NamedFiles files(handle);
    for (std::size_t i = 0; i < names.size(); ++i)
        files.add(names[i], identities[i]);
    const auto before = snapshotTree(dir);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    platform::setBetweenLookAndStamp([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(40));
        std::lock_guard<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
    });
    StampUndo record;
    const StampOutcome outcome = StampCommand(files, stampedAt).run(record, {});
    platform::setBetweenLookAndStamp({});
    EXPECT_EQ(outcome.changed, static_cast<std::size_t>(kCount));
    EXPECT_EQ(record.size(), static_cast<std::size_t>(kCount));
    for (std::size_t i = 0; i < record.size(); ++i)
        EXPECT_EQ(std::string(record.at(i).name), names[i]);  // in list order
    if (stamping::workerCount().workers > 0)
        EXPECT_GT(threads.size(), 1u);
    else
        std::printf("one processor: the run stays on one thread\n");
    EXPECT_EQ(StampCommand::takeBack(record).reset, static_cast<std::size_t>(kCount));
    EXPECT_EQ(snapshotTree(dir), before);
}
