#pragma once
// The class library's error classes. Every error a handler raises is one of these.

#include <stdexcept>
#include <string>

namespace ui {

// Base of the library's errors; the message is UTF-8 text.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A text or value that cannot be converted (a date that does not exist, a date text that does not read).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A directory or drive that cannot be entered or read; carries the system's error code.
class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode);
    int errorCode() const { return errorCode_; }

private:
    int errorCode_;
};

}  // namespace ui
