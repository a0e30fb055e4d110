/*
 * Implements the object graph's values: primitives, strings, class objects and arrays, with typed
 * reads that either return the exact type asked for or throw AccessError. A read goes from a
 * member name through the layout's Find to an index into values_, then checks what the Value
 * holds. Values point at objects without owning them; the Graph owns the objects its New functions
 * make, so it must outlive the pointers and references handed out. Setters do not compare a value
 * with the declared member type, so a mismatch shows up only when it is read.
 */
#include "engine/serial/Object.h"

#include "Wire.h"

#include <array>

#include "engine/serial/Error.h"

namespace engine::serial {

// A quote mark inside the text is not escaped.
std::string wire::Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out.append(text);
    out += '\'';
    return out;
}

using wire::Quote;

namespace {

// Primitive types in the order of the alternatives of Primitive::Storage.
constexpr std::array kStorageTypes = {
    PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,     PrimitiveType::Double,
    PrimitiveType::Int16,   PrimitiveType::Int32,    PrimitiveType::Int64,    PrimitiveType::SByte,
    PrimitiveType::Single,  PrimitiveType::TimeSpan, PrimitiveType::DateTime, PrimitiveType::UInt16,
    PrimitiveType::UInt32,  PrimitiveType::UInt64,
};
// Catches a missing or surplus entry, but not two in the wrong order, which would make Type()
// report the wrong type.
static_assert(kStorageTypes.size() == std::variant_size_v<Primitive::Storage>);

// Null and primitives are handled first, so AsObject gives a real pointer in the switch.
std::string DescribeValue(const Value& value) {
    if (value.IsNull()) return "null";
    if (const Primitive* primitive = value.AsPrimitive()) {
        return std::string(PrimitiveTypeName(primitive->Type()));
    }
    switch (value.AsObject()->GetKind()) {
        case Object::Kind::String:
            return "a string";
        case Object::Kind::Class:
            return "an object of class " + Quote(value.AsObject()->AsClass()->ClassName());
        case Object::Kind::Array:
            return "an array";
    }
    return "an object";
}

}  // namespace

std::string_view PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
    }
    // Reached by a number outside the enumeration, such as one made by a cast.
    return "unknown primitive";
}

// The active alternative's index picks the type: an Int32 sits at index 5, and so does its entry
// in kStorageTypes.
PrimitiveType Primitive::Type() const {
    return kStorageTypes[storage_.index()];
}

MemberType MemberType::OfPrimitive(PrimitiveType type) {
    MemberType result;
    result.kind = BinaryType::Primitive;
    result.primitive = type;
    return result;
}

MemberType MemberType::OfString() {
    MemberType result;
    result.kind = BinaryType::String;
    return result;
}

// A default MemberType counts as Object, so its default kind must not change.
MemberType MemberType::OfObject() {
    return MemberType();
}

MemberType MemberType::OfSystemClass(std::string className) {
    MemberType result;
    result.kind = BinaryType::SystemClass;
    result.className = std::move(className);
    return result;
}

MemberType MemberType::OfClass(std::string className, std::string library) {
    MemberType result;
    result.kind = BinaryType::Class;
    result.className = std::move(className);
    result.library = std::move(library);
    return result;
}

MemberType MemberType::OfObjectArray() {
    MemberType result;
    result.kind = BinaryType::ObjectArray;
    return result;
}

MemberType MemberType::OfStringArray() {
    MemberType result;
    result.kind = BinaryType::StringArray;
    return result;
}

MemberType MemberType::OfPrimitiveArray(PrimitiveType type) {
    MemberType result;
    result.kind = BinaryType::PrimitiveArray;
    result.primitive = type;
    return result;
}

// Compares just the fields the kind uses, so leftovers in the others do not matter. Two classes of
// one name from different libraries differ.
bool MemberType::operator==(const MemberType& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return primitive == other.primitive;
        case BinaryType::SystemClass:
            return className == other.className;
        case BinaryType::Class:
            return className == other.className && library == other.library;
        default:
            return true;
    }
}

// Leaves out the library, so two class types that compare unequal can read the same.
std::string MemberType::Describe() const {
    switch (kind) {
        case BinaryType::Primitive:
            return std::string(PrimitiveTypeName(primitive));
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return "system class " + Quote(className);
        case BinaryType::Class:
            return "class " + Quote(className);
        case BinaryType::ObjectArray:
            return "Object[]";
        case BinaryType::StringArray:
            return "String[]";
        case BinaryType::PrimitiveArray:
            return std::string(PrimitiveTypeName(primitive)) + "[]";
    }
    return "unknown type";
}

// With duplicate names the first one wins; the later ones can be reached by index alone.
std::optional<std::size_t> ClassLayout::Find(std::string_view member) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == member) return i;
    }
    return std::nullopt;
}

// A null pointer leaves value_ at its default, so there is one form of null and not a second one
// holding a null Object*.
Value::Value(Object* object) {
    if (object != nullptr) value_ = object;
}

