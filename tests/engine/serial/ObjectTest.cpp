/*
 * Checks how the members of a record are read through typed getters and what happens when the type
 * asked for is wrong. A fixture builds one Probe record with ClassBuilder for each test; the tests
 * then read the members, provoke an AccessError for each mismatch and inspect the layout the
 * builder made. Names, values and order of the members are shared by all three tests, so a change
 * in the fixture touches each of them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SerialTestSupport.h"
#include "engine/serial/Error.h"

namespace serial_test {
namespace {

class TypedAccess : public testing::Test {
  protected:
    TypedAccess()
        : record_(ClassBuilder(graph_, "Probe", kLib)
                      .AddInt32("count", 3)
                      .AddSingle("volume", 0.5f)
                      .AddBoolean("flag", true)
                      .AddUInt64("owner", 7)
                      .AddString("name", "deer")
                      .AddString("missing", std::nullopt)
                      .AddEnum("formation", "ArmyPlaceType", 4)
                      .AddMember("plainEnum", MemberType::OfPrimitive(PrimitiveType::Int32),
                                 Primitive::Int32(2))
                      .AddObject("animal", "Animal", &MakeAnimal(graph_, 1, 2))
                      .AddClassArray("army", "Animal", &NewClassArray(graph_, "Animal", kLib, 2))
                      .Build()) {}

    // Must stay above record_: members are initialised in this order, and the record is built in
    // the graph.
    Graph graph_;
    ClassObject& record_;
};

TEST_F(TypedAccess, ReadsEveryKindOfMember) {
    EXPECT_EQ(record_.GetInt32("count"), 3);
    EXPECT_EQ(record_.GetSingle("volume"), 0.5f);
    EXPECT_TRUE(record_.GetBoolean("flag"));
    EXPECT_EQ(record_.GetUInt64("owner"), 7u);
    EXPECT_EQ(record_.GetString("name"), "deer");
    EXPECT_EQ(record_.GetString("missing"), std::nullopt);
    // A null member fits any reference type, so the same "missing" reads as no string, no object
    // and no array. A value type such as Boolean refuses it, as the next test shows.
    EXPECT_EQ(record_.GetObject("missing"), nullptr);
    EXPECT_EQ(record_.GetArray("missing"), nullptr);
    EXPECT_EQ(record_.GetEnum("formation"), 4);
    // GetEnum takes both forms of an enumeration: a record of its own, as in "formation", and a
    // bare Int32, as here.
    EXPECT_EQ(record_.GetEnum("plainEnum"), 2);
    EXPECT_EQ(record_.GetObject("animal")->GetInt32("headID"), 2);
    EXPECT_EQ(record_.GetArray("army")->Size(), 2u);
    EXPECT_EQ(record_.GetArray("army")->ObjectAt(0), nullptr);
}

TEST_F(TypedAccess, MismatchesNameClassMemberAndContent) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // The lambdas put off each call until the loop runs it inside its try block. Messages are
    // matched as parts of the full text, so most cases give only the part that differs.
    const Case cases[] = {
        {"int from float", [&] { record_.GetInt32("volume"); },
         "member 'volume' of class 'Probe' holds Single, not Int32"},
        {"float from int", [&] { record_.GetSingle("count"); }, "holds Int32, not Single"},
        {"bool from null", [&] { record_.GetBoolean("missing"); }, "holds null, not Boolean"},
        {"uint64 from int", [&] { record_.GetUInt64("count"); }, "holds Int32, not UInt64"},
        {"string from object", [&] { record_.GetString("animal"); },
         "holds an object of class 'Animal', not a string"},
        {"object from string", [&] { record_.GetObject("name"); }, "holds a string, not a class"},
        {"array from object", [&] { record_.GetArray("animal"); }, "not an array"},
        {"enum from string", [&] { record_.GetEnum("name"); }, "not an enumeration value"},
        {"enum from record", [&] { record_.GetEnum("animal"); }, "not an enumeration value"},
        {"unknown member", [&] { record_.GetInt32("SP"); }, "class 'Probe' has no member 'SP'"},
        {"element out of range", [&] { record_.GetArray("army")->At(2); },
         "array index 2 is outside its 2 elements"},
        {"int element from null", [&] { record_.GetArray("army")->Int32At(0); },
         "holds null, not Int32"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Records the failure without leaving the loop, so one getter that accepts too much
            // does not hide the cases after it.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const AccessError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

TEST_F(TypedAccess, BuilderKeepsMemberOrderAndTypes) {
    const ClassLayout& layout = record_.Layout();
    // An assertion rather than an expectation, because the lines below index up to member 9.
    ASSERT_EQ(layout.members.size(), 10u);
    EXPECT_EQ(layout.members[0].name, "count");
    EXPECT_EQ(layout.members[6].type, MemberType::OfClass("ArmyPlaceType", kLib));
    // An array member is typed by its element class with "[]" added, in the same library.
    EXPECT_EQ(layout.members[9].type, MemberType::OfClass("Animal[]", kLib));
    // The builder stores an enumeration value as a small record of its own, marked as a value
    // type, while "animal" is an ordinary reference object.
    const ClassObject* formation = record_.Member("formation").AsObject()->AsClass();
    ASSERT_NE(formation, nullptr);
    EXPECT_TRUE(formation->IsValueType());
    EXPECT_FALSE(record_.GetObject("animal")->IsValueType());
}

}  // namespace
}  // namespace serial_test
