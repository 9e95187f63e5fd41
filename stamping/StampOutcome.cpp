#include "StampOutcome.h"

namespace stamping {

void StampOutcome::refused(const std::string& name)
{
    ++notChanged;
    if (firstRefused.size() < kNamesShown)
        firstRefused.push_back(name);
}

void StampOutcome::leftWithoutDate(const std::string& name)
{
    ++withoutDate;
    if (firstWithoutDate.size() < kNamesShown)
        firstWithoutDate.push_back(name);
}

}  // namespace stamping
