#pragma once
// Whether a graphical display can be reached, asked before the toolkit would abort without one.

#include <string>

namespace platform {

// True when a window can be shown; otherwise `why` says what is missing, in German.
bool displayAvailable(std::string& why);

// True when the program runs under Wine, not on Windows itself (never on Linux).
bool runsUnderWine();

}  // namespace platform
