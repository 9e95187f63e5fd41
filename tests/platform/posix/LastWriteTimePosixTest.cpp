/*
 * Checks on real files that setting, reading and taking back a file's modification time through an
 * open directory handle touches the one intended file and opens nothing. A typical test builds a
 * directory, gets a handle from handleOn, takes a snapshot of the tree, starts a DirectoryWatch,
 * makes the call, and then compares first the events and then a second snapshot with what is
 * expected. That order matters, because taking a snapshot causes events of its own: the watch has
 * to start after the first one and be emptied before the second. StampedFile records carry what a
 * stamp changed from setLastWriteTime to restoreLastWriteTime, and FileIdentity values tie a stamp
 * to an earlier listing.
 */
#include "FixtureVolumes.h"
#include "StampTestSupport.h"
#include "platform/DirectoryHandle.h"
#include "platform/Errors.h"
#include "platform/FileStamp.h"
#include "platform/LastWriteTime.h"
#include "platform/LocalTime.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

using platform::DirectoryHandle;
using platform::FileStamp;
using testing_support::DirectoryWatch;
using testing_support::FileSnapshot;
using testing_support::FixtureVolumes;
using testing_support::makeOldFile;
using testing_support::ScopedTimeZone;
using testing_support::snapshotTree;

namespace {

// A handle on a directory, opened the way the file list opens its own.
DirectoryHandle handleOn(const std::string& dir)
{
    // openCurrent takes no path and opens the working directory of the process, so that directory
    // is switched for the moment of opening and put back afterwards. The working directory belongs
    // to all threads, so this must not run while another thread resolves relative paths.
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    DirectoryHandle handle;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function with
    // a result does not allow, and it would skip putting the working directory back.
    EXPECT_EQ(handle.openCurrent(), 0);
    std::filesystem::current_path(saved);
    return handle;
}

// Runs a stamp on a thread of its own. One still running after the deadline is blocked: it is
// freed by opening the FIFOs of the directory for reading, and the result is nullopt.
std::optional<int> stampWithinDeadline(const DirectoryHandle& handle, const std::string& name, FileStamp stamp,
                                       const std::string& dir)
{
    // The launch policy forces a real thread; a deferred call would run inside get() and could
    // block the test itself. Capturing by reference is sound because both ways out wait for the
    // task before the arguments go out of scope.
    auto stamping = std::async(std::launch::async, [&] { return platform::setLastWriteTime(handle, name, stamp); });
    if (stamping.wait_for(std::chrono::seconds(3)) == std::future_status::ready)
        return stamping.get();
    // An open of a FIFO for writing waits until a reader appears. The readers are opened with
    // O_NONBLOCK so that this thread does not wait in turn for a writer, and they stay open until
    // the stamp has returned.
    std::vector<int> readers;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_fifo())
            readers.push_back(::open(e.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    stamping.wait();
    for (int fd : readers)
        ::close(fd);
    // The late result is dropped, so a call that had to be freed counts as blocked whatever code
    // it returned in the end.
    return std::nullopt;
}

// A listening Unix socket at path; false where the path is too long for one.
bool bindSocket(const std::string& path)
{
    // Zeroed first, so the part of sun_path behind the name holds no stray bytes when the whole
    // structure is passed to bind.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating null must fit as well, hence >= and the size() + 1 copied below. With the
    // 108 bytes Linux has for sun_path, a path of 107 characters is the longest accepted.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Closing the descriptor does not remove the name that bind created; the socket entry stays in
    // the directory, and the entry is what the test needs.
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// Takes the immutable and append-only flags off every file of a directory, so it can be removed.
void clearInodeFlags(const std::string& dir)
{
    // is_regular_file follows links, so links are left out explicitly; a target in the same
    // directory is reached under its own name.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file() && !e.is_symlink())
            testing_support::setInodeFlags(e.path().string(), 0);
}

}  // namespace

// Gives the tests a volume root and one reference stamp in two forms: packed local time as callers
// pass it, and UTC seconds as the file system stores it. The two agree only while the Berlin zone
// is in force, so a change to the zone or to either value needs the others changed too.
class LastWriteTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = volumes.addDrive('C');
        volumes.install(root);
    }

    // Declared first, so the zone is set before the other members are built and is given up after
    // they are destroyed.
    ScopedTimeZone zone{"Europe/Berlin"};
    FixtureVolumes volumes;
    std::string root;
    // 17 May 2024 14:07:58 in Berlin (summer time).
    const FileStamp stamp = platform::packFileStamp({2024, 5, 17, 14, 7, 58});
    // Berlin is two hours ahead of UTC in May: 14:07:58 local time is 12:07:58 UTC.
    const std::int64_t stampedUtc = testing_support::utcSeconds(2024, 5, 17, 12, 7, 58);
};

