#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/serial/Object.h"

namespace engine::serial {

// Limits that keep a hostile stream from taking unbounded memory or stack. Everything else a
// stream declares (string lengths, member counts, primitive array lengths) is checked against
// the bytes that remain before anything is allocated.
struct ReadLimits {
    // Records nested inside one record (value-type objects, nested arrays).
    std::size_t maxDepth = 32;
    // Objects of every kind: strings, class objects, arrays.
    std::size_t maxObjects = std::size_t{1} << 16;
    // Array elements summed over all arrays; a run-of-nulls record can declare many elements
    // with a few bytes, so these are counted and not bounded by the stream size.
    std::size_t maxArrayElements = std::size_t{1} << 20;
};

struct ReadOptions {
    ReadLimits limits;
    // Member types of classes that a stream may send without them (ClassWithMembers records),
    // matched by class name and member names. Without a match, and without an earlier record of
    // the same class with types, every member of such a record is read as an Object: each value
    // must then be a record of its own.
    std::vector<ClassLayout> knownClasses;
};

// Reads one binary object stream (header to message end). Bytes after the message end are
// ignored. The root of the graph is the object the header names. Throws ReadError.
Graph Read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

}  // namespace engine::serial
