#pragma once
// Counts of the host calls that moving the lists costs, so that tests can hold them to what one
// move needs.

namespace platform {

struct HostCalls {
    int lookups = 0;   // path forms resolved to host directories (from memory or from disk)
    int opens = 0;     // directories opened
    int enters = 0;    // changes of the current directory
    int listings = 0;  // directories read for the file list
};

// The process's counts since the last reset (assign HostCalls{} to reset).
HostCalls& hostCalls();

}  // namespace platform
