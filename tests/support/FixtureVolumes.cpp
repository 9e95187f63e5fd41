/*
 * Builds a throwaway directory tree whose subdirectories act as drives, and swaps it in for the
 * host's drive table. The constructor makes the base directory and remembers the current one;
 * addDrive fills a private table that takes effect with install, so drives are added first. The
 * destructor undoes this in turn: current directory, drive table, then the files. The static
 * helpers work on any host directory and need no fixture object.
 */
#include "FixtureVolumes.h"

#include "platform/FileSystem.h"
#include "platform/HostPath.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace testing_support {

namespace {

// A host path as the standard library takes it: bytes as they are on POSIX, UTF-8 on Windows.
std::filesystem::path fsPath(const std::string& path)
{
#ifdef _WIN32
    // A plain std::string would be read in the system's code page here; char8_t marks the bytes as
    // UTF-8.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
    return std::filesystem::path(path);
#endif
}

// The same path in the form that takes every name as it is ("nul" is then no device).
std::filesystem::path literalPath(const std::string& path)
{
#ifdef _WIN32
    // Paths that start with two backslashes are shares or already literal and stay as they are;
    // "C:\tmp\nul" becomes "\\?\C:\tmp\nul".
    return fsPath(path.rfind("\\\\", 0) == 0 ? path : "\\\\?\\" + path);
#else
    return fsPath(path);
#endif
}

std::string hostString(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return platform::normaliseHostPath(std::string(text.begin(), text.end()));
#else
    return path.string();
#endif
}

}  // namespace

FixtureVolumes::FixtureVolumes()
{
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100 && base_.empty(); ++attempt) {
        const std::filesystem::path candidate = temp / ("stempelix-test-" + std::to_string(random()));
        // create_directory returns false for a directory that already exists, so another run's
        // tree is not adopted and the loop draws a new number. The canonical form has links
        // resolved, which lets tests compare paths below it with the current directory.
        if (std::filesystem::create_directory(candidate))
            base_ = hostString(std::filesystem::canonical(candidate));
    }
    if (base_.empty())
        throw std::runtime_error("no temporary directory");
    savedCwd_ = hostCurrentDirectory();
}

FixtureVolumes::~FixtureVolumes()
{
    // The file system calls here report through ec instead of throwing, since an exception leaving
    // a destructor ends the process.
    std::error_code ec;
    // Leave the tree before deleting it: Windows does not remove a directory that is a process's
    // current one.
    std::filesystem::current_path(fsPath(savedCwd_), ec);
    platform::FileSystem::instance().installDriveTable(platform::hostDriveTable());
    // Tests may leave read-only entries behind; give write bits back before removing.
    for (auto it = std::filesystem::recursive_directory_iterator(literalPath(base_), ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Changing permissions follows links, so a link could otherwise alter a target outside the
        // tree.
        if (!it->is_symlink(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(literalPath(base_), ec);
}

std::string FixtureVolumes::addDrive(char letter, platform::DriveType type, bool hasMedium)
{
    // The letter is used as given, so 'C' yields "drive_C"; tests of drive captions rely on this
    // name.
    const std::string root = join(base_, "drive_" + std::string(1, letter));
    std::filesystem::create_directories(fsPath(root));
    platform::Drive drive;
    drive.hostRoot = root;
    drive.type = type;
    drive.hasMedium = hasMedium;
    table_.set(letter, drive);
    return root;
}

void FixtureVolumes::install(const std::string& startDirectory)
{
    if (!startDirectory.empty())
        std::filesystem::current_path(fsPath(startDirectory));
    platform::FileSystem::instance().installDriveTable(table_);
}

std::string FixtureVolumes::join(const std::string& parent, const std::string& relative)
{
    // Appends one component at a time so that joinHost sets the separators. "Fotos/Urlaub" adds
    // [0, 5), then [6, 12), and stops at start 13. Empty pieces are skipped, so doubled or
    // trailing slashes do no harm and an empty relative path returns the parent.
    std::string path = parent;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        if (end > start)
            path = platform::joinHost(path, relative.substr(start, end - start));
        start = end + 1;
    }
    return path;
}

std::string FixtureVolumes::makeDir(const std::string& parent, const std::string& relative)
{
    const std::string path = join(parent, relative);
    std::filesystem::create_directories(fsPath(path));
    return path;
}

std::string FixtureVolumes::makeFile(const std::string& parent, const std::string& relative,
                                     const std::string& contents)
{
    const std::string path = join(parent, relative);
    std::filesystem::create_directories(fsPath(path).parent_path());
    // Binary mode keeps line ends as given; the temporary stream closes at the end of the
    // statement, so the contents are written out before the path is returned.
    std::ofstream(fsPath(path), std::ios::binary) << contents;
    return path;
}

std::string FixtureVolumes::hostCurrentDirectory()
{
    return hostString(std::filesystem::current_path());
}

}  // namespace testing_support
