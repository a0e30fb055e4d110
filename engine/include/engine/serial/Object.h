#pragma once

// The object model of a binary object stream: null, primitives, strings, class objects and
// single-dimension arrays. Objects live in a Graph, which owns them; values refer to objects
// by pointer, so one object (a string, a record, an array) can be shared and cycles are fine.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::serial {

// Primitive types of the stream, with their wire codes. Decimal is not supported.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

std::string_view PrimitiveTypeName(PrimitiveType type);

// Duration in 100-nanosecond ticks.
struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

// Date and time as stored: ticks in the low 62 bits, the kind (unspecified, UTC, local) above.
struct DateTime {
    std::uint64_t raw = 0;
    bool operator==(const DateTime&) const = default;
};

// One primitive value; its type follows from the alternative it holds (Char is a code point).
class Primitive {
  public:
    using Storage = std::variant<bool, std::uint8_t, char32_t, double, std::int16_t, std::int32_t,
                                 std::int64_t, std::int8_t, float, TimeSpan, DateTime,
                                 std::uint16_t, std::uint32_t, std::uint64_t>;

    static Primitive Boolean(bool value) { return Primitive(Storage(value)); }
    static Primitive Byte(std::uint8_t value) { return Primitive(Storage(value)); }
    static Primitive Char(char32_t value) { return Primitive(Storage(value)); }
    static Primitive Double(double value) { return Primitive(Storage(value)); }
    static Primitive Int16(std::int16_t value) { return Primitive(Storage(value)); }
    static Primitive Int32(std::int32_t value) { return Primitive(Storage(value)); }
    static Primitive Int64(std::int64_t value) { return Primitive(Storage(value)); }
    static Primitive SByte(std::int8_t value) { return Primitive(Storage(value)); }
    static Primitive Single(float value) { return Primitive(Storage(value)); }
    static Primitive Duration(TimeSpan value) { return Primitive(Storage(value)); }
    static Primitive Date(DateTime value) { return Primitive(Storage(value)); }
    static Primitive UInt16(std::uint16_t value) { return Primitive(Storage(value)); }
    static Primitive UInt32(std::uint32_t value) { return Primitive(Storage(value)); }
    static Primitive UInt64(std::uint64_t value) { return Primitive(Storage(value)); }

    PrimitiveType Type() const;

    // The value if this primitive holds a T, otherwise nullptr.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&storage_);
    }
    const Storage& Raw() const { return storage_; }

    bool operator==(const Primitive&) const = default;

  private:
    explicit Primitive(Storage storage) : storage_(storage) {}

    Storage storage_;
};

// Wire codes of the member and element types.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Declared type of a class member or of the elements of an array.
struct MemberType {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray only
    std::string className;                           // SystemClass and Class only
    std::string library;                             // Class only

    static MemberType OfPrimitive(PrimitiveType type);
    static MemberType OfString();
    static MemberType OfObject();
    static MemberType OfSystemClass(std::string className);
    static MemberType OfClass(std::string className, std::string library);
    static MemberType OfObjectArray();
    static MemberType OfStringArray();
    static MemberType OfPrimitiveArray(PrimitiveType type);

    // Compares only the fields that the kind uses.
    bool operator==(const MemberType& other) const;
    std::string Describe() const;
};

struct MemberInfo {
    std::string name;
    MemberType type;
    bool operator==(const MemberInfo&) const = default;
};

// Name, library and member list of a class; shared by all its objects.
struct ClassLayout {
    std::string name;
    std::string library;  // empty for a system class
    std::vector<MemberInfo> members;

    std::optional<std::size_t> Find(std::string_view member) const;
    bool operator==(const ClassLayout&) const = default;
};

class Object;
class StringObject;
class ClassObject;
class ArrayObject;

// A member or element value: null, a primitive, or an object of a graph.
class Value {
  public:
    Value() = default;
    Value(Primitive primitive) : value_(primitive) {}
    Value(Object* object);

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    const Primitive* AsPrimitive() const { return std::get_if<Primitive>(&value_); }
    Object* AsObject() const;

  private:
    std::variant<std::monostate, Primitive, Object*> value_;
};

