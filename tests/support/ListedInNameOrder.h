#pragma once
// The files of an open directory as the file list shows them: listed with their identities, in
// name order.

#include "platform/DirectoryHandle.h"
#include "stamping/CommandFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

inline void listInNameOrder(platform::DirectoryHandle& handle, std::unique_ptr<stamping::NamedFiles>& files)
{
    std::vector<std::string> names;
    std::vector<platform::FileIdentity> identities;
    ASSERT_EQ(handle.listFiles(names, &identities), 0);
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    files = std::make_unique<stamping::NamedFiles>(handle);
    for (std::size_t i : order)
        files->add(names[i], identities[i]);
}

}  // namespace testing_support
