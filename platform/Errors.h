#pragma once
// The platform layer's error codes. 0 is success; every failure is nonzero. The named codes carry
// the values that the same errors have as errno on Linux, so the POSIX backend hands errno on as
// it is; the Win32 backend maps its system's codes onto them (errorFromWin32), and any code it
// cannot name becomes OtherHostError + the system's code.

namespace platform::error {

constexpr int NotPermitted = 1;       // the host lets only the file's owner set its times
constexpr int NotFound = 2;           // no such file or directory
constexpr int BadHandle = 9;          // no open directory to work in
constexpr int TryAgain = 11;          // a reading stopped at the budget it was given; call again to go on
constexpr int AccessDenied = 13;      // the host or our own read-only rule refuses
constexpr int Busy = 16;              // another program holds the file without sharing it
constexpr int CrossDevice = 18;       // on another mounted volume
constexpr int NoDevice = 19;          // no drive on that letter
constexpr int NotDirectory = 20;
constexpr int IsDirectory = 21;
constexpr int InvalidArgument = 22;   // no valid path form, name or stamp
constexpr int ReadOnlyVolume = 30;    // the volume is mounted read-only or its medium write-protected
constexpr int OutOfRange = 34;        // the time a stamp works out lies beyond what a file time holds
constexpr int NoMoreFiles = 61;       // a search has no more entries
constexpr int AddressInUse = 98;      // another instance listens on the channel already
constexpr int Stale = 116;            // the name no longer is the entry that was listed or stamped
                                      // (replaced since it was shown), or was replaced during an open
constexpr int NoMedium = 123;         // the drive has no medium
// The program's own code, where the host's code (EPERM on Linux) does not tell the cause.
constexpr int Unchangeable = 0x8000;  // the file is immutable or append-only (chattr +i, +a)
constexpr int NotStored = 0x8001;     // the volume did not keep the time set (read back after the stamp);
                                      // the file's old time was put back where it had changed
constexpr int BeyondVolume = 0x8002;  // the time lies outside what the volume stores; nothing was set
constexpr int StrangersLink = 0x8003; // a link of another user in a sticky world-writable directory,
                                      // which the kernel's protected-symlink rule would not follow
constexpr int Unreadable = 0x8004;    // the very file looked at cannot be opened for reading (no /proc)
constexpr int OtherHostError = 0x10000;

}  // namespace platform::error