// Stamps plain files and links and expects exactly one entry of the tree to differ afterwards, by
// its modification time alone. For a link, the changed entry is the file at the end of the chain,
// not the link.
TEST_F(LastWriteTimeTest, SetsOnlyTheModificationTimeOfTheNamedFileWithoutOpeningIt)
{
    // Each case stamps a name in "hier"; "anderswo" beside it holds what a link may point to.
    struct Case {
        const char* what;
        std::function<void(const std::string& here, const std::string& elsewhere)> setUp;
        const char* name;     // given to the stamp
        const char* changed;  // the entry whose modification time changes, below the case's directory
    };
    // The write-only file has mode 0200, so lack of read permission must not lead to a refusal.
    // The names with a twin must be matched by exact case: brief.txt changes while Brief.txt and
    // BRIEF.TXT keep their times.
    const Case cases[] = {
        {"file with contents", [](const std::string& d, const std::string&) { makeOldFile(d, "brief.txt", "Liebe Anna,\n"); },
         "brief.txt", "hier/brief.txt"},
        {"empty file", [](const std::string& d, const std::string&) { makeOldFile(d, "leer", ""); }, "leer", "hier/leer"},
        {"write-only file", [](const std::string& d, const std::string&) { makeOldFile(d, "nur-schreiben", "x", 0200); },
         "nur-schreiben", "hier/nur-schreiben"},
        {"name with a twin in other case",
         [](const std::string& d, const std::string&) {
             makeOldFile(d, "Brief.txt", "gross");
             makeOldFile(d, "brief.txt", "klein");
             makeOldFile(d, "BRIEF.TXT", "ganz gross");
         },
         "brief.txt", "hier/brief.txt"},
        {"link to a file beside it",
         [](const std::string& d, const std::string&) {
             makeOldFile(d, "ziel.txt", "Ziel");
             ::symlink("ziel.txt", (d + "/verweis").c_str());
         },
         "verweis", "hier/ziel.txt"},
        {"link to a file in another directory",
         [](const std::string& d, const std::string& elsewhere) {
             makeOldFile(elsewhere, "ziel.txt", "Ziel");
             ::symlink((elsewhere + "/ziel.txt").c_str(), (d + "/verweis").c_str());
         },
         "verweis", "anderswo/ziel.txt"},
        {"link to a link to a file",
         [](const std::string& d, const std::string& elsewhere) {
             // Two hops: verweis leads to zwischen beside it, and zwischen to the file in the
             // neighbouring directory. The relative target is resolved from the directory that
             // holds the link, so it starts in "hier".
             makeOldFile(elsewhere, "ziel.txt", "Ziel");
             ::symlink("../anderswo/ziel.txt", (d + "/zwischen").c_str());
             ::symlink("zwischen", (d + "/verweis").c_str());
         },
         "verweis", "anderswo/ziel.txt"},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A directory of its own for each case (fall1, fall2 and so on), because the cases reuse
        // names such as ziel.txt and verweis.
        const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
        const std::string here = FixtureVolumes::makeDir(dir, "hier");
        const std::string elsewhere = FixtureVolumes::makeDir(dir, "anderswo");
        k.setUp(here, elsewhere);
        const DirectoryHandle handle = handleOn(here);
        auto expected = snapshotTree(dir);
        // The key is the path below the case's directory, so for a stamp on "verweis" the altered
        // entry may be "anderswo/ziel.txt". Everything else, the link's own entry included, must
        // compare equal to the state before.
        expected[k.changed] = expected[k.changed].modifiedAt(stampedUtc);
        DirectoryWatch watch(here);
        watch.add(elsewhere);

        EXPECT_EQ(platform::setLastWriteTime(handle, k.name, stamp), 0);

        // Events name an entry without its directory, so "anderswo/ziel.txt" is reported as
        // "ziel.txt".
        const std::string changedName = std::filesystem::path(k.changed).filename().string();
        // The loop also passes when there are no events at all. It rules out foreign ones; that
        // the time was really set is shown by the snapshot comparison after it.
        for (const std::string& event : watch.take()) {
            // Only the time of the stamped file is set: no open, no close, nothing created or
            // moved. Contents and size are checked below.
            EXPECT_EQ(event, "IN_MODIFY " + changedName);
        }
        EXPECT_EQ(snapshotTree(dir), expected);
    }
}

