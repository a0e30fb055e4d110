#include "engine/serial/Writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "Wire.h"
#include "engine/serial/Error.h"

namespace engine::serial {

using wire::Quote;

namespace {

using wire::Record;

class Emitter {
  public:
    explicit Emitter(const WriteOptions& options) : options_(options) {}

    std::vector<std::uint8_t> Run(const Object& root) {
        std::int32_t rootId = NextId();
        ids_[&root] = rootId;
        queue_.push_back(&root);
        Put(Record::SerializedStreamHeader);
        PutI32(rootId);
        PutI32(-1);
        PutI32(1);
        PutI32(0);
        while (!queue_.empty()) {
            const Object* object = queue_.front();
            queue_.pop_front();
            WriteObject(*object, ids_.at(object), 0);
        }
        Put(Record::MessageEnd);
        return std::move(out_);
    }

  private:
    // ---- bytes -----------------------------------------------------------------------------

    void Put(Record record) { out_.push_back(static_cast<std::uint8_t>(record)); }
    void PutU8(std::uint8_t value) { out_.push_back(value); }

    template <class T>
    void PutFixed(T value) {
        auto raw = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
        if constexpr (std::endian::native == std::endian::big) {
            std::reverse(raw.begin(), raw.end());
        }
        out_.insert(out_.end(), raw.begin(), raw.end());
    }
    void PutI32(std::int32_t value) { PutFixed(value); }

    void PutString(const std::string& text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw WriteError("a string of " + std::to_string(text.size()) +
                             " bytes is too long for the stream");
        }
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            std::uint8_t byte = length & 0x7f;
            length >>= 7;
            PutU8(length != 0 ? (byte | 0x80) : byte);
        } while (length != 0);
        out_.insert(out_.end(), text.begin(), text.end());
    }

