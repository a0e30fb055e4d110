#pragma once

// The fuzz entries linked into the replay program, by target name.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct FuzzEntry {
    std::string_view name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

const std::vector<FuzzEntry>& FuzzEntries();
