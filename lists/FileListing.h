#pragma once
// The names a file list shows, with the identity each had when it was read.

#include "platform/FileTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

// What the list shows of one directory: its file names in the order shown and, beside each, the
// identity the name had when it was read. The names lie end to end in one block of bytes, in the
// order they were read, each followed by a NUL; the order shown is a list of read positions.
class FileListing {
public:
    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    // The name shown in `row`, valid as long as the listing lives.
    std::string_view name(std::size_t row) const { return readName(order_[row]); }
    const platform::FileIdentity& identity(std::size_t row) const { return identities_[order_[row]]; }
    // The row that shows `name`, -1 when none does.
    int find(std::string_view name) const;
    // The bytes of the names themselves, and the bytes the listing holds for everything.
    std::size_t nameBytes() const { return bytes_.size() - starts_.size() + 1; }
    std::size_t heldBytes() const;

    // Building one, as the directory is read: room for what is expected, then each name with
    // its identity (false when the names no longer fit 32-bit offsets: nothing is added), then
    // the order they are shown in, as read positions.
    void reserve(std::size_t names, std::size_t bytes);
    bool append(std::string_view name, const platform::FileIdentity& identity)
    {
        const std::size_t end = bytes_.size() + name.size() + 1;
        if (end > std::numeric_limits<std::uint32_t>::max())
            return false;
        bytes_.append(name);
        bytes_.push_back('\0');
        starts_.push_back(static_cast<std::uint32_t>(end));
        identities_.push_back(identity);
        return true;
    }
    std::size_t readCount() const { return identities_.size(); }
    std::string_view readName(std::size_t position) const
    {
        return {bytes_.data() + starts_[position], starts_[position + 1] - starts_[position] - 1};
    }
    void setOrder(std::vector<std::uint32_t> order);
    // The read position shown in `row`.
    std::uint32_t position(std::size_t row) const { return order_[row]; }
    // Shows the rows in another order: `less` compares two read positions, ties keep the order
    // by name. The name order itself is kept to come back to.
    void reorder(const std::function<bool(std::uint32_t, std::uint32_t)>& less, bool byNameDescending = false);

private:
    std::string bytes_;
    std::vector<std::uint32_t> starts_{0};  // read position to its name's offset; one more, the end
    std::vector<platform::FileIdentity> identities_;  // by read position
    std::vector<std::uint32_t> order_;                // row to read position
    std::vector<std::uint32_t> nameRank_;             // read position to its row in name order,
                                                      // made before the first other order
};

}  // namespace lists
