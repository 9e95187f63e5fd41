#pragma once
// A shared library opened by its file name when a reader first needs it, not with the program:
// libheif and libavformat bring codec libraries whose loading would lengthen every start. It
// stays loaded for the rest of the process. A library that is not installed is simply not open.

#include <string>

namespace photo {

class SharedLibrary {
public:
    explicit SharedLibrary(const std::string& fileName);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isOpen() const { return handle_ != nullptr; }

    // Points `function` at the library's function `name`; false (and a null function) where the
    // library is not open or has no such function.
    template <typename F>
    bool take(const char* name, F& function) const
    {
        function = reinterpret_cast<F>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name) const;

    void* handle_ = nullptr;
};

}  // namespace photo
