// Broken and hostile streams: every one must end in a ReadError with an offset, never in a
// crash, a hang or an allocation the stream did not pay for.

#include <gtest/gtest.h>

#include <random>

#include "SerialTestSupport.h"
#include "engine/serial/Error.h"
#include "engine/serial/Reader.h"
#include "engine/serial/Writer.h"

namespace serial_test {
namespace {

using namespace code;

// Well-formed streams from the data folder, the starting point for the cutting and mutating tests.
const char* const kVectors[] = {"settings_nulls.zsv", "gamedata_shared.zsv", "level_waves.zrn",
                                "animal_info.bin"};

// Reads and, when that works, writes the graph again: neither may fail other than cleanly.
void ReadAndRewrite(const std::vector<std::uint8_t>& bytes) {
    // Declared outside the first try block so that the objects are still alive when the second one
    // writes them.
    Graph graph;
    try {
        graph = Read(bytes);
    } catch (const ReadError& error) {
        // An offset equal to the size is allowed: it is what a stream that ends too early reports.
        // An exception of another type is not caught here and fails the test.
        EXPECT_LE(error.Offset(), bytes.size());
        return;
    }
    try {
        // A damaged stream may still read as a graph the writer cannot express, so WriteError is
        // an accepted end.
        Write(*graph.Root());
    } catch (const WriteError&) {
    }
}

// Turns a read into its error text. A stream that reads well gives "no error", which matches none
// of the expected messages, and leaves *offset as the caller set it.
std::string ReadFailure(const Bytes& stream, std::size_t* offset = nullptr,
                        const ReadOptions& options = {}) {
    try {
        Read(stream.Data(), options);
    } catch (const ReadError& error) {
        if (offset != nullptr) *offset = error.Offset();
        return error.what();
    }
    return "no error";
}

TEST(HostileInput, EveryTruncationIsAnError) {
    for (const char* name : kVectors) {
        std::vector<std::uint8_t> bytes = ReadBinary(DataDir() / name);
        ASSERT_FALSE(bytes.empty()) << name;
        // Runs over every proper prefix, from no bytes at all to one byte short. Even the loss of
        // the last byte must be noticed, so a reader may not stop before the end record.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + length);
            EXPECT_THROW(Read(prefix), ReadError) << name << " cut at " << length;
        }
    }
}

TEST(HostileInput, MutatedVectorsNeverCrash) {
    // A fixed seed gives the same sequence on every platform, so a failing round can be repeated.
    std::mt19937 random(20240314);
    for (const char* name : kVectors) {
        std::vector<std::uint8_t> original = ReadBinary(DataDir() / name);
        for (int round = 0; round < 3000; ++round) {
            std::vector<std::uint8_t> bytes = original;
            // One to four changes a round. They may hit the same byte twice, so a round can also
            // end up with the original, which ReadAndRewrite accepts.
            int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i) {
                std::size_t at = random() % bytes.size();
                switch (random() % 3) {
                    case 0:
                        bytes[at] = static_cast<std::uint8_t>(random());
                        break;
                    case 1:
                        bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                        break;
                    default:
                        // Extreme values for lengths and counts: as the top byte of a
                        // little-endian 32-bit number, 0x7f makes it huge and 0xff makes it
                        // negative.
                        bytes[at] = (random() % 2) != 0 ? 0xff : 0x7f;
                        break;
                }
            }
            ReadAndRewrite(bytes);
        }
    }
}

TEST(HostileInput, RandomBytesNeverCrash) {
    std::mt19937 random(7);
    for (int round = 0; round < 5000; ++round) {
        Bytes stream;
        // Even rounds start with a valid header and a root id from 0 to 3, so that they reach the
        // record reader; odd rounds test the very first byte as well.
        if (round % 2 == 0) stream.Header(static_cast<std::int32_t>(random() % 4));
        std::size_t length = random() % 200;
        for (std::size_t i = 0; i < length; ++i) {
            // Mostly record codes and small numbers, so the reader gets past the first record.
            stream.U8(static_cast<std::uint8_t>((random() % 4) == 0 ? random() : random() % 18));
        }
        ReadAndRewrite(stream.Data());
    }
}

