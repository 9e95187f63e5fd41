#include "FileListing.h"

#include <algorithm>

namespace lists {

int FileListing::find(std::string_view name) const
{
    for (std::size_t row = 0; row < order_.size(); ++row)
        if (this->name(row) == name)
            return static_cast<int>(row);
    return -1;
}

std::size_t FileListing::heldBytes() const
{
    return bytes_.capacity() + starts_.capacity() * sizeof(std::uint32_t) +
           identities_.capacity() * sizeof(platform::FileIdentity) + order_.capacity() * sizeof(std::uint32_t);
}

void FileListing::reserve(std::size_t names, std::size_t bytes)
{
    bytes_.reserve(bytes + names);
    starts_.reserve(names + 1);
    identities_.reserve(names);
}

void FileListing::setOrder(std::vector<std::uint32_t> order)
{
    order_ = std::move(order);
    // What the reading's growth left over is given back: the listing is held as long as shown.
    bytes_.shrink_to_fit();
    starts_.shrink_to_fit();
    identities_.shrink_to_fit();
}

void FileListing::reorder(const std::function<bool(std::uint32_t, std::uint32_t)>& less, bool byNameDescending)
{
    if (nameRank_.size() != order_.size()) {
        // The order the listing was read in is the name order: kept as each position's rank.
        nameRank_.assign(order_.size(), 0);
        for (std::uint32_t row = 0; row < order_.size(); ++row)
            nameRank_[order_[row]] = row;
    }
    std::vector<std::uint32_t> order(order_.size());
    for (std::uint32_t p = 0; p < order.size(); ++p)
        order[nameRank_[p]] = p;  // back in name order
    if (byNameDescending)
        std::reverse(order.begin(), order.end());
    if (less)
        std::stable_sort(order.begin(), order.end(), less);
    order_ = std::move(order);
}

}  // namespace lists