// Each case offers a name or a stamp that must be refused: the call has to return an error within
// the deadline, cause no event and leave the tree as it was. Since root passes permission checks
// on opening, EACCES for a read-only file has to come from a look at its mode bits.
TEST_F(LastWriteTimeTest, RefusesWhatIsNoWritableRegularFileWithoutOpeningAnything)
{
    // Tests run as root, where the kernel would let every one of these opens through.
    struct Case {
        const char* what;
        std::function<bool(const std::string& dir)> setUp;  // false: cannot be built here
        const char* name;
        int error;  // the expected code, or -1 for any nonzero one
        // The same moment as the fixture's stamp, repeated because a local struct cannot reach the
        // fixture's members in a default. The last two cases replace it with stamps that name no
        // real time.
        FileStamp stamp = platform::packFileStamp({2024, 5, 17, 14, 7, 58});
    };
    // Filled by the case of the FIFO with a reader, through a reference. It must stay open during
    // the stamp and is closed and reset at the end of the round, so that no later round closes the
    // same number again.
    int reader = -1;
    // ENOENT is expected where a name or a link's target is missing, EISDIR for directories, also
    // behind a link, and EINVAL for malformed names and stamps. The path case creates
    // unter/brief.txt first, so it is refused for its form and not because the file is absent.
    const Case cases[] = {
        {"missing name", [](const std::string&) { return true; }, "brief.txt", ENOENT},
        {"missing name beside a twin in other case",
         [](const std::string& d) { return !makeOldFile(d, "BRIEF.TXT", "gross").empty(); }, "brief.txt", ENOENT},
        {"read-only file", [](const std::string& d) { return !makeOldFile(d, "alt.txt", "x", 0444).empty(); },
         "alt.txt", EACCES},
        {"read-only executable", [](const std::string& d) { return !makeOldFile(d, "prog", "x", 0555).empty(); },
         "prog", EACCES},
        {"link to a read-only file",
         [](const std::string& d) {
             // The mode of the target decides, not that of the link: 0400 has no write bit, so the
             // stamp through "verweis" is refused.
             makeOldFile(d, "alt.txt", "x", 0400);
             return ::symlink("alt.txt", (d + "/verweis").c_str()) == 0;
         },
         "verweis", EACCES},
        {"directory", [](const std::string& d) { return !FixtureVolumes::makeDir(d, "ordner").empty(); }, "ordner",
         EISDIR},
        {"FIFO without reader", [](const std::string& d) { return ::mkfifo((d + "/rohr").c_str(), 0666) == 0; },
         "rohr", -1},
        {"FIFO with a reader",
         [&reader](const std::string& d) {
             // With a reader present, an open for writing would succeed at once instead of
             // blocking. The deadline cannot catch that; the event check and the expected nonzero
             // code do.
             const std::string path = d + "/rohr";
             return ::mkfifo(path.c_str(), 0666) == 0 &&
                    (reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) >= 0;
         },
         "rohr", -1},
        {"device node (the null device)",
         [](const std::string& d) { return ::mknod((d + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         "null", -1},
        {"link to a device", [](const std::string& d) { return ::symlink("/dev/null", (d + "/null").c_str()) == 0; },
         "null", -1},
        {"link to a directory",
         [](const std::string& d) {
             return !FixtureVolumes::makeDir(d, "ordner").empty() && ::symlink("ordner", (d + "/verweis").c_str()) == 0;
         },
         "verweis", EISDIR},
        {"dangling link", [](const std::string& d) { return ::symlink("neu.txt", (d + "/verweis").c_str()) == 0; },
         "verweis", ENOENT},
        {"socket", [](const std::string& d) { return bindSocket(d + "/steckdose"); }, "steckdose", EINVAL},
        // The kernel refuses these to every caller, root included.
        {"immutable file",
         [](const std::string& d) { return testing_support::setInodeFlags(makeOldFile(d, "fest", "x"), FS_IMMUTABLE_FL); },
         "fest", platform::error::Unchangeable},
        {"append-only file",
         [](const std::string& d) { return testing_support::setInodeFlags(makeOldFile(d, "anhang", "x"), FS_APPEND_FL); },
         "anhang", platform::error::Unchangeable},
        {"link to an immutable file",
         [](const std::string& d) {
             // The link is made only if the flag could be set. If the flag is set and the link
             // fails, setUp returns false with an immutable file left behind, which is why the
             // skipping branch clears flags too.
             return testing_support::setInodeFlags(makeOldFile(d, "fest", "x"), FS_IMMUTABLE_FL) &&
                    ::symlink("fest", (d + "/verweis").c_str()) == 0;
         },
         "verweis", platform::error::Unchangeable},
        {"path instead of a bare name",
         [](const std::string& d) { return !makeOldFile(d, "unter/brief.txt", "x").empty(); }, "unter/brief.txt",
         EINVAL},
        {"parent directory", [](const std::string&) { return true; }, "..", EINVAL},
        {"zero stamp", [](const std::string& d) { return !makeOldFile(d, "brief.txt", "x").empty(); }, "brief.txt",
         EINVAL, platform::kZeroStamp},
        {"stamp of 30 February", [](const std::string& d) { return !makeOldFile(d, "brief.txt", "x").empty(); },
         "brief.txt", EINVAL, platform::packFileStamp({2023, 2, 30, 12, 0, 0})},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
        if (!k.setUp(dir)) {
            std::printf("not built on this machine: %s\n", k.what);
            clearInodeFlags(dir);
            continue;
        }
        const DirectoryHandle handle = handleOn(dir);
        const auto before = snapshotTree(dir);
        DirectoryWatch watch(dir);

        // An implementation that opened the FIFO without a reader for writing would hang the whole
        // run here, so the call goes through the deadline helper.
        const std::optional<int> result = stampWithinDeadline(handle, k.name, k.stamp, dir);

        // Three outcomes: no result means the call blocked, a negative expectation accepts any
        // error, and otherwise the code must match exactly.
        if (!result)
            ADD_FAILURE() << "blocked";
        else if (k.error < 0)
            EXPECT_NE(*result, 0);
        else
            EXPECT_EQ(*result, k.error);
        EXPECT_EQ(watch.take(), std::vector<std::string>{});  // nothing opened, created or written
        EXPECT_EQ(snapshotTree(dir), before);
        clearInodeFlags(dir);
        if (reader >= 0)
            ::close(reader);
        reader = -1;
    }
}

// The hook set with setBetweenLookAndStamp runs inside the call under test and exchanges two names
// at the moment when a lookup by name would go wrong. Both stamping and taking back must still
// succeed on the file they looked at.
TEST_F(LastWriteTimeTest, ANameSwappedBetweenLookAndStampChangesNothingButTheFileThatWasLookedAt)
{
    // The stamp (or its undo) looks at `name`; before it sets the time, the entry `swapIn` takes
    // that name and the looked-at entry moves to `swapIn`. What came in stays as it was, times
    // included, and so does everything a link points to; the time lands on the looked-at file
    // only, under its new name, and nothing is opened.
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> setUp;
        const char* name;
        // Must exist once setUp has run, since the exchange needs both names.
        const char* swapIn;
    };
    // Builds a setUp function that creates one old file. The name is captured by value, because
    // the returned function is called after this one has ended.
    const auto file = [](const char* n) { return [n](const std::string& d) { makeOldFile(d, n, "Inhalt"); }; };
    const Case cases[] = {
        {"a read-only file for a file",
         [&](const std::string& d) {
             file("brief.txt")(d);
             makeOldFile(d, "alt.txt", "schreibgeschützt", 0444);
         },
         "brief.txt", "alt.txt"},
        {"a FIFO without reader for a file",
         [&](const std::string& d) {
             file("brief.txt")(d);
             ::mkfifo((d + "/rohr").c_str(), 0666);
         },
         "brief.txt", "rohr"},
        {"the null device for a file",
         [&](const std::string& d) {
             file("brief.txt")(d);
             ::mknod((d + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3));
         },
         "brief.txt", "null"},
        {"a link to a file elsewhere for a file",
         [&](const std::string& d) {
             file("brief.txt")(d);
             // The file the link leads to. If the time were set by name after the swap, it would
             // land here and show up in the snapshot.
             makeOldFile(FixtureVolumes::makeDir(d, "anderswo"), "geheim.txt", "geheim");
             ::symlink("anderswo/geheim.txt", (d + "/verweis").c_str());
         },
         "brief.txt", "verweis"},
        {"a link to the null device for a file",
         [&](const std::string& d) {
             file("brief.txt")(d);
             ::symlink("/dev/null", (d + "/verweis").c_str());
         },
         "brief.txt", "verweis"},
        {"a directory for a file",
         [&](const std::string& d) {
             file("brief.txt")(d);
             FixtureVolumes::makeDir(d, "ordner");
         },
         "brief.txt", "ordner"},
        {"a FIFO for the target of a link",
         [&](const std::string& d) {
             file("ziel.txt")(d);
             ::symlink("ziel.txt", (d + "/verweis").c_str());
             ::mkfifo((d + "/rohr").c_str(), 0666);
         },
         "verweis", "rohr"},
    };
    int n = 0;
    // The counter runs on over both passes, so the seven cases use fall1 to fall7 for stamping and
    // fall8 to fall14 for taking back.
    for (const bool takingBack : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + (takingBack ? ", taking a stamp back" : ", stamping"));
            const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
            k.setUp(dir);
            const DirectoryHandle handle = handleOn(dir);
            // The target of the looked-at link is what a link case swaps.
            std::string looked = k.name;
            // For "verweis" this yields "ziel.txt", so the exchange replaces the target and leaves
            // the link in place, which from then on leads to the FIFO.
            if (std::filesystem::is_symlink(dir + "/" + looked))
                looked = std::filesystem::read_symlink(dir + "/" + looked).string();
            platform::StampedFile stamped;
            if (takingBack) {
                // Taking back needs a record of an earlier stamp. It is made before the hook is
                // set, so the swap happens in the call under test and not here, and before the
                // watch starts, so its events are not counted.
                ASSERT_EQ(platform::setLastWriteTime(handle, k.name, stamp, stamped), 0);
            }
            std::map<std::string, FileSnapshot> swapped;
            DirectoryWatch watch(dir);
            watch.add(dir + "/anderswo");
            std::vector<std::string> lookEvents;
            // The function captures locals by reference and runs during the call below. A failed
            // ASSERT leaves only this function, with `swapped` still empty; the check after the
            // call turns that into the end of the test.
            platform::setBetweenLookAndStamp([&] {
                // Emptied before the exchange, so these events come from the look alone; none are
                // expected.
                lookEvents = watch.take();
                // RENAME_EXCHANGE swaps both names in one step. Neither is missing at any moment,
                // so the call cannot notice the change by an ENOENT.
                ASSERT_EQ(::renameat2(AT_FDCWD, (dir + "/" + looked).c_str(), AT_FDCWD,
                                      (dir + "/" + k.swapIn).c_str(), RENAME_EXCHANGE),
                          0);
                // Taken after the exchange, so it already shows the files under their new names
                // and serves as the base for the expected state.
                swapped = snapshotTree(dir);
                watch.take();  // the swap's and the snapshot's own
            });

            const int result = takingBack ? platform::restoreLastWriteTime(handle, k.name, stamped)
                                          : platform::setLastWriteTime(handle, k.name, stamp);
            // Removed before the captured locals go out of scope; left in place, it would also
            // fire in the preparing stamp of a later round.
            platform::setBetweenLookAndStamp({});

            EXPECT_EQ(result, 0);
            ASSERT_FALSE(swapped.empty()) << "not swapped";
            EXPECT_EQ(lookEvents, std::vector<std::string>{});
            // Only opens are filtered out and compared here, because setting the time is itself
            // reported as an event.
            EXPECT_EQ(testing_support::opens(watch.take()), std::vector<std::string>{});
            auto expected = swapped;
            // The looked-at file now bears the name swapIn. In the first case the new time is
            // therefore expected under "alt.txt", while "brief.txt", now the read-only file, keeps
            // its old one.
            expected[k.swapIn].modificationNs =
                takingBack ? testing_support::kOldModificationNs : stampedUtc * 1'000'000'000;
            EXPECT_EQ(snapshotTree(dir), expected);
        }
    }
}