struct HugeCase {
    const char* name;
    Bytes stream;
    const char* message;
};

std::vector<HugeCase> HugeCases() {
    std::vector<HugeCase> cases;
    {
        Bytes b;
        // Lengths are stored seven bits to a byte, low bits first. Four times 0xff gives 28 set
        // bits and 0x07 the next three, which makes 2^31-1, with only the two bytes of Str behind
        // it.
        b.Header().U8(kObjectString).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x07).Str("x");
        cases.push_back({"string of 2^31-1 bytes", b, "stream ends early"});
    }
    {
        Bytes b;
        // Here the fifth byte brings seven more bits, 35 in all, so the prefix itself is refused
        // before any length comes of it.
        b.Header().U8(kObjectString).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x7f);
        cases.push_back({"length prefix of more than 31 bits", b, "length prefix is too long"});
    }
    {
        Bytes b;
        b.Header()
            .Library(2)
            .U8(kClassWithMembersAndTypes)
            .I32(1)
            .Str("C")
            .I32(0x7fffffff)
            .Str("m");
        cases.push_back({"2^31-1 members", b, "member count exceeds the stream size"});
    }
    {
        Bytes b;
        b.Header().Library(2).U8(kClassWithMembersAndTypes).I32(1).Str("C").I32(-1);
        cases.push_back({"negative member count", b, "member count is negative"});
    }
    {
        Bytes b;
        // 65536 values of 8 bytes would need 524288 bytes, while 4 are left. The count alone looks
        // modest, so the check has to multiply by the element size.
        b.Header().U8(kArraySinglePrimitive).I32(1).I32(0x10000).U8(kInt64).I32(0);
        cases.push_back({"primitive array longer than the stream", b,
                         "primitives is longer than the rest of the stream"});
    }
    {
        Bytes b;
        // A null run costs five bytes whatever its count, so comparing with the stream size cannot
        // catch this one; a limit on elements has to.
        b.Header().U8(kArraySingleObject).I32(1).I32(0x7fffffff).U8(kNullMultiple).I32(0x7fffffff);
        b.End();
        cases.push_back(
            {"2^31-1 nulls for five bytes", b, "exceeds the limit of 1048576 elements"});
    }
    {
        // Each array is within the limit; together they are not.
        Bytes b;
        // The outer array refers to objects 2 and 3, which follow it. Each has 600000 elements,
        // below the limit of 1048576, but together they make 1200000.
        b.Header().U8(kArraySingleObject).I32(1).I32(3).U8(kMemberReference).I32(2);
        b.U8(kMemberReference).I32(3).U8(kObjectNull);
        for (std::int32_t id : {2, 3}) {
            b.U8(kArraySingleString).I32(id).I32(600000).U8(kNullMultiple).I32(600000);
        }
        b.End();
        cases.push_back({"arrays that add up to too many elements", b, "elements in one stream"});
    }
    {
        Bytes b;
        // The array has three elements and the run claims four nulls, so it would write one past
        // the end.
        b.Header().U8(kArraySingleString).I32(1).I32(3).U8(kNullMultiple256).U8(4).End();
        cases.push_back({"null run past the array's end", b, "run of 4 nulls overruns"});
    }
    {
        Bytes b;
        b.Header().U8(kBinaryArray).I32(1).U8(2).I32(0x7fffffff);
        cases.push_back({"rank 2^31-1", b, "arrays of rank 2147483647 are not supported"});
    }
    {
        Bytes b;
        b.Header().U8(kArraySingleString).I32(1).I32(-5);
        cases.push_back({"negative array length", b, "array length is negative"});
    }
    return cases;
}

