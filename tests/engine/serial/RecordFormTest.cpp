// Every record form the reader accepts, each read from a stream spelled out by hand, written
// again by our writer and read back.

#include <gtest/gtest.h>

#include "SerialTestSupport.h"
#include "engine/serial/Error.h"
#include "engine/serial/Reader.h"
#include "engine/serial/Writer.h"

namespace serial_test {
namespace {

using namespace code;

// One hand-spelled stream with the value text it must decode to. The options go only to the first
// read. The rewritten stream is read with default options, so the writer's output has to be
// readable without them.
struct FormCase {
    const char* name;
    Bytes stream;
    std::string values;
    bool writtenIdentically;  // our writer picks the same records
    ReadOptions options = {};
};

// The stream has to declare library 2 as well, since this record refers to it. Both type codes
// come first, then the detail for each type, then the library id and the member values.
Bytes AnimalRecord(std::int32_t id, std::int32_t body, std::int32_t head) {
    Bytes b;
    b.U8(kClassWithMembersAndTypes).I32(id).Str("Animal").I32(2).Str("bodyID").Str("headID");
    b.U8(kTypePrimitive).U8(kTypePrimitive).U8(kInt32).U8(kInt32).I32(2).I32(body).I32(head);
    return b;
}

// Each block spells one stream and gives the expected text in the notation of Describe. Where
// streams declare library 2, later objects are numbered from 3.
std::vector<FormCase> Cases() {
    std::vector<FormCase> cases;
    {
        Bytes b;
        // A system class names no library, so the values follow the member types directly, where
        // AnimalRecord has a library id in between.
        b.Header().U8(kSystemClassWithMembersAndTypes).I32(1).Str("System.Version").I32(2);
        b.Str("_Major").Str("_Minor").U8(kTypePrimitive).U8(kTypePrimitive).U8(kInt32).U8(kInt32);
        b.I32(4).I32(7).End();
        cases.push_back(
            {"system class with member types", b, "System.Version{_Major=4,_Minor=7}", true});
    }
    {
        Bytes b;
        b.Header().U8(kSystemClassWithMembers).I32(1).Str("S").I32(1).Str("v");
        // Without member types in the class record, the value brings its own: record code,
        // primitive type code, then the value byte.
        b.U8(kMemberPrimitiveTyped).U8(kBoolean).U8(1).End();
        cases.push_back({"system class without member types", b, "S{v=true}", false});
    }
    {
        Bytes b;
        b.Header()
            .Library(2)
            .U8(kClassWithMembers)
            .I32(1)
            .Str("Loose")
            .I32(2)
            .Str("n")
            .Str("s")
            .I32(2);
        b.U8(kMemberPrimitiveTyped).U8(kInt32).I32(5).U8(kObjectString).I32(3).Str("t").End();
        cases.push_back(
            {"class without member types, values as records", b, "Loose{n=5,s=\"t\"}", false});
    }
    {
        // The library record stands between the array record and its first element.
        Bytes b;
        b.Header().U8(kArraySingleObject).I32(1).I32(3).Library(2);
        b.U8(kClassWithMembersAndTypes)
            .I32(3)
            .Str("P")
            .I32(1)
            .Str("v")
            .U8(kTypePrimitive)
            .U8(kInt32);
        // Library id 2, then v = 1.
        b.I32(2).I32(1);
        // This record gives no types, so its bare int32 (library id 2, then v = 2) can only be
        // read with the types of the earlier P.
        b.U8(kClassWithMembers).I32(4).Str("P").I32(1).Str("v").I32(2).I32(2);
        // Object 5 takes its layout from object 4, which in turn got its types from object 3. The
        // last int32 is v = 3.
        b.U8(kClassWithId).I32(5).I32(4).I32(3).End();
        cases.push_back({"class without types after a typed one; library inside an array", b,
                         "[P{v=1},P{v=2},P{v=3}]", false});
    }
    {
        Bytes b;
        b.Header().Library(2).U8(kClassWithMembers).I32(1).Str("Animal").I32(2);
        // After library id 2 come two raw int32 values with no type codes, readable only because
        // the options below describe the class.
        b.Str("bodyID").Str("headID").I32(2).I32(8).I32(9).End();
        FormCase c{"class without types known to the caller", b, "Animal{bodyID=8,headID=9}",
                   false};
        // The library name differs from the one in the stream, so the case passes only if the
        // reader does not insist on equal library names.
        c.options.knownClasses.push_back(
            {.name = "Animal",
             .library = "anything",
             .members = {{"bodyID", MemberType::OfPrimitive(PrimitiveType::Int32)},
                         {"headID", MemberType::OfPrimitive(PrimitiveType::Int32)}}});
        cases.push_back(std::move(c));
    }
    {
        // Backward and forward references to strings; the forward one is a top-level record.
        Bytes b;
        b.Header().Library(2).U8(kClassWithMembersAndTypes).I32(1).Str("T").I32(4);
        b.Str("a").Str("b").Str("c").Str("d").U8(kTypeString).U8(kTypeString).U8(kTypeString);
        b.U8(kTypeString).I32(2);
        // The third member refers to string 4 before that string has been read, so the reader must
        // fill it in later.
        b.U8(kObjectString).I32(3).Str("x").U8(kMemberReference).I32(3).U8(kMemberReference).I32(4);
        b.U8(kObjectNull).U8(kObjectString).I32(4).Str("y").End();
        cases.push_back({"strings by record, by reference before and after, null", b,
                         "T{a=\"x\",b=\"x\",c=\"y\",d=null}", false});
    }
    {
        Bytes b;
        b.Header().Library(2).U8(kBinaryArray).I32(1).U8(0).I32(1).I32(7).U8(kTypeClass);
        // The null records cover 1 + 2 + 2 = 5 elements. The reference to object 3 is the sixth
        // and the last null the seventh, which gives the declared length of 7.
        b.Str("Animal").I32(2).U8(kObjectNull).U8(kNullMultiple256).U8(2).U8(kNullMultiple).I32(2);
        b.U8(kMemberReference).I32(3).U8(kObjectNull);
        b.Raw(AnimalRecord(3, 1, 2).Data()).End();
        cases.push_back({"array of records with every null record", b,
                         "[null,null,null,null,null,Animal{bodyID=1,headID=2},null]", false});
    }
    {
        Bytes b;
        b.Header().U8(kBinaryArray).I32(1).U8(0).I32(1).I32(3).U8(kTypePrimitive).U8(kInt32);
        b.I32(1).I32(-2).I32(3).End();
        cases.push_back({"binary array of primitives", b, "[1,-2,3]", false});
    }
    {
        Bytes b;
        // The lower bound 5 follows the length 2. It does not show in the value text, so only the
        // byte comparison checks that it survives reading and writing.
        b.Header().U8(kBinaryArray).I32(1).U8(3).I32(1).I32(2).I32(5).U8(kTypeString);
        b.U8(kObjectString).I32(2).Str("a").U8(kObjectNull).End();
        cases.push_back({"binary array of strings with a lower bound", b, "[\"a\",null]", true});
    }
    {
        Bytes b;
        b.Header().U8(kBinaryArray).I32(1).U8(0).I32(1).I32(3).U8(kTypeObject);
        // 0.5 is 2 to the power -1, so the exponent field is 1022, 0x3FE, and the text shows
        // 3FE0000000000000.
        b.U8(kMemberPrimitiveTyped).U8(kDouble).Fixed(0.5).U8(kObjectString).I32(2).Str("s");
        // The element is the record itself, under a negative id, with no reference to it.
        b.U8(kSystemClassWithMembersAndTypes).I32(-3).Str("Pair").I32(1).Str("k");
        b.U8(kTypeString).U8(kObjectNull).End();
        cases.push_back({"binary array of objects, a value record in place", b,
                         "[d:3FE0000000000000,\"s\",Pair{k=null}]", false});
    }
    {
        Bytes b;
        b.Header().U8(kBinaryArray).I32(1).U8(0).I32(1).I32(1).U8(kTypeSystemClass);
        // A system class as element type is given by name alone, while kTypeClass above adds a
        // library id.
        b.Str("System.Version").U8(kMemberReference).I32(2);
        b.U8(kSystemClassWithMembersAndTypes).I32(2).Str("System.Version").I32(1).Str("_Major");
        b.U8(kTypePrimitive).U8(kInt32).I32(6).End();
        cases.push_back({"binary array of a system class", b, "[System.Version{_Major=6}]", true});
    }
    {
        Bytes b;
        // The element type kTypePrimitiveArray needs one more code, for what the inner arrays
        // hold.
        b.Header().U8(kBinaryArray).I32(1).U8(1).I32(1).I32(2).U8(kTypePrimitiveArray).U8(kInt32);
        b.U8(kMemberReference).I32(2).U8(kObjectNull);
        b.U8(kArraySinglePrimitive).I32(2).I32(1).U8(kInt32).I32(9).End();
        cases.push_back({"jagged array of primitive arrays", b, "[[9],null]", false});
    }
    {
        Bytes b;
        b.Header().U8(kArraySingleString).I32(1).I32(6).U8(kObjectString).I32(2).Str("deer");
        // Elements: one string, three nulls, a reference to that string and one null, six in all.
        // The writer must pack the run of three but leave the single null as a plain record, or
        // the bytes differ.
        b.U8(kNullMultiple256).U8(3).U8(kMemberReference).I32(2).U8(kObjectNull).End();
        cases.push_back({"array of strings", b, "[\"deer\",null,null,null,\"deer\",null]", true});
    }
    {
        Bytes b;
        b.Header().U8(kArraySingleObject).I32(1).I32(4).U8(kMemberPrimitiveTyped).U8(kUInt64);
        // 2 to the power 63 does not fit a signed 64-bit integer, so a reader that took it as
        // signed would show a negative number.
        b.Fixed<std::uint64_t>(1ull << 63).U8(kMemberPrimitiveTyped).U8(kChar).U8(0x41);
        b.U8(kNullMultiple256).U8(2).End();
        cases.push_back({"array of objects", b, "[9223372036854775808,c:65,null,null]", true});
    }
    {
        Bytes b;
        b.Header().Library(2).U8(kClassWithMembersAndTypes).I32(1).Str("Box").I32(1).Str("o");
        b.U8(kTypeObject).I32(2).U8(kMemberPrimitiveTyped).U8(kSingle).F32(2.0f).End();
        cases.push_back({"primitive in an object member", b, "Box{o=f:40000000}", true});
    }
    // The count is kept apart from the raw bytes because characters vary in size: the four in the
    // kChar row take 1 + 2 + 3 + 4 = 10 bytes.
    struct PrimitiveArray {
        std::uint8_t type;
        std::vector<std::uint8_t> raw;
        std::size_t count;
        const char* values;
    };
    // Raw bytes are low byte first: fe ff is 0xFFFE, which is -2 as Int16. The kDateTime row sets
    // bit 62 and bit 0, so the text must show the whole 64-bit field, 2^62 + 1.
    const PrimitiveArray primitives[] = {
        {kBoolean, {1, 0}, 2, "[true,false]"},
        {kByte, {255}, 1, "[255]"},
        {kChar,
         {0x41, 0xc3, 0xa9, 0xe2, 0x82, 0xac, 0xf0, 0x9f, 0x98, 0x80},
         4,
         "[c:65,c:233,c:8364,c:128512]"},
        {kDouble, {0, 0, 0, 0, 0, 0, 0xf0, 0xbf}, 1, "[d:BFF0000000000000]"},
        {kInt16, {0xfe, 0xff}, 1, "[-2]"},
        {kInt32, {0, 0, 0, 0x80}, 1, "[-2147483648]"},
        {kInt64, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, 1, "[-1]"},
        {kSByte, {0x80}, 1, "[-128]"},
        {kSingle, {0, 0, 0x80, 0x3f}, 1, "[f:3F800000]"},
        {kTimeSpan, {10, 0, 0, 0, 0, 0, 0, 0}, 1, "[ts:10]"},
        {kDateTime, {1, 0, 0, 0, 0, 0, 0, 0x40}, 1, "[dt:4611686018427387905]"},
        {kUInt16, {0xff, 0xff}, 1, "[65535]"},
        {kUInt32, {0xff, 0xff, 0xff, 0xff}, 1, "[4294967295]"},
        {kUInt64, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, 1, "[18446744073709551615]"},
    };
    for (const PrimitiveArray& p : primitives) {
        Bytes b;
        b.Header().U8(kArraySinglePrimitive).I32(1).I32(static_cast<std::int32_t>(p.count));
        b.U8(p.type).Raw(p.raw).End();
        cases.push_back({"array of a primitive type", b, p.values, true});
    }
    return cases;
}

TEST(RecordForms, ReadWriteAndReadBack) {
    for (const FormCase& c : Cases()) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.values);
        Graph graph;
        // A stream the reader rejects is reported and skipped, so the remaining forms are still
        // tested.
        try {
            graph = Read(c.stream.Data(), c.options);
        } catch (const ReadError& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        EXPECT_EQ(Describe(graph), c.values);
        std::vector<std::uint8_t> rewritten = Write(*graph.Root());
        // The temporary graph lives to the end of this statement, long enough for Describe to walk
        // it.
        EXPECT_EQ(Describe(Read(rewritten)), c.values);
        // When the flag is false the writer may choose other records for the same values, so only
        // the text is compared.
        if (c.writtenIdentically) {
            EXPECT_EQ(rewritten, c.stream.Data());
        }
    }
}

TEST(RecordForms, ForwardReferencesAndCyclesResolve) {
    // Node 1 refers to node 3, which is written later and refers back to 1 and to itself.
    Bytes b;
    b.Header().Library(2).U8(kClassWithMembersAndTypes).I32(1).Str("Node").I32(2);
    b.Str("next").Str("self").U8(kTypeClass).U8(kTypeClass).Str("Node").I32(2).Str("Node").I32(2);
    // Library id 2, then next = 3, not read yet, and self = 1, the object still being read.
    b.I32(2).U8(kMemberReference).I32(3).U8(kMemberReference).I32(1);
    // Node 3 borrows the layout of object 1, so it carries no names or types, only next = 1 and
    // self = 3.
    b.U8(kClassWithId).I32(3).I32(1).U8(kMemberReference).I32(1).U8(kMemberReference).I32(3).End();
    Graph graph = Read(b.Data());
    const ClassObject& first = *graph.Root()->AsClass();
    const ClassObject& second = *first.GetObject("next");
    // Addresses are compared because the value text cannot show which object a reference leads to.
    EXPECT_EQ(first.GetObject("self"), &first);
    EXPECT_EQ(second.GetObject("next"), &first);
    EXPECT_EQ(second.GetObject("self"), &second);
    EXPECT_EQ(Write(first), b.Data());
}

TEST(RecordForms, RootNeedNotBeTheFirstObject) {
    Bytes b;
    // The header names object 4 as root, so a reader that returned the first object would give
    // "first".
    b.Header(4).U8(kObjectString).I32(3).Str("first").U8(kObjectString).I32(4).Str("root").End();
    EXPECT_EQ(Describe(Read(b.Data())), "\"root\"");
}

}  // namespace
}  // namespace serial_test
