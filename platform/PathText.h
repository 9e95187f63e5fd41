#pragma once
// A path as bytes, tagged with the kind of path it is, so that one kind cannot be passed where
// another is meant. Made from a std::string only explicitly; bytes() gives the string back.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace platform {

template <class Kind>
class PathText {
public:
    PathText() = default;
    explicit PathText(std::string bytes) : bytes_(std::move(bytes)) {}

    const std::string& bytes() const& { return bytes_; }
    std::string bytes() && { return std::move(bytes_); }
    bool empty() const { return bytes_.empty(); }

    friend bool operator==(const PathText&, const PathText&) = default;
    friend bool operator<(const PathText& a, const PathText& b) { return a.bytes_ < b.bytes_; }
    friend std::ostream& operator<<(std::ostream& out, const PathText& path) { return out << path.bytes_; }

private:
    std::string bytes_;
};

}  // namespace platform

template <class Kind>
struct std::hash<platform::PathText<Kind>> {
    std::size_t operator()(const platform::PathText<Kind>& path) const noexcept
    {
        return std::hash<std::string>()(path.bytes());
    }
};