TEST(HostileInput, HugeDeclaredSizesAreRefusedBeforeAllocating) {
    for (const HugeCase& c : HugeCases()) {
        EXPECT_NE(ReadFailure(c.stream).find(c.message), std::string::npos)
            << c.name << ": " << ReadFailure(c.stream);
    }
}

// A chain of value-type records, each the only member of the one before.
Bytes Nested(int depth) {
    Bytes b;
    b.Header().Library(2);
    for (int i = 0; i < depth; ++i) {
        if (i == 0) {
            b.U8(kClassWithMembersAndTypes).I32(1).Str("Box").I32(1).Str("inner");
            b.U8(kTypeClass).Str("Box").I32(2).I32(2);
        } else {
            b.U8(kClassWithId).I32(-(i + 1)).I32(1);
        }
    }
    b.U8(kObjectNull).End();
    return b;
}

TEST(HostileInput, NestingDepthIsCapped) {
    // The outermost record does not count as nested: 33 records put 32 below it, just within the
    // limit, and 34 put one too many.
    EXPECT_NO_THROW(Read(Nested(33).Data()));
    std::size_t offset = 0;
    EXPECT_NE(ReadFailure(Nested(34), &offset).find("records nested deeper than 32"),
              std::string::npos);
    EXPECT_GT(offset, 0u);
    // Deep enough to exhaust the stack if the reader recursed first and checked later.
    EXPECT_NE(ReadFailure(Nested(100000)).find("nested deeper"), std::string::npos);
    ReadOptions shallow;
    shallow.limits.maxDepth = 4;
    // Six records put five below the outermost, one more than the lowered limit of 4.
    EXPECT_NE(ReadFailure(Nested(6), nullptr, shallow).find("deeper than 4"), std::string::npos);
}

TEST(HostileInput, ObjectCountIsCapped) {
    Bytes b;
    b.Header().U8(kArraySingleString).I32(1).I32(20);
    // Ids start at 2 because the array itself is object 1. With it the stream holds 21 objects,
    // over the lowered limit of 10 but within the default, as the last check shows.
    for (int i = 0; i < 20; ++i) b.U8(kObjectString).I32(i + 2).Str("");
    b.End();
    ReadOptions few;
    few.limits.maxObjects = 10;
    EXPECT_NE(ReadFailure(b, nullptr, few).find("more than 10 objects"), std::string::npos);
    EXPECT_NO_THROW(Read(b.Data()));
}

struct BadCase {
    const char* name;
    Bytes stream;
    const char* message;
    // Counted from the start of the stream. The header takes 17 bytes, a code and four 32-bit
    // numbers, so the first record begins at 17.
    std::size_t offset;
};

