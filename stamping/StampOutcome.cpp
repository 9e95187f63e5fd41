#include "StampOutcome.h"

#include <algorithm>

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

void StampOutcome::leftAloneFor(int error, const std::string& name)
{
    auto group = std::find_if(leftAlone.begin(), leftAlone.end(), [error](const LeftAlone& g) { return g.error == error; });
    if (group == leftAlone.end())
        group = leftAlone.insert(leftAlone.end(), LeftAlone{error, 0, {}});
    ++group->count;
    if (group->firstNames.size() < kNamesShown)
        group->firstNames.push_back(name);
}

std::size_t StampOutcome::leftAloneCount() const
{
    std::size_t count = 0;
    for (const LeftAlone& group : leftAlone)
        count += group.count;
    return count;
}

}  // namespace stamping