// Null for a primitive as well as for a null value; callers that must tell them apart check IsNull
// first.
Object* Value::AsObject() const {
    Object* const* object = std::get_if<Object*>(&value_);
    return object != nullptr ? *object : nullptr;
}

// The casts here and below rest on kind_ alone, so each subclass constructor must pass its own
// Kind.
const StringObject* Object::AsString() const {
    return kind_ == Kind::String ? static_cast<const StringObject*>(this) : nullptr;
}
ClassObject* Object::AsClass() {
    return kind_ == Kind::Class ? static_cast<ClassObject*>(this) : nullptr;
}
const ClassObject* Object::AsClass() const {
    return kind_ == Kind::Class ? static_cast<const ClassObject*>(this) : nullptr;
}
ArrayObject* Object::AsArray() {
    return kind_ == Kind::Array ? static_cast<ArrayObject*>(this) : nullptr;
}
const ArrayObject* Object::AsArray() const {
    return kind_ == Kind::Array ? static_cast<const ArrayObject*>(this) : nullptr;
}

// Sizes values_ from layout_, because the layout parameter has been moved from by then; layout_
// must therefore stay declared before values_. The layout must not be null.
ClassObject::ClassObject(std::shared_ptr<const ClassLayout> layout, bool valueType)
    : Object(Kind::Class),
      layout_(std::move(layout)),
      valueType_(valueType),
      values_(layout_->members.size()) {}

// Valid indexes run from 0 to the member count less one: with three members, 3 throws.
const Value& ClassObject::ValueAt(std::size_t index) const {
    if (index >= values_.size()) {
        throw AccessError("class " + Quote(ClassName()) + " has no member number " +
                          std::to_string(index));
    }
    return values_[index];
}

void ClassObject::SetValueAt(std::size_t index, Value value) {
    if (index >= values_.size()) {
        throw AccessError("class " + Quote(ClassName()) + " has no member number " +
                          std::to_string(index));
    }
    values_[index] = value;
}

// The index needs no second range check in Member and SetMember, since values_ was sized from the
// same member list.
std::size_t ClassObject::IndexOf(std::string_view name) const {
    std::optional<std::size_t> index = layout_->Find(name);
    if (!index) throw AccessError("class " + Quote(ClassName()) + " has no member " + Quote(name));
    return *index;
}

const Value& ClassObject::Member(std::string_view name) const {
    return values_[IndexOf(name)];
}

void ClassObject::SetMember(std::string_view name, Value value) {
    values_[IndexOf(name)] = value;
}

namespace {

// Requires the exact stored type and converts nothing: an Int32 member read through GetInt64
// throws, even though the number would fit. The expected type serves the error text alone, so
// callers must pass the one that matches T.
template <class T>
T GetPrimitiveMember(const ClassObject& object, std::string_view name, PrimitiveType expected) {
    const Value& value = object.Member(name);
    if (const Primitive* primitive = value.AsPrimitive()) {
        if (const T* typed = primitive->Get<T>()) return *typed;
    }
    throw AccessError("member " + Quote(name) + " of class " + Quote(object.ClassName()) +
                      " holds " + DescribeValue(value) + ", not " +
                      std::string(PrimitiveTypeName(expected)));
}

// Null becomes nullopt, which keeps it apart from an empty string; anything else that is not a
// string throws, with where as the start of the message.
std::optional<std::string> StringOf(const Value& value, const std::string& where) {
    if (value.IsNull()) return std::nullopt;
    if (const Object* object = value.AsObject()) {
        if (const StringObject* text = object->AsString()) return text->Text();
    }
    throw AccessError(where + " holds " + DescribeValue(value) + ", not a string");
}

// A null value is a valid answer here, so callers must test the pointer before use.
ClassObject* ClassOf(const Value& value, const std::string& where) {
    if (value.IsNull()) return nullptr;
    if (Object* object = value.AsObject()) {
        if (ClassObject* classObject = object->AsClass()) return classObject;
    }
    throw AccessError(where + " holds " + DescribeValue(value) + ", not a class object");
}

std::string MemberWhere(const ClassObject& object, std::string_view name) {
    return "member " + Quote(name) + " of class " + Quote(object.ClassName());
}

}  // namespace

bool ClassObject::GetBoolean(std::string_view name) const {
    return GetPrimitiveMember<bool>(*this, name, PrimitiveType::Boolean);
}
std::int32_t ClassObject::GetInt32(std::string_view name) const {
    return GetPrimitiveMember<std::int32_t>(*this, name, PrimitiveType::Int32);
}
std::int64_t ClassObject::GetInt64(std::string_view name) const {
    return GetPrimitiveMember<std::int64_t>(*this, name, PrimitiveType::Int64);
}
std::uint64_t ClassObject::GetUInt64(std::string_view name) const {
    return GetPrimitiveMember<std::uint64_t>(*this, name, PrimitiveType::UInt64);
}
float ClassObject::GetSingle(std::string_view name) const {
    return GetPrimitiveMember<float>(*this, name, PrimitiveType::Single);
}
double ClassObject::GetDouble(std::string_view name) const {
    return GetPrimitiveMember<double>(*this, name, PrimitiveType::Double);
}