std::vector<BadCase> BadCases() {
    std::vector<BadCase> cases;
    {
        Bytes b;
        // Offset 26 is the reference itself: the array record at 17 has its id at 18 and its
        // length at 22. The missing object can only be noticed at the end, yet the error points
        // back here.
        b.Header().U8(kArraySingleString).I32(1).I32(1).U8(kMemberReference).I32(9).End();
        cases.push_back({"reference never defined", b,
                         "reference to object id 9, which the stream never defines", 26});
    }
    {
        Bytes b;
        // The root id is the first number of the header, directly behind the code byte, hence
        // offset 1.
        b.Header(5).U8(kObjectString).I32(1).Str("a").End();
        cases.push_back({"root id missing", b, "root object id 5 is not in the stream", 1});
    }
    {
        Bytes b;
        b.Header().U8(kArraySingleString).I32(1).I32(2).U8(kObjectString).I32(1).Str("a");
        cases.push_back({"id used twice", b, "object id 1 is used twice", 26});
    }
    {
        Bytes b;
        // Points at the class id rather than the record: code at 17, object id at 18, class id at
        // 22.
        b.Header().U8(kClassWithId).I32(1).I32(7);
        cases.push_back(
            {"class id without a class", b, "refers to id 7, which holds no class", 22});
    }
    {
        Bytes b;
        b.Header().U8(kClassWithMembers).I32(1).Str("C").I32(0).I32(3);
        cases.push_back({"library never declared", b, "library id 3 has no library record", 28});
    }
    {
        Bytes b;
        b.Header().U8(kObjectNull).End();
        cases.push_back({"null between objects", b, "cannot stand on its own", 17});
    }
    {
        Bytes b;
        b.Header().Library(2).U8(kClassWithMembersAndTypes).I32(1).Str("C").I32(1).Str("m");
        // The member's type is at 102 and its library id at 103 to 106, so the offending record
        // starts at 107. The cases below built on the same class count on from 102 too.
        b.U8(kTypeObject).I32(2).U8(kNullMultiple256).U8(2).End();
        cases.push_back({"null run as a member", b, "run of nulls outside an array", 107});
    }
    {
        Bytes b;
        b.Header().Library(2).U8(kClassWithMembersAndTypes).I32(1).Str("C").I32(1).Str("m");
        b.U8(kTypeString).I32(2).U8(kMemberPrimitiveTyped).U8(kInt32).I32(1).End();
        cases.push_back({"primitive in a string member", b, "is a String but holds another", 107});
    }
    {
        Bytes b;
        b.Header().Library(2).U8(kClassWithMembersAndTypes).I32(1).Str("C").I32(1).Str("m");
        b.U8(kTypePrimitive).U8(kDecimal);
        cases.push_back({"decimal member", b, "Decimal values are not supported", 103});
    }
    {
        Bytes b;
        b.Header().Library(2).U8(kClassWithMembersAndTypes).I32(1).Str("C").I32(1).Str("m");
        b.U8(kTypePrimitive).U8(kString);
        cases.push_back({"string as a primitive type", b, "unknown primitive type 18", 103});
    }
    {
        Bytes b;
        b.Header().Library(2).U8(kClassWithMembersAndTypes).I32(1).Str("C").I32(1).Str("m");
        b.U8(9);
        cases.push_back({"unknown member type", b, "unknown member type 9", 102});
    }
    {
        Bytes b;
        // Written by hand because the version is wrong: code, root id and a further number fill
        // bytes 0 to 8, so the major version lies at 9.
        b.U8(kHeader).I32(1).I32(-1).I32(2).I32(0).End();
        cases.push_back({"stream version 2.0", b, "unsupported stream version 2.0", 9});
    }
    {
        Bytes b;
        b.U8(kLibraryRecord).I32(2).Str("x");
        cases.push_back({"no header", b, "does not start with a serialization header", 0});
    }
    {
        Bytes b;
        // 0xc0 0x80 is a two-byte spelling of U+0000, which UTF-8 forbids because one byte would
        // do.
        b.Header().U8(kArraySinglePrimitive).I32(1).I32(1).U8(kChar).U8(0xc0).U8(0x80).End();
        cases.push_back({"overlong UTF-8 Char", b, "Char value is not UTF-8", 27});
    }
    {
        Bytes b;
        b.Header().U8(kArraySingleObject).I32(1).I32(1).U8(21).End();
        cases.push_back({"method call record", b, "record type 21 cannot stand for a member", 26});
    }
    {
        Bytes b;
        // The text is complete: its ten characters fill bytes 23 to 32. The reader then looks for
        // another record at 33, the very end of the stream.
        b.Header().U8(kObjectString).I32(1).Str("never ends");
        cases.push_back({"no message end", b, "stream ends early", 33});
    }
    return cases;
}

TEST(HostileInput, BadStreamsNameTheProblemAndItsOffset) {
    for (const BadCase& c : BadCases()) {
        std::size_t offset = 0;
        std::string message = ReadFailure(c.stream, &offset);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(offset, c.offset) << c.name << ": " << message;
        // The offset is checked twice, as a number from the error and in its text, so the two
        // cannot drift apart.
        EXPECT_NE(message.find("(at byte " + std::to_string(c.offset) + ")"), std::string::npos)
            << c.name << ": " << message;
    }
}

}  // namespace
}  // namespace serial_test