class Object {
  public:
    enum class Kind { String, Class, Array };

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    Kind GetKind() const { return kind_; }
    const StringObject* AsString() const;
    ClassObject* AsClass();
    const ClassObject* AsClass() const;
    ArrayObject* AsArray();
    const ArrayObject* AsArray() const;

  protected:
    explicit Object(Kind kind) : kind_(kind) {}

  private:
    Kind kind_;
};

class StringObject : public Object {
  public:
    explicit StringObject(std::string text) : Object(Kind::String), text_(std::move(text)) {}

    // The text as stored: UTF-8 bytes, not validated.
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

// An object of a class. A value-type object (a struct or an enumeration) is written in place
// inside whatever holds it; any other object is written once and referred to by id.
class ClassObject : public Object {
  public:
    ClassObject(std::shared_ptr<const ClassLayout> layout, bool valueType);

    const ClassLayout& Layout() const { return *layout_; }
    const std::shared_ptr<const ClassLayout>& SharedLayout() const { return layout_; }
    const std::string& ClassName() const { return layout_->name; }
    bool IsValueType() const { return valueType_; }

    std::size_t MemberCount() const { return values_.size(); }
    const Value& ValueAt(std::size_t index) const;
    void SetValueAt(std::size_t index, Value value);

    // Member by name; AccessError when the class has no such member.
    const Value& Member(std::string_view name) const;
    void SetMember(std::string_view name, Value value);

    // Typed reads. Each throws AccessError, naming class and member, when the member is
    // missing or holds something else.
    bool GetBoolean(std::string_view name) const;
    std::int32_t GetInt32(std::string_view name) const;
    std::int64_t GetInt64(std::string_view name) const;
    std::uint64_t GetUInt64(std::string_view name) const;
    float GetSingle(std::string_view name) const;
    double GetDouble(std::string_view name) const;
    // The text, or nullopt for a null member.
    std::optional<std::string> GetString(std::string_view name) const;
    // The referenced or nested class object, or nullptr for a null member.
    ClassObject* GetObject(std::string_view name) const;
    // The referenced array, or nullptr for a null member.
    ArrayObject* GetArray(std::string_view name) const;
    // An enumeration member: a nested object whose one member "value__" is an Int32, or a
    // plain Int32.
    std::int32_t GetEnum(std::string_view name) const;

  private:
    std::size_t IndexOf(std::string_view name) const;

    std::shared_ptr<const ClassLayout> layout_;
    bool valueType_;
    std::vector<Value> values_;
};

// A single-dimension array.
class ArrayObject : public Object {
  public:
    ArrayObject(MemberType elementType, std::size_t length, std::int32_t lowerBound = 0);

    const MemberType& ElementType() const { return elementType_; }
    std::int32_t LowerBound() const { return lowerBound_; }
    std::size_t Size() const { return elements_.size(); }
    const std::vector<Value>& Elements() const { return elements_; }
    const Value& At(std::size_t index) const;
    void Set(std::size_t index, Value value);

    // Typed reads of one element; AccessError on a bad index or a different content.
    ClassObject* ObjectAt(std::size_t index) const;
    std::optional<std::string> StringAt(std::size_t index) const;
    std::int32_t Int32At(std::size_t index) const;

  private:
    MemberType elementType_;
    std::int32_t lowerBound_;
    std::vector<Value> elements_;
};

// Owner of the objects of one stream. Objects stay at their addresses until the graph dies.
class Graph {
  public:
    Graph() = default;
    Graph(Graph&&) noexcept = default;
    Graph& operator=(Graph&&) noexcept = default;

    StringObject& NewString(std::string text);
    ClassObject& NewClass(std::shared_ptr<const ClassLayout> layout, bool valueType = false);
    ArrayObject& NewArray(MemberType elementType, std::size_t length, std::int32_t lowerBound = 0);
    // A value-type object of the enumeration enumName with its single Int32 member "value__".
    ClassObject& NewEnum(std::string enumName, std::string library, std::int32_t value);

    Object* Root() const { return root_; }
    void SetRoot(Object* root) { root_ = root; }
    std::size_t ObjectCount() const { return objects_.size(); }

  private:
    std::vector<std::unique_ptr<Object>> objects_;
    Object* root_ = nullptr;
};

}  // namespace engine::serial
