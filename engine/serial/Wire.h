#pragma once

// Record codes of the binary object stream and what the reader and writer share about them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/serial/Object.h"

namespace engine::serial::wire {

enum class Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The text between single quotes, for error messages.
std::string Quote(std::string_view text);

// True for the wire codes of the primitive types this module supports.
bool IsSupportedPrimitive(std::uint8_t code);

// Fewest bytes one value of the type takes on the wire (Char is 1 to 4 bytes of UTF-8).
std::size_t MinimumSize(PrimitiveType type);

}  // namespace engine::serial::wire
