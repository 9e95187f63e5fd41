#include "Display.h"

namespace platform {

bool displayAvailable(std::string&)
{
    return true;  // a Windows session always has its desktop
}

}  // namespace platform