std::optional<std::string> ClassObject::GetString(std::string_view name) const {
    return StringOf(Member(name), MemberWhere(*this, name));
}

ClassObject* ClassObject::GetObject(std::string_view name) const {
    return ClassOf(Member(name), MemberWhere(*this, name));
}

// A null result means the member holds null; a name the class does not have throws in Member.
ArrayObject* ClassObject::GetArray(std::string_view name) const {
    const Value& value = Member(name);
    if (value.IsNull()) return nullptr;
    if (Object* object = value.AsObject()) {
        if (ArrayObject* array = object->AsArray()) return array;
    }
    throw AccessError(MemberWhere(*this, name) + " holds " + DescribeValue(value) +
                      ", not an array");
}

// Accepts an enumeration in two forms: a bare Int32, or a nested class object whose one member is
// value__, the shape NewEnum makes. For NewEnum with 3, the outer member holds an object, so the
// first test fails and value__ yields 3. Null throws, unlike in GetObject.
std::int32_t ClassObject::GetEnum(std::string_view name) const {
    const Value& value = Member(name);
    if (const Primitive* primitive = value.AsPrimitive()) {
        if (const std::int32_t* number = primitive->Get<std::int32_t>()) return *number;
    }
    if (const Object* object = value.AsObject()) {
        const ClassObject* nested = object->AsClass();
        // The count is tested first so that members[0] exists.
        if (nested != nullptr && nested->MemberCount() == 1 &&
            nested->Layout().members[0].name == "value__") {
            // A value__ of another type than Int32 throws from here, and the message then names
            // the nested class.
            return nested->GetInt32("value__");
        }
    }
    throw AccessError(MemberWhere(*this, name) + " holds " + DescribeValue(value) +
                      ", not an enumeration value");
}

// The lower bound is just stored: At and Set count from 0 whatever it is, so a lower bound of 1
// leaves the first element at index 0.
ArrayObject::ArrayObject(MemberType elementType, std::size_t length, std::int32_t lowerBound)
    : Object(Kind::Array),
      elementType_(std::move(elementType)),
      lowerBound_(lowerBound),
      elements_(length) {}

const Value& ArrayObject::At(std::size_t index) const {
    if (index >= elements_.size()) {
        throw AccessError("array index " + std::to_string(index) + " is outside its " +
                          std::to_string(elements_.size()) + " elements");
    }
    return elements_[index];
}

void ArrayObject::Set(std::size_t index, Value value) {
    if (index >= elements_.size()) {
        throw AccessError("array index " + std::to_string(index) + " is outside its " +
                          std::to_string(elements_.size()) + " elements");
    }
    elements_[index] = value;
}

ClassObject* ArrayObject::ObjectAt(std::size_t index) const {
    return ClassOf(At(index), "array element " + std::to_string(index));
}

std::optional<std::string> ArrayObject::StringAt(std::size_t index) const {
    return StringOf(At(index), "array element " + std::to_string(index));
}

// Null throws here, as there is no Int32 to stand for it; ObjectAt and StringAt let it through.
std::int32_t ArrayObject::Int32At(std::size_t index) const {
    const Value& value = At(index);
    if (const Primitive* primitive = value.AsPrimitive()) {
        if (const std::int32_t* number = primitive->Get<std::int32_t>()) return *number;
    }
    throw AccessError("array element " + std::to_string(index) + " holds " + DescribeValue(value) +
                      ", not Int32");
}

// The object lives on the heap, so the returned reference stays valid when objects_ grows and
// moves its pointers.
StringObject& Graph::NewString(std::string text) {
    auto object = std::make_unique<StringObject>(std::move(text));
    // Taken before the move, which leaves object empty.
    StringObject& result = *object;
    objects_.push_back(std::move(object));
    return result;
}

ClassObject& Graph::NewClass(std::shared_ptr<const ClassLayout> layout, bool valueType) {
    auto object = std::make_unique<ClassObject>(std::move(layout), valueType);
    ClassObject& result = *object;
    objects_.push_back(std::move(object));
    return result;
}

ArrayObject& Graph::NewArray(MemberType elementType, std::size_t length, std::int32_t lowerBound) {
    auto object = std::make_unique<ArrayObject>(std::move(elementType), length, lowerBound);
    ArrayObject& result = *object;
    objects_.push_back(std::move(object));
    return result;
}

// Builds a layout for each value, with the single value__ member GetEnum looks for. The object is
// marked as a value type.
ClassObject& Graph::NewEnum(std::string enumName, std::string library, std::int32_t value) {
    auto layout = std::make_shared<ClassLayout>(ClassLayout{
        .name = std::move(enumName),
        .library = std::move(library),
        .members = {{"value__", MemberType::OfPrimitive(PrimitiveType::Int32)}},
    });
    ClassObject& object = NewClass(std::move(layout), true);
    // Index 0 is value__, the layout's only member.
    object.SetValueAt(0, Primitive::Int32(value));
    return object;
}

}  // namespace engine::serial
