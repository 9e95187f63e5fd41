#pragma once
// The chosen date and time as one value that knows when nothing has been chosen yet.

#include <optional>

namespace zeit {

// A date-time value (days since 30 December 1899, the fraction the time of day, local time) that
// reads and writes as that double; the value 0 stands for "nothing chosen yet".
class ChosenTime {
public:
    static constexpr double None = 0;

    constexpr ChosenTime() = default;
    constexpr ChosenTime& operator=(double value)
    {
        value_ = value;
        return *this;
    }
    constexpr operator double() const { return value_; }

    constexpr bool isNone() const { return value_ == None; }
    // The chosen value; nullopt while nothing has been chosen.
    constexpr std::optional<double> chosen() const
    {
        return isNone() ? std::nullopt : std::optional<double>(value_);
    }

private:
    double value_ = None;
};

}  // namespace zeit