    void PutChar(char32_t code) {
        if (code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            throw WriteError("Char value " + std::to_string(code) + " is not a code point");
        }
        if (code < 0x80) {
            PutU8(static_cast<std::uint8_t>(code));
        } else if (code < 0x800) {
            PutU8(static_cast<std::uint8_t>(0xc0 | (code >> 6)));
            PutU8(static_cast<std::uint8_t>(0x80 | (code & 0x3f)));
        } else if (code < 0x10000) {
            PutU8(static_cast<std::uint8_t>(0xe0 | (code >> 12)));
            PutU8(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3f)));
            PutU8(static_cast<std::uint8_t>(0x80 | (code & 0x3f)));
        } else {
            PutU8(static_cast<std::uint8_t>(0xf0 | (code >> 18)));
            PutU8(static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3f)));
            PutU8(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3f)));
            PutU8(static_cast<std::uint8_t>(0x80 | (code & 0x3f)));
        }
    }

    void PutPrimitive(const Primitive& value) {
        std::visit(
            [this](auto raw) {
                using T = decltype(raw);
                if constexpr (std::is_same_v<T, bool>) {
                    PutU8(raw ? 1 : 0);
                } else if constexpr (std::is_same_v<T, char32_t>) {
                    PutChar(raw);
                } else if constexpr (std::is_same_v<T, TimeSpan>) {
                    PutFixed(raw.ticks);
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    PutFixed(raw.raw);
                } else {
                    PutFixed(raw);
                }
            },
            value.Raw());
    }

    // ---- ids -------------------------------------------------------------------------------

    std::int32_t NextId() {
        if (nextId_ == std::numeric_limits<std::int32_t>::max()) {
            throw WriteError("too many objects for the stream's 32-bit ids");
        }
        return nextId_++;
    }

    void EnsureLibrary(const std::string& library) {
        if (library.empty() || libraryIds_.contains(library)) return;
        std::int32_t id = NextId();
        libraryIds_[library] = id;
        Put(Record::BinaryLibrary);
        PutI32(id);
        PutString(library);
    }

    // ---- values ----------------------------------------------------------------------------

    static std::string Where(const ClassLayout& layout, const MemberInfo& member) {
        return "member " + Quote(member.name) + " of class " + Quote(layout.name);
    }

    // A value in a slot of the declared type, as a record (or raw, for primitive types).
    void WriteSlot(const Value& value, const MemberType& type, const std::string& where,
                   std::size_t depth) {
        if (type.kind == BinaryType::Primitive) {
            const Primitive* primitive = value.AsPrimitive();
            if (primitive == nullptr || primitive->Type() != type.primitive) {
                throw WriteError(where + " is declared " + type.Describe() +
                                 " but holds another value");
            }
            PutPrimitive(*primitive);
            return;
        }
        if (value.IsNull()) {
            Put(Record::ObjectNull);
            return;
        }
        if (const Primitive* primitive = value.AsPrimitive()) {
            if (type.kind != BinaryType::Object) {
                throw WriteError(where + " is declared " + type.Describe() +
                                 " but holds a primitive");
            }
            Put(Record::MemberPrimitiveTyped);
            PutU8(static_cast<std::uint8_t>(primitive->Type()));
            PutPrimitive(*primitive);
            return;
        }
        const Object& object = *value.AsObject();
        CheckKind(object, type, where);
        if (const StringObject* text = object.AsString()) {
            WriteStringSlot(*text);
            return;
        }
        const ClassObject* classObject = object.AsClass();
        if (classObject != nullptr && classObject->IsValueType()) {
            WriteObject(object, -NextId(), depth + 1);
            return;
        }
        auto [known, inserted] = ids_.try_emplace(&object, 0);
        if (inserted) {
            known->second = NextId();
            queue_.push_back(&object);
        }
        Put(Record::MemberReference);
        PutI32(known->second);
    }

    static void CheckKind(const Object& object, const MemberType& type, const std::string& where) {
        bool fits = true;
        switch (type.kind) {
            case BinaryType::String:
                fits = object.GetKind() == Object::Kind::String;
                break;
            case BinaryType::SystemClass:
            case BinaryType::Class:
                fits = object.GetKind() != Object::Kind::String;
                break;
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
            case BinaryType::PrimitiveArray:
                fits = object.GetKind() == Object::Kind::Array;
                break;
            default:
                break;
        }
        if (!fits) {
            throw WriteError(where + " is declared " + type.Describe() +
                             " but holds another kind of object");
        }
    }

    void WriteStringSlot(const StringObject& text) {
        auto known = ids_.find(&text);
        if (known == ids_.end() && options_.reuseEqualStrings) {
            auto equal = stringIds_.find(text.Text());
            if (equal != stringIds_.end()) known = ids_.emplace(&text, equal->second).first;
        }
        if (known != ids_.end()) {
            Put(Record::MemberReference);
            PutI32(known->second);
            return;
        }
        std::int32_t id = NextId();
        ids_[&text] = id;
        stringIds_.try_emplace(text.Text(), id);
        Put(Record::BinaryObjectString);
        PutI32(id);
        PutString(text.Text());
    }

    // ---- objects ---------------------------------------------------------------------------

    void WriteObject(const Object& object, std::int32_t id, std::size_t depth) {
        if (depth > options_.maxDepth) {
            throw WriteError("value-type objects nested deeper than " +
                             std::to_string(options_.maxDepth));
        }
        switch (object.GetKind()) {
            case Object::Kind::String:
                Put(Record::BinaryObjectString);
                PutI32(id);
                PutString(object.AsString()->Text());
                stringIds_.try_emplace(object.AsString()->Text(), id);
                return;
            case Object::Kind::Class:
                WriteClass(*object.AsClass(), id, depth);
                return;
            case Object::Kind::Array:
                WriteArray(*object.AsArray(), id, depth);
                return;
        }
    }

    void PutMemberTypeInfo(const std::vector<MemberInfo>& members) {
        for (const MemberInfo& member : members) PutU8(static_cast<std::uint8_t>(member.type.kind));
        for (const MemberInfo& member : members) PutAdditionalInfo(member.type);
    }

    void PutAdditionalInfo(const MemberType& type) {
        switch (type.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                PutU8(static_cast<std::uint8_t>(type.primitive));
                break;
            case BinaryType::SystemClass:
                PutString(type.className);
                break;
            case BinaryType::Class:
                PutString(type.className);
                PutI32(libraryIds_.at(type.library));
                break;
            default:
                break;
        }
    }

    void WriteClass(const ClassObject& object, std::int32_t id, std::size_t depth) {
        const ClassLayout& layout = object.Layout();
        EnsureLibrary(layout.library);
        for (const MemberInfo& member : layout.members) {
            if (member.type.kind == BinaryType::Class) {
                if (member.type.library.empty()) {
                    throw WriteError(Where(layout, member) + " names a class without a library");
                }
                EnsureLibrary(member.type.library);
            }
        }
        auto key = std::make_pair(layout.library, layout.name);
        auto known = classes_.find(key);
        if (known != classes_.end()) {
            if (!(*known->second.second == layout)) {
                throw WriteError("class " + Quote(layout.name) +
                                 " is written with two different member lists");
            }
            Put(Record::ClassWithId);
            PutI32(id);
            PutI32(known->second.first);
        } else {
            classes_.emplace(key, std::make_pair(id, &layout));
            bool system = layout.library.empty();
            Put(system ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes);
            PutI32(id);
            PutString(layout.name);
            PutI32(static_cast<std::int32_t>(layout.members.size()));
            for (const MemberInfo& member : layout.members) PutString(member.name);
            PutMemberTypeInfo(layout.members);
            if (!system) PutI32(libraryIds_.at(layout.library));
        }
        for (std::size_t i = 0; i < layout.members.size(); ++i) {
            const MemberInfo& member = layout.members[i];
            WriteSlot(object.ValueAt(i), member.type, Where(layout, member), depth);
        }
    }

    void FlushNulls(std::size_t& count) {
        while (count > 0) {
            if (count == 1) {
                Put(Record::ObjectNull);
                count = 0;
            } else if (count < 256) {
                Put(Record::ObjectNullMultiple256);
                PutU8(static_cast<std::uint8_t>(count));
                count = 0;
            } else {
                std::size_t run =
                    std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max());
                Put(Record::ObjectNullMultiple);
                PutI32(static_cast<std::int32_t>(run));
                count -= run;
            }
        }
    }

    void WriteArray(const ArrayObject& array, std::int32_t id, std::size_t depth) {
        const MemberType& element = array.ElementType();
        if (array.Size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw WriteError("an array of " + std::to_string(array.Size()) +
                             " elements is too long for the stream");
        }
        auto length = static_cast<std::int32_t>(array.Size());
        bool zeroBased = array.LowerBound() == 0;
        if (zeroBased && element.kind == BinaryType::Primitive) {
            Put(Record::ArraySinglePrimitive);
            PutI32(id);
            PutI32(length);
            PutU8(static_cast<std::uint8_t>(element.primitive));
        } else if (zeroBased && element.kind == BinaryType::String) {
            Put(Record::ArraySingleString);
            PutI32(id);
            PutI32(length);
        } else if (zeroBased && element.kind == BinaryType::Object) {
            Put(Record::ArraySingleObject);
            PutI32(id);
            PutI32(length);
        } else {
            if (element.kind == BinaryType::Class) {
                if (element.library.empty()) {
                    throw WriteError("array elements of class " + Quote(element.className) +
                                     " have no library");
                }
                EnsureLibrary(element.library);
            }
            Put(Record::BinaryArray);
            PutI32(id);
            PutU8(static_cast<std::uint8_t>(zeroBased ? wire::ArrayShape::Single
                                                      : wire::ArrayShape::SingleOffset));
            PutI32(1);
            PutI32(length);
            if (!zeroBased) PutI32(array.LowerBound());
            PutU8(static_cast<std::uint8_t>(element.kind));
            PutAdditionalInfo(element);
        }
        std::size_t nulls = 0;
        for (std::size_t i = 0; i < array.Size(); ++i) {
            const Value& value = array.At(i);
            if (value.IsNull() && element.kind != BinaryType::Primitive) {
                ++nulls;
                continue;
            }
            FlushNulls(nulls);
            WriteSlot(value, element, "array element " + std::to_string(i), depth);
        }
        FlushNulls(nulls);
    }

    const WriteOptions& options_;
    std::vector<std::uint8_t> out_;
    std::int32_t nextId_ = 1;
    std::unordered_map<const Object*, std::int32_t> ids_;
    std::unordered_map<std::string, std::int32_t> stringIds_;
    std::unordered_map<std::string, std::int32_t> libraryIds_;
    std::map<std::pair<std::string, std::string>, std::pair<std::int32_t, const ClassLayout*>>
        classes_;
    std::deque<const Object*> queue_;
};

}  // namespace

std::vector<std::uint8_t> Write(const Object& root, const WriteOptions& options) {
    return Emitter(options).Run(root);
}

}  // namespace engine::serial