// Whether a name is accepted depends on the identity listed for it, not on its contents: a rewrite
// in place passes, while a new file under the old name is stale. The two names are judged
// separately, so a change to one must not stop the other.
TEST_F(LastWriteTimeTest, AStampActsOnlyOnTheObjectTheListingShowed)
{
    // "hier" is listed with brief.txt and verweis (a link to ziel.txt); then the case changes it
    // behind the listing's back and both names are stamped with the identities listed. A name
    // that is no longer the object listed is refused with Stale and nothing changes.
    struct Case {
        const char* what;
        std::function<void(const std::string& here, const std::string& elsewhere)> afterListing;
        int briefResult;
        int linkResult;
    };
    const auto exchange = [](const std::string& a, const std::string& b) {
        ASSERT_EQ(::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE), 0);
    };
    const Case cases[] = {
        {"nothing changed", [](const std::string&, const std::string&) {}, 0, 0},
        {"contents written in place", [](const std::string& d, const std::string&) {
             FixtureVolumes::makeFile(d, "brief.txt", "neuer Inhalt");
         }, 0, 0},
        {"file swapped for a link to a file elsewhere",
         [&](const std::string& d, const std::string& elsewhere) {
             ::symlink((elsewhere + "/geheim.txt").c_str(), (d + "/fremd").c_str());
             // Afterwards brief.txt is the link to geheim.txt and the listed file is called
             // "fremd". Neither of those two files may receive the time.
             exchange(d + "/brief.txt", d + "/fremd");
         },
         ESTALE, 0},
        {"file replaced by a new one under its name, as editors save",
         [](const std::string& d, const std::string&) {
             makeOldFile(d, "brief.neu", "Neuling");
             // Renaming over an existing name leaves the name but puts another inode behind it,
             // which is what the stamp must notice.
             std::filesystem::rename(d + "/brief.neu", d + "/brief.txt");
         },
         ESTALE, 0},
        {"link turned to a file elsewhere",
         [](const std::string& d, const std::string& elsewhere) {
             std::filesystem::remove(d + "/verweis");
             ::symlink((elsewhere + "/geheim.txt").c_str(), (d + "/verweis").c_str());
         },
         0, ESTALE},
        {"link's target replaced under its name",
         [](const std::string& d, const std::string&) {
             makeOldFile(d, "ziel.neu", "Neuling");
             std::filesystem::rename(d + "/ziel.neu", d + "/ziel.txt");
         },
         0, ESTALE},
        {"link replaced by the file it pointed to",
         [](const std::string& d, const std::string&) {
             // "verweis" is now the very file it used to lead to, so the inode reached is the same
             // as when listed. It is still refused, because the listing showed a link there and
             // not a file.
             std::filesystem::rename(d + "/ziel.txt", d + "/verweis");
         },
         0, ESTALE},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
        const std::string here = FixtureVolumes::makeDir(dir, "hier");
        const std::string elsewhere = FixtureVolumes::makeDir(dir, "anderswo");
        makeOldFile(here, "brief.txt", "Inhalt");
        makeOldFile(here, "ziel.txt", "Ziel");
        ::symlink("ziel.txt", (here + "/verweis").c_str());
        makeOldFile(elsewhere, "geheim.txt", "geheim");
        const DirectoryHandle handle = handleOn(here);
        std::vector<std::string> names;
        std::vector<platform::FileIdentity> identities;
        // Names and identities are filled in parallel: identities[i] belongs to names[i]. The map
        // below makes them available by name, so the order of the listing does not matter.
        ASSERT_EQ(handle.listFiles(names, &identities), 0);
        ASSERT_EQ(names.size(), identities.size());
        std::map<std::string, platform::FileIdentity> listed;
        for (std::size_t i = 0; i < names.size(); ++i)
            listed[names[i]] = identities[i];
        // Preconditions of the cases: the listing must have recognised the link and recorded the
        // inode of its target, or the expected codes below would prove nothing.
        ASSERT_TRUE(listed["verweis"].isLink);
        ASSERT_EQ(listed["verweis"].targetInode, listed["ziel.txt"].inode);
        k.afterListing(here, elsewhere);
        auto expected = snapshotTree(dir);
        // The entry is altered only when the stamp should succeed. Index access on a map inserts
        // missing keys, and in the last case hier/ziel.txt no longer exists, so an unconditional
        // assignment would add a file that is not there.
        if (k.briefResult == 0)
            expected["hier/brief.txt"] = expected["hier/brief.txt"].modifiedAt(stampedUtc);
        if (k.linkResult == 0)
            expected["hier/ziel.txt"] = expected["hier/ziel.txt"].modifiedAt(stampedUtc);

        platform::StampedFile stamped;
        // The same moment as stampedUtc, converted from local time here, with zero nanoseconds.
        // The last member is the access time to put back; left empty, it keeps the file's own.
        const platform::StampTimes times{{platform::instantOfLocalTime(*platform::unpackFileStamp(stamp)), 0}, {}, {}};
        EXPECT_EQ(platform::setLastWriteTime(handle, "brief.txt", listed["brief.txt"], times, stamped), k.briefResult);
        EXPECT_EQ(platform::setLastWriteTime(handle, "verweis", listed["verweis"], times, stamped), k.linkResult);

        EXPECT_EQ(snapshotTree(dir), expected);
    }
}

