#include "Display.h"

#include <windows.h>

namespace platform {

bool displayAvailable(std::string&)
{
    return true;  // a Windows session always has its desktop
}

bool runsUnderWine()
{
    // Wine's ntdll exports its version; Windows' own has no such function.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace platform
