/*
 * Builds small object graphs, writes them, and compares the bytes with a record stream put
 * together by hand, so a change in record order, id numbering or type information shows up as a
 * mismatch. In the expected streams an object gets its id when it is first mentioned, and a
 * referenced class or array follows as a record of its own once the record naming it is complete,
 * while a string is written on the spot. The remaining tests check that ill-typed graphs raise
 * WriteError and that a cyclic graph survives a round trip through Read.
 */
#include <gtest/gtest.h>

#include "SerialTestSupport.h"
#include "engine/serial/Error.h"
#include "engine/serial/Reader.h"
#include "engine/serial/Writer.h"

namespace serial_test {
namespace {

using namespace code;

// A settings file with the army [unit, null, null, unit], spelled out record by record.
TEST(WriterBytes, SettingsRecordWithAnArmy) {
    Graph graph;
    // The entries starting with -1 become the null slots of the army. In the first entry, 5 and 12
    // end up as the animal's bodyID and headID, and 1.5 and -2 as posX and posZ, with posY written
    // as 0.
    ClassObject& settings = MakeSettings(
        graph, {{5, 12, 1.5f, -2.0f}, {-1, 0, 0, 0}, {-1, 0, 0, 0}, {3, 3, 0.0f, 0.0f}});

    Bytes expected;
    // The root has id 1 and the library id 2, which leaves 3 as the first id for the objects met
    // on the way.
    expected.Header(1).Library(2);
    expected.U8(kClassWithMembersAndTypes).I32(1).Str("SavedSettings").I32(8);
    for (const char* name : {"graphicQuality", "audioVolume", "onlinePassworld", "currentArmySlot",
                             "deployedArmy", "musicVolume", "menuTutorialDone", "ratedOnSteam"}) {
        expected.Str(name);
    }
    // The kind of each member comes first, for all eight, and the details follow in the same
    // order: a primitive adds its type, a class its name and library id, a string nothing. The 2
    // that ends the block is the library of SavedSettings itself.
    expected.U8(kTypePrimitive).U8(kTypePrimitive).U8(kTypeString).U8(kTypePrimitive);
    expected.U8(kTypeClass).U8(kTypePrimitive).U8(kTypePrimitive).U8(kTypePrimitive);
    expected.U8(kInt32).U8(kSingle).U8(kInt32).Str("DeployedUnit[]").I32(2);
    expected.U8(kSingle).U8(kBoolean).U8(kBoolean).I32(2);
    // Values follow in member order with no names. The string is written in place as object 3,
    // whereas the army is just a reference to 4, its record coming after this one.
    expected.I32(-1).F32(1.0f).U8(kObjectString).I32(3).Str("").I32(0);
    expected.U8(kMemberReference).I32(4).F32(0.4f).U8(0).U8(0);
    // The army: single-dimension, rank 1, 4 elements of class DeployedUnit.
    expected.U8(kBinaryArray).I32(4).U8(0).I32(1).I32(4).U8(kTypeClass).Str("DeployedUnit").I32(2);
    // Both units receive their ids here, 5 and 6, before either is written. The two nulls between
    // them form one run, short enough for the one-byte count.
    expected.U8(kMemberReference).I32(5).U8(kNullMultiple256).U8(2);
    expected.U8(kMemberReference).I32(6);
    // The first unit carries its class; the second points at it.
    expected.U8(kClassWithMembersAndTypes).I32(5).Str("DeployedUnit").I32(4);
    expected.Str("animal").Str("posX").Str("posY").Str("posZ");
    expected.U8(kTypeClass).U8(kTypePrimitive).U8(kTypePrimitive).U8(kTypePrimitive);
    expected.Str("Animal").I32(2).U8(kSingle).U8(kSingle).U8(kSingle).I32(2);
    expected.U8(kMemberReference).I32(7).F32(1.5f).F32(0.0f).F32(-2.0f);
    // Own id first, then the id of the object whose member list is reused: unit 6 is laid out like
    // unit 5.
    expected.U8(kClassWithId).I32(6).I32(5);
    expected.U8(kMemberReference).I32(8).F32(0.0f).F32(0.0f).F32(0.0f);
    // The animals were first mentioned inside the units, so their records wait until both units
    // are out.
    expected.U8(kClassWithMembersAndTypes).I32(7).Str("Animal").I32(2).Str("bodyID").Str("headID");
    expected.U8(kTypePrimitive).U8(kTypePrimitive).U8(kInt32).U8(kInt32).I32(2);
    expected.I32(5).I32(12);
    expected.U8(kClassWithId).I32(8).I32(7).I32(3).I32(3);
    expected.End();

    EXPECT_EQ(Write(settings), expected.Data());
}

// Equal texts share one string record; an enumeration is written in place under the negated
// next id, the second time by class id.
TEST(WriterBytes, RepeatedTextAndEnumerations) {
    Graph graph;
    ClassObject& record = ClassBuilder(graph, "Tag", kLib)
                              .AddString("a", "x")
                              .AddString("b", "x")
                              .AddEnum("e", "Kind", 3)
                              .AddEnum("f", "Kind", -1)
                              .Build();
    Bytes expected;
    expected.Header(1).Library(2);
    expected.U8(kClassWithMembersAndTypes)
        .I32(1)
        .Str("Tag")
        .I32(4)
        .Str("a")
        .Str("b")
        .Str("e")
        .Str("f");
    expected.U8(kTypeString).U8(kTypeString).U8(kTypeClass).U8(kTypeClass);
    // Each enumeration member brings its type name and library id; the last 2 is the library of
    // Tag.
    expected.Str("Kind").I32(2).Str("Kind").I32(2).I32(2);
    expected.U8(kObjectString).I32(3).Str("x").U8(kMemberReference).I32(3);
    // Ids 1 to 3 went to the record, the library and the text, so the next one is 4 and the
    // enumeration takes -4. The following one takes -5 and points back at -4 for its layout.
    expected.U8(kClassWithMembersAndTypes).I32(-4).Str("Kind").I32(1).Str("value__");
    expected.U8(kTypePrimitive).U8(kInt32).I32(2).I32(3);
    expected.U8(kClassWithId).I32(-5).I32(-4).I32(-1);
    expected.End();
    EXPECT_EQ(Write(record), expected.Data());
}

// Arrays of primitives, strings and objects take their short records; runs of 256 nulls or
// more take the 32-bit count.
TEST(WriterBytes, ShortArrayRecordsAndLongNullRuns) {
    Graph graph;
    ArrayObject& numbers = graph.NewArray(MemberType::OfPrimitive(PrimitiveType::Int32), 2);
    numbers.Set(0, Primitive::Int32(7));
    numbers.Set(1, Primitive::Int32(-7));
    // With texts at 0 and 257, the indexes 1 to 256 stay null: 256 of them, one more than a byte
    // can count.
    ArrayObject& texts = graph.NewArray(MemberType::OfString(), 258);
    texts.Set(0, &graph.NewString("a"));
    texts.Set(257, texts.At(0));
    ArrayObject& things = graph.NewArray(MemberType::OfObject(), 3);
    things.Set(0, Primitive::Int16(-2));
    // The same array is also member n, so it must come out as one record and two references.
    things.Set(2, &numbers);
    ClassObject& root =
        ClassBuilder(graph, "Lists", kLib)
            .AddMember("n", MemberType::OfPrimitiveArray(PrimitiveType::Int32), &numbers)
            .AddMember("s", MemberType::OfStringArray(), &texts)
            .AddMember("o", MemberType::OfObjectArray(), &things)
            .Build();
    Bytes expected;
    expected.Header(1).Library(2);
    expected.U8(kClassWithMembersAndTypes).I32(1).Str("Lists").I32(3).Str("n").Str("s").Str("o");
    expected.U8(kTypePrimitiveArray).U8(kTypeStringArray).U8(kTypeObjectArray).U8(kInt32).I32(2);
    // The three arrays take 3, 4 and 5 in member order; the text "a" gets 6 later, when the string
    // array is written.
    expected.U8(kMemberReference).I32(3).U8(kMemberReference).I32(4);
    expected.U8(kMemberReference).I32(5);
    expected.U8(kArraySinglePrimitive).I32(3).I32(2).U8(kInt32).I32(7).I32(-7);
    expected.U8(kArraySingleString).I32(4).I32(258).U8(kObjectString).I32(6).Str("a");
    expected.U8(kNullMultiple).I32(256).U8(kMemberReference).I32(6);
    expected.U8(kArraySingleObject).I32(5).I32(3);
    // An object array does not tell what its elements are, so a primitive in it carries its own
    // type byte.
    expected.U8(kMemberPrimitiveTyped).U8(kInt16).Fixed<std::int16_t>(-2);
    expected.U8(kObjectNull).U8(kMemberReference).I32(3);
    expected.End();
    EXPECT_EQ(Write(root), expected.Data());
}

TEST(WriterErrors, RefusesGraphsThatDoNotFitTheirTypes) {
    Graph graph;
    // Passes when Write throws a WriteError whose text contains the message, so a case may give
    // just the telling part of it. An exception of another type escapes and fails the test.
    auto expectError = [](const Object& root, const char* message) {
        try {
            Write(root);
            ADD_FAILURE() << "no error, expected: " << message;
        } catch (const WriteError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    };
    expectError(
        ClassBuilder(graph, "A", kLib)
            .AddMember("x", MemberType::OfPrimitive(PrimitiveType::Int32), Primitive::Single(1.0f))
            .Build(),
        "member 'x' of class 'A' is declared Int32 but holds another value");
    expectError(ClassBuilder(graph, "A", kLib)
                    .AddMember("x", MemberType::OfString(), &MakeAnimal(graph, 1, 1))
                    .Build(),
                "is declared String but holds another kind of object");
    expectError(ClassBuilder(graph, "A", kLib)
                    .AddMember("x", MemberType::OfClass("Animal", kLib), Primitive::Int32(1))
                    .Build(),
                "but holds a primitive");

    // Both elements are named Animal in the same library, but the second lacks headID. Since later
    // objects reuse the first one's member list, the two cannot share a class record.
    ArrayObject& pair = NewClassArray(graph, "Animal", kLib, 2);
    pair.Set(0, &MakeAnimal(graph, 1, 1));
    pair.Set(1, &ClassBuilder(graph, "Animal", kLib).AddInt32("bodyID", 1).Build());
    expectError(pair, "class 'Animal' is written with two different member lists");

    // The element is never set, and an unset slot does not pass for an Int32.
    ArrayObject& ints = graph.NewArray(MemberType::OfPrimitive(PrimitiveType::Int32), 1);
    expectError(ints, "array element 0 is declared Int32 but holds another value");

    // A value-type object that holds itself cannot be written in place.
    ClassObject& loop = ClassBuilder(graph, "Loop", kLib)
                            .AddMember("self", MemberType::OfClass("Loop", kLib), Value())
                            .Build(true);
    // Set after building, because the object has to exist before it can point at itself.
    loop.SetMember("self", &loop);
    ClassObject& holder =
        ClassBuilder(graph, "Holder", kLib).AddObject("loop", "Loop", &loop).Build();
    expectError(holder, "nested deeper than 32");
}

TEST(WriterGraphs, ReferenceCyclesAreWrittenOnce) {
    Graph graph;
    // Both nodes share one layout, whose next member refers to the Node class itself.
    auto layout = std::make_shared<ClassLayout>(
        ClassLayout{.name = "Node",
                    .library = kLib,
                    .members = {{"next", MemberType::OfClass("Node", kLib)},
                                {"label", MemberType::OfString()}}});
    ClassObject& a = graph.NewClass(layout);
    ClassObject& b = graph.NewClass(layout);
    StringObject& label = graph.NewString("same");
    a.SetMember("next", &b);
    a.SetMember("label", &label);
    b.SetMember("next", &a);
    b.SetMember("label", &label);
    Graph back = Read(Write(a));
    const ClassObject& first = *back.Root()->AsClass();
    const ClassObject& second = *first.GetObject("next");
    // Following next twice must lead back to the very same object, not to an equal copy.
    EXPECT_EQ(second.GetObject("next"), &first);
    EXPECT_EQ(first.Member("label").AsObject(), second.Member("label").AsObject());
    // Two nodes and the label they share; a label duplicated on the way would make it four.
    EXPECT_EQ(back.ObjectCount(), 3u);
}

}  // namespace
}  // namespace serial_test
