#include "CommandRun.h"

#include "StampTexts.h"

#include <algorithm>
#include <limits>

namespace app {

namespace {

int countFor(std::size_t total)
{
    // A larger total is capped at the greatest int; a plain cast could make it negative.
    return static_cast<int>(std::min<std::size_t>(total, std::numeric_limits<int>::max()));
}

}  // namespace

CommandRun::CommandRun(QWidget* window, Kind kind, std::size_t total, RefreshSchedule& refreshes)
    : refreshesWait_(refreshes), progress_(window, countFor(total), [kind](int done, int all) {
          if (kind == Kind::Counting)
              return QStringLiteral("Dateien werden gezählt …\n%1 gefunden").arg(filesText(static_cast<std::size_t>(done)));
          const QString doing = kind == Kind::Stamping ? QStringLiteral("Dateien werden geändert …")
                                                       : QStringLiteral("Dateien werden zurückgesetzt …");
          return doing + QStringLiteral("\n%1 von %2").arg(countText(static_cast<std::size_t>(done)),
                                                           filesText(static_cast<std::size_t>(all)));
      })
{
    ++running_;
}

CommandRun::~CommandRun()
{
    --running_;
}

}  // namespace app
