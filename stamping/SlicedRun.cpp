#include "SlicedRun.h"

#include <cstdlib>
#include <string>

namespace stamping {

WorkerCount workerCount()
{
    if (const char* forced = std::getenv("STEMPELIX_STAMP_WORKERS"); forced && *forced) {
        char* end = nullptr;
        const long n = std::strtol(forced, &end, 10);
        if (*end == '\0' && n >= 0 && n <= 64)
            return {static_cast<unsigned>(n), true};
    }
    const unsigned processors = std::thread::hardware_concurrency();
    return {processors > 1 ? std::min(processors - 1, 4u) : 0u, false};
}

}  // namespace stamping
