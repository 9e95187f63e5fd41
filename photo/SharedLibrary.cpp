#include "SharedLibrary.h"

#include <dlfcn.h>

namespace photo {

// Its own symbols stay out of the program's global scope (RTLD_LOCAL); all are bound at once, so a
// library of the wrong make fails here rather than at a later call.
SharedLibrary::SharedLibrary(const std::string& fileName) : handle_(::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL))
{
}

void* SharedLibrary::symbol(const char* name) const
{
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

}  // namespace photo
