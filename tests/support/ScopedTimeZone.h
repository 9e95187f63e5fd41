#pragma once
// A time zone set for one test.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testing_support {

#ifdef _WIN32
// Under Wine the process keeps the zone it started in (the tests run with TZ=Europe/Berlin set
// in their environment), so there is nothing to set here.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char*) {}
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
};
#else
// Sets TZ for as long as it lives; the previous zone comes back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            saved_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};
#endif

}  // namespace testing_support
