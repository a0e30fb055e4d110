#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/Object.h"

namespace engine::serial {

// Builds one class object member by member, in the order the members are added:
//
//   ClassObject& animal = ClassBuilder(graph, "Animal", library)
//                             .AddInt32("bodyID", 5).AddInt32("headID", 12).Build();
//
// Record references and arrays of records are declared as classes of the builder's library.
class ClassBuilder {
  public:
    ClassBuilder(Graph& graph, std::string className, std::string library);

    ClassBuilder& AddBoolean(std::string name, bool value);
    ClassBuilder& AddInt32(std::string name, std::int32_t value);
    ClassBuilder& AddInt64(std::string name, std::int64_t value);
    ClassBuilder& AddUInt64(std::string name, std::uint64_t value);
    ClassBuilder& AddSingle(std::string name, float value);
    ClassBuilder& AddDouble(std::string name, double value);
    // A new string object, or null for nullopt.
    ClassBuilder& AddString(std::string name, std::optional<std::string_view> text);
    // A string object already in the graph, shared with whatever else holds it (or null).
    ClassBuilder& AddSharedString(std::string name, StringObject* text);
    // An enumeration of the builder's library, written in place with its value.
    ClassBuilder& AddEnum(std::string name, std::string enumName, std::int32_t value);
    // A reference to an object of class className of the builder's library (or null).
    ClassBuilder& AddObject(std::string name, std::string className, ClassObject* object);
    // A reference to an array of elementClass objects of the builder's library (or null).
    ClassBuilder& AddClassArray(std::string name, std::string elementClass, ArrayObject* array);
    // Any member with its declared type.
    ClassBuilder& AddMember(std::string name, MemberType type, Value value);

    ClassObject& Build(bool valueType = false);

  private:
    Graph& graph_;
    std::string className_;
    std::string library_;
    std::vector<MemberInfo> members_;
    std::vector<Value> values_;
};

// A new array of elementClass objects of library, all elements null.
ArrayObject& NewClassArray(Graph& graph, std::string elementClass, std::string library,
                           std::size_t length);

}  // namespace engine::serial
