#include "LookedFile.h"

#include "Errors.h"
#include "VolumeTimes.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/sysmacros.h>

namespace platform::host {

namespace {

constexpr int kMostHops = 40;  // as the kernel's own limit on links in one path

// The protected-symlink rule for a link owned by `owner` lying in the directory `at`.
int linkRule(int at, std::uint32_t owner)
{
    struct stat directory {};
    if (::fstat(at, &directory) != 0)
        return errno;
    constexpr mode_t shared = S_ISVTX | S_IWOTH;
    if ((directory.st_mode & shared) == shared && owner != ::geteuid() && owner != directory.st_uid)
        return error::StrangersLink;
    return 0;
}

// Follows the link the look's entry holds, lying in `dir`: its text as it is in that very link,
// resolved as the kernel would (relative to the link's directory). Where it ends in another link,
// that one is judged by the rule in its own directory and followed in turn.
int followLink(int dir, LookedFile& look)
{
    PathHandle heldDirectory;  // the directory of a further link; `dir` for the first
    int at = dir;
    PathHandle further;        // a further link, once one is met
    int link = look.entry.fd();
    std::uint32_t owner = look.own.stx_uid;
    for (int hop = 0; hop < kMostHops; ++hop) {
        if (const int refused = linkRule(at, owner))
            return refused;
        char text[PATH_MAX + 1];
        const ssize_t n = ::readlinkat(link, "", text, PATH_MAX);
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOENT;
        text[n] = '\0';
        const std::string path(text, static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
        PathHandle target;
        if (last.empty() || last == "." || last == "..") {
            // Ends in a directory, whatever links lead there: no file to stamp.
            if (const int err = target.open(at, text, true))
                return err;
            if (const int err = statxOf(target.fd(), look.file))
                return err;
            look.target = std::move(target);
            return 0;
        }
        PathHandle parent;
        int parentFd = at;
        if (slash != std::string::npos) {
            const std::string head = slash == 0 ? std::string("/") : path.substr(0, slash);
            if (const int err = parent.open(at, head.c_str(), true, O_DIRECTORY))
                return err;
            parentFd = parent.fd();
        }
        if (const int err = target.open(parentFd, last.c_str(), false))
            return err;
        struct statx reached {};
        if (const int err = statxOf(target.fd(), reached))
            return err;
        if (!S_ISLNK(reached.stx_mode)) {
            look.file = reached;
            look.target = std::move(target);
            return 0;
        }
        if (slash != std::string::npos) {
            heldDirectory = std::move(parent);
            at = heldDirectory.fd();
        }
        further = std::move(target);
        link = further.fd();
        owner = reached.stx_uid;
    }
    return ELOOP;
}

bool bornSince(const struct statx& st, std::int64_t listedAt)
{
    if (!givesBirthTime(st))
        return false;
    const std::int64_t born = static_cast<std::int64_t>(st.stx_btime.tv_sec) * 1'000'000'000 + st.stx_btime.tv_nsec;
    return born >= listedAt;
}

}  // namespace

int statxOf(int fd, struct statx& looked)
{
    return ::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, kLookedFields, &looked) == 0 ? 0 : errno;
}

int lookAtName(int dir, const std::string& name, const FileIdentity* required, LookRefusal refusal,
               LookedFile& look)
{
    if (required && !required->known)
        required = nullptr;
    if (const int err = look.entry.open(dir, name.c_str(), false))
        return err;
    if (const int err = statxOf(look.entry.fd(), look.own))
        return err;
    const bool isLink = S_ISLNK(look.own.stx_mode);
    look.found = {deviceOf(look.own), static_cast<std::uint64_t>(look.own.stx_ino), 0, 0, isLink, true};
    // A link is followed only where the name was that very link before.
    if (required && (isLink != required->isLink ||
                     (isLink && (look.found.device != required->device || look.found.inode != required->inode))))
        return error::Stale;
    look.file = look.own;
    if (isLink) {
        // The list shows links to files: the target is what gets stamped.
        if (const int err = followLink(dir, look))
            return err;
        look.found.targetDevice = deviceOf(look.file);
        look.found.targetInode = static_cast<std::uint64_t>(look.file.stx_ino);
    }
    if (refusal)
        if (const int refused = refusal(look.file))
            return refused;
    if (!required)
        return 0;
    const FileIdentity& found = look.found;
    if (found.device != required->device || found.inode != required->inode ||
        found.targetDevice != required->targetDevice || found.targetInode != required->targetInode)
        return error::Stale;
    // The same numbers may be a new file on a reused inode: its birth time tells, where the
    // volume's birth times are this machine's own.
    const auto bornAfterListing = [&](const struct statx& st, int fd) {
        return bornSince(st, required->listedAt) && volumeTimesOf(fd, true, st.stx_mnt_id).birthTimesOwn;
    };
    if (required->listedAt != 0 && (bornAfterListing(look.own, look.entry.fd()) ||
                                    (isLink && bornAfterListing(look.file, look.target.fd()))))
        return error::Stale;
    return 0;
}

}  // namespace platform::host
