#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/serial/Object.h"

namespace engine::serial {

struct WriteOptions {
    // Write a text equal to one written before as a reference to it. When false, only the
    // same string object is shared, as a .NET or Mono formatter does.
    bool reuseEqualStrings = true;
    // Value-type objects nested inside one another.
    std::size_t maxDepth = 32;
};

// Writes the graph below root as one binary object stream, record for record as the .NET and
// Mono formatters do: header, libraries before their first use, the root, then every
// referenced object in the order it was first referenced, then the message end. Object ids
// are given in the order objects are met, value-type objects written in place taking the
// negated next id. Throws WriteError.
std::vector<std::uint8_t> Write(const Object& root, const WriteOptions& options = {});

}  // namespace engine::serial