// Stamps a file directly and another through a link, checks the records, and takes both stamps
// back. Equality with the first snapshot shows that the nanoseconds of the old time survive the
// round trip.
TEST_F(LastWriteTimeTest, AStampTellsWhatItChangedAndIsTakenBackToTheNanosecond)
{
    const std::string dir = FixtureVolumes::makeDir(root, "zurueck");
    const std::string brief = makeOldFile(dir, "brief.txt", "Liebe Anna,\n");
    makeOldFile(dir, "ziel.txt", "Ziel");
    ::symlink("ziel.txt", (dir + "/verweis").c_str());
    const DirectoryHandle handle = handleOn(dir);
    const auto before = snapshotTree(dir);
    struct stat target {};
    ::stat((dir + "/ziel.txt").c_str(), &target);

    platform::StampedFile direct, viaLink;
    ASSERT_EQ(platform::setLastWriteTime(handle, "brief.txt", stamp, direct), 0);
    ASSERT_EQ(platform::setLastWriteTime(handle, "verweis", stamp, viaLink), 0);

    // Splits the nanosecond count into whole seconds and a remainder. The remainder is below
    // 1'000'000'000 and so fits into 32 bits.
    const platform::FileTime old{testing_support::kOldModificationNs / 1'000'000'000,
                                 static_cast<std::int32_t>(testing_support::kOldModificationNs % 1'000'000'000)};
    EXPECT_EQ(direct.inode, FileSnapshot::of(brief).inode);
    EXPECT_EQ(viaLink.inode, target.st_ino);  // the link's target
    EXPECT_EQ(viaLink.device, target.st_dev);
    for (const platform::StampedFile* s : {&direct, &viaLink}) {
        EXPECT_EQ(s->previous, old);
        // The extra parentheses keep the comma inside the braces from being read as a separator of
        // macro arguments.
        EXPECT_EQ(s->stamped, (platform::FileTime{stampedUtc, 0}));
    }
    DirectoryWatch watch(dir);

    EXPECT_EQ(platform::restoreLastWriteTime(handle, "verweis", viaLink), 0);
    EXPECT_EQ(platform::restoreLastWriteTime(handle, "brief.txt", direct), 0);

    // Only opens are ruled out, as restoring the time causes events too. The watch is read before
    // the snapshot, whose own opens would otherwise be found here.
    for (const std::string& event : watch.take())
        EXPECT_EQ(event.find("IN_OPEN"), std::string::npos) << event;
    EXPECT_EQ(snapshotTree(dir), before);  // nanoseconds included, access times untouched
}

// Both names are stamped, then one is changed. The untouched one acts as a control: it must still
// be taken back while the other returns its error.
TEST_F(LastWriteTimeTest, AStampIsTakenBackOnlyFromTheSameFileStillCarryingTheStampedTime)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> afterStamp;
        int error;
        bool linkChanged = false;  // the case changes "verweis", else "brief.txt"
    };
    // Gives a different file exactly the modification time the stamp left. The time then cannot
    // tell the files apart, and the refusal has to rest on the file's identity.
    const auto stampedTimes = [this](const std::string& path) {
        testing_support::setFileTimes(path, testing_support::kOldAccessNs, stampedUtc * 1'000'000'000);
    };
    // What every host can hold (stamped again, replaced, removed, read-only, a directory) is in
    // the shared StampingTest; here what only POSIX names can be.
    const Case cases[] = {
        {"link turned to another file carrying the stamped time",
         [&](const std::string& d) {
             std::filesystem::remove(d + "/verweis");
             makeOldFile(d, "anderes.txt", "anderes");
             stampedTimes(d + "/anderes.txt");
             ::symlink("anderes.txt", (d + "/verweis").c_str());
         },
         ESTALE, true},
        {"replaced by a FIFO",
         [](const std::string& d) {
             std::filesystem::remove(d + "/brief.txt");
             ::mkfifo((d + "/brief.txt").c_str(), 0666);
         },
         EINVAL},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
        makeOldFile(dir, "brief.txt", "Inhalt");
        makeOldFile(dir, "ziel.txt", "Ziel");
        ::symlink("ziel.txt", (dir + "/verweis").c_str());
        const DirectoryHandle handle = handleOn(dir);
        platform::StampedFile brief, verweis;
        ASSERT_EQ(platform::setLastWriteTime(handle, "brief.txt", stamp, brief), 0);
        ASSERT_EQ(platform::setLastWriteTime(handle, "verweis", stamp, verweis), 0);
        k.afterStamp(dir);
        const auto before = snapshotTree(dir);
        DirectoryWatch watch(dir);

        const int briefResult = platform::restoreLastWriteTime(handle, "brief.txt", brief);
        const int linkResult = platform::restoreLastWriteTime(handle, "verweis", verweis);

        // The entry the case changed is left alone with its code; the other is taken back.
        EXPECT_EQ(k.linkChanged ? linkResult : briefResult, k.error);
        EXPECT_EQ(k.linkChanged ? briefResult : linkResult, 0);
        auto expected = before;
        // If the link was changed, brief.txt is the one restored; otherwise it is ziel.txt, since
        // the time of a link's stamp sits on its target. In the link case ziel.txt therefore keeps
        // the stamped time.
        const std::string restored = k.linkChanged ? "brief.txt" : "ziel.txt";
        expected[restored].modificationNs = testing_support::kOldModificationNs;
        for (const std::string& event : watch.take())
            EXPECT_EQ(event.find("IN_OPEN"), std::string::npos) << event;
        EXPECT_EQ(snapshotTree(dir), expected);
    }
}

// The file itself stays the same throughout; only the record is altered before it is handed back.
// A refusal thus comes from comparing the record with the file.
TEST_F(LastWriteTimeTest, TakingBackRequiresTheFileHandleOrWithoutOneTheSize)
{
    // The record as the stamp made it, then altered as a file on the same inode number would
    // differ: another generation in its file handle, or, where no handle was had, another size.
    struct Case {
        const char* what;
        std::function<void(platform::StampedFile&)> alter;
        int error;
    };
    // Flipping bits with a nonzero mask is certain to change the last byte of the handle. Indexing
    // size - 1 needs a handle that is not empty, which the loop checks before it calls alter.
    const Case cases[] = {
        {"as stamped", [](platform::StampedFile&) {}, 0},
        {"another file handle (another generation of the inode)",
         [](platform::StampedFile& s) { s.handle.bytes[s.handle.size - 1] ^= 0x5a; }, ESTALE},
        {"no file handle, the same size", [](platform::StampedFile& s) { s.handle = {}; }, 0},
        {"no file handle, another size",
         [](platform::StampedFile& s) {
             s.handle = {};
             ++s.size;
         },
         ESTALE},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
        const std::string brief = makeOldFile(dir, "brief.txt", "Inhalt");
        const DirectoryHandle handle = handleOn(dir);
        platform::StampedFile stamped;
        ASSERT_EQ(platform::setLastWriteTime(handle, "brief.txt", stamp, stamped), 0);
        // Ends the whole test and not just the round: the cases share one file system, so the next
        // one would get no handle either.
        if (stamped.handle.size == 0) {
            std::printf("not built on this machine: the file system gives no file handle\n");
            return;
        }
        // "Inhalt" has six bytes. The last case raises the recorded size to 7, which no longer
        // matches the file.
        EXPECT_EQ(stamped.size, 6);
        k.alter(stamped);

        EXPECT_EQ(platform::restoreLastWriteTime(handle, "brief.txt", stamped), k.error);

        // A refused undo must leave the stamped time in place; a successful one brings the old
        // time back.
        EXPECT_EQ(FileSnapshot::of(brief).modificationNs,
                  k.error ? stampedUtc * 1'000'000'000 : testing_support::kOldModificationNs);
    }
}

// Reading a time has to work for a FIFO as well, which stamping refuses, and must follow a link to
// its target. No event at all may result.
TEST_F(LastWriteTimeTest, ReadsTheTimeOfANameWithoutOpeningIt)
{
    const std::string dir = FixtureVolumes::makeDir(root, "lesen");
    makeOldFile(dir, "brief.txt", "x");
    ::symlink("brief.txt", (dir + "/verweis").c_str());
    ::mkfifo((dir + "/rohr").c_str(), 0666);  // would block an open for reading
    const DirectoryHandle handle = handleOn(dir);
    // Default-constructed and not opened, so a call on it must return EBADF.
    const DirectoryHandle closed;
    struct Case {
        const DirectoryHandle* directory;
        const char* name;
        int error;
    };
    // Directory "a" does not exist, yet EINVAL is expected and not ENOENT: a name with a slash is
    // refused for its form.
    const Case cases[] = {
        {&handle, "brief.txt", 0}, {&handle, "verweis", 0},   {&handle, "rohr", 0},
        {&handle, "fehlt", ENOENT}, {&handle, "..", EINVAL},   {&handle, "a/brief.txt", EINVAL},
        {&closed, "brief.txt", EBADF},
    };
    DirectoryWatch watch(dir);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        platform::FileTime time;
        EXPECT_EQ(platform::getLastWriteTime(*k.directory, k.name, time), k.error);
        // The FIFO was created just now by mkfifo and carries the current time, so for it only the
        // result code can be checked.
        if (k.error == 0 && std::string(k.name) != "rohr") {
            EXPECT_EQ(testing_support::nanoseconds({static_cast<time_t>(time.seconds), time.nanoseconds}),
                      testing_support::kOldModificationNs);
        }
    }
    EXPECT_EQ(watch.take(), std::vector<std::string>{});
}

// The handle must stand for the directory itself and not for its path. A decoy directory with the
// same file name is put at the old path, so a lookup by path would stamp the wrong file.
TEST_F(LastWriteTimeTest, ADuplicatedHandleReachesTheSameDirectoryAfterTheFirstIsClosedAndTheDirectoryMoved)
{
    const std::string dir = FixtureVolumes::makeDir(root, "alt");
    makeOldFile(dir, "brief.txt", "x");
    DirectoryHandle first = handleOn(dir);
    DirectoryHandle copy;
    ASSERT_EQ(first.duplicate(copy), 0);
    // Closed before the copy is used, so the copy must hold the directory open on its own.
    first.close();
    std::filesystem::rename(dir, root + "/neu");
    FixtureVolumes::makeDir(root, "alt");
    makeOldFile(root + "/alt", "brief.txt", "Neuling");

    EXPECT_EQ(platform::setLastWriteTime(copy, "brief.txt", stamp), 0);
    EXPECT_EQ(FileSnapshot::of(root + "/neu/brief.txt").modificationNs, stampedUtc * 1'000'000'000);
    EXPECT_EQ(FileSnapshot::of(root + "/alt/brief.txt").modificationNs, testing_support::kOldModificationNs);
    DirectoryHandle none;
    // Duplicating a closed handle fails, and the destination must stay closed.
    EXPECT_EQ(first.duplicate(none), EBADF);
    EXPECT_FALSE(none.isOpen());
}

// A stamp that follows a reading puts back the access time the reading's look saw, in the same
// call; any other stamp leaves the access time alone.
TEST_F(LastWriteTimeTest, AListedStampPutsBackTheAccessTimeGivenAndOnlyThen)
{
    const std::string dir = FixtureVolumes::makeDir(root, "Fotos");
    const std::string path = makeOldFile(dir, "foto.jpg", "Bild");
    const DirectoryHandle handle = handleOn(dir);
    std::vector<std::string> names;
    std::vector<platform::FileIdentity> identities;
    ASSERT_EQ(handle.listFiles(names, &identities), 0);
    // With a single file in the directory, identities[0] is certain to belong to foto.jpg.
    ASSERT_EQ(names.size(), 1u);
    // Nonzero nanoseconds, so a loss of precision would show in the comparison below.
    const platform::FileTime modified{1'700'000'000, 987'654'321};
    struct Case {
        const char* what;
        std::optional<platform::FileTime> accessed;
        std::int64_t accessNs;
    };
    // The expected value is seconds times 1'000'000'000 plus nanoseconds: 1'000'000'000 seconds
    // and 111 nanoseconds give 1'000'000'000'000'000'111.
    const Case cases[] = {
        {"none given", std::nullopt, testing_support::kOldAccessNs},
        {"given", platform::FileTime{1'000'000'000, 111}, 1'000'000'000'000'000'111},
    };
    for (const Case& k : cases) {
        // Both times are reset in every round, so the second case does not start from what the
        // first one left. The identity from the listing must still match although the times were
        // set after it.
        testing_support::setFileTimes(path, testing_support::kOldAccessNs, testing_support::kOldModificationNs);
        platform::StampedFile stamped;
        ASSERT_EQ(platform::setLastWriteTime(handle, "foto.jpg", identities[0], {modified, {}, k.accessed}, stamped), 0)
            << k.what;
        const FileSnapshot after = FileSnapshot::of(path);
        EXPECT_EQ(after.accessNs, k.accessNs) << k.what;
        EXPECT_EQ(after.modificationNs, 1'700'000'000'987'654'321) << k.what;
    }
    platform::StampedFile stamped;
    // Nanoseconds run up to 999'999'999, so 1'000'000'000 is one too many. The call is refused
    // even though the modification time given is valid.
    EXPECT_EQ(platform::setLastWriteTime(handle, "foto.jpg", identities[0],
                                         {modified, {}, platform::FileTime{1, 1'000'000'000}}, stamped),
              EINVAL);
}
