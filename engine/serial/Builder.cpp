/*
 * Assembles a class object member by member: the Add calls gather names, types and values in two
 * parallel lists, and Build turns them into a layout and an object in the graph. Member order is
 * call order. Strings and enumerations are created in the graph as they are added, so they precede
 * the object that holds them.
 */
#include "engine/serial/Builder.h"

#include <memory>
#include <utility>

namespace engine::serial {

ClassBuilder::ClassBuilder(Graph& graph, std::string className, std::string library)
    : graph_(graph), className_(std::move(className)), library_(std::move(library)) {}

// The lists grow together here, so an index means the same member in both, as Build relies on.
ClassBuilder& ClassBuilder::AddMember(std::string name, MemberType type, Value value) {
    members_.push_back({std::move(name), std::move(type)});
    values_.push_back(value);
    return *this;
}

ClassBuilder& ClassBuilder::AddBoolean(std::string name, bool value) {
    return AddMember(std::move(name), MemberType::OfPrimitive(PrimitiveType::Boolean),
                     Primitive::Boolean(value));
}

ClassBuilder& ClassBuilder::AddInt32(std::string name, std::int32_t value) {
    return AddMember(std::move(name), MemberType::OfPrimitive(PrimitiveType::Int32),
                     Primitive::Int32(value));
}

ClassBuilder& ClassBuilder::AddInt64(std::string name, std::int64_t value) {
    return AddMember(std::move(name), MemberType::OfPrimitive(PrimitiveType::Int64),
                     Primitive::Int64(value));
}

ClassBuilder& ClassBuilder::AddUInt64(std::string name, std::uint64_t value) {
    return AddMember(std::move(name), MemberType::OfPrimitive(PrimitiveType::UInt64),
                     Primitive::UInt64(value));
}

ClassBuilder& ClassBuilder::AddSingle(std::string name, float value) {
    return AddMember(std::move(name), MemberType::OfPrimitive(PrimitiveType::Single),
                     Primitive::Single(value));
}

ClassBuilder& ClassBuilder::AddDouble(std::string name, double value) {
    return AddMember(std::move(name), MemberType::OfPrimitive(PrimitiveType::Double),
                     Primitive::Double(value));
}

// No text gives a null member, while an empty text still gets a string object of its own.
ClassBuilder& ClassBuilder::AddString(std::string name, std::optional<std::string_view> text) {
    Value value;
    if (text) value = &graph_.NewString(std::string(*text));
    return AddMember(std::move(name), MemberType::OfString(), value);
}

// Lets several members point at one string object; null makes a null member.
ClassBuilder& ClassBuilder::AddSharedString(std::string name, StringObject* text) {
    return AddMember(std::move(name), MemberType::OfString(), text);
}

ClassBuilder& ClassBuilder::AddEnum(std::string name, std::string enumName, std::int32_t value) {
    // Copies enumName, because the next line still needs it.
    ClassObject& object = graph_.NewEnum(enumName, library_, value);
    return AddMember(std::move(name), MemberType::OfClass(std::move(enumName), library_), &object);
}

ClassBuilder& ClassBuilder::AddObject(std::string name, std::string className,
                                      ClassObject* object) {
    return AddMember(std::move(name), MemberType::OfClass(std::move(className), library_), object);
}

// The member's type takes the array name: elementClass Item is declared as Item[].
ClassBuilder& ClassBuilder::AddClassArray(std::string name, std::string elementClass,
                                          ArrayObject* array) {
    return AddMember(std::move(name), MemberType::OfClass(std::move(elementClass) + "[]", library_),
                     array);
}

// Copies the member list, so a second call makes another object with its own layout but the same
// nested objects.
ClassObject& ClassBuilder::Build(bool valueType) {
    auto layout = std::make_shared<ClassLayout>(
        ClassLayout{.name = className_, .library = library_, .members = members_});
    ClassObject& object = graph_.NewClass(std::move(layout), valueType);
    for (std::size_t i = 0; i < values_.size(); ++i) object.SetValueAt(i, values_[i]);
    return object;
}

// Takes the bare element class, without the [] that AddClassArray appends.
ArrayObject& NewClassArray(Graph& graph, std::string elementClass, std::string library,
                           std::size_t length) {
    return graph.NewArray(MemberType::OfClass(std::move(elementClass), std::move(library)), length);
}

}  // namespace engine::serial
