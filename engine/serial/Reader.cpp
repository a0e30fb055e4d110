/*
 * Turns a byte stream of tagged records into a Graph of linked objects, or throws ReadError with
 * the byte offset of the problem. Read builds a one-shot Parser, whose Run reads the header, then
 * top-level records until the end marker, and last patches references. Objects nest through mutual
 * recursion: ReadObjectRecord creates a class or array, its values come from ReadSlot, and
 * ReadSlot calls ReadObjectRecord for an inline object. The methods share one cursor, pos_, so the
 * order of the reads is the stream format itself. Class layouts and libraries are remembered by id
 * because later records refer back to them.
 */
#include "engine/serial/Reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>

#include "Wire.h"
#include "engine/serial/Error.h"

namespace engine::serial {

using wire::Quote;

namespace wire {

// Codes 4 and 5 are the gaps in the accepted range. The 14 codes that pass are the ones
// PrimitiveValue can read, so a new type has to be added in both places and in MinimumSize.
bool IsSupportedPrimitive(std::uint8_t code) {
    return (code >= 1 && code <= 16 && code != 4 && code != 5);
}

// Gives the fewest stream bytes one value can take, which bounds an array length before memory is
// reserved for it. Char counts as 1 because it is stored as UTF-8 and may take one to four bytes.
std::size_t MinimumSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Char:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
    }
    // The fallback is 1 and not 0 because ReadArrayValues divides by this result.
    return 1;
}

}  // namespace wire

// The offset goes into the message text and is also kept as a number, so callers need not parse
// the text to find the position.
ReadError::ReadError(const std::string& message, std::size_t offset)
    : Error(message + " (at byte " + std::to_string(offset) + ")"), offset_(offset) {}

namespace {

using wire::Record;

// What one record in a member or element position stands for.
struct Slot {
    // Left at its default for an ObjectNull record, and not consulted when the slot is a reference
    // or a run of nulls.
    Value value;
    bool isReference = false;
    // Has a meaning only when isReference is true; 0 is not a marker for "no reference".
    std::int32_t referenceId = 0;
    std::uint32_t nullRun = 0;  // elements covered by a run-of-nulls record
};

// A reference to an object id, patched in once the whole stream is read.
struct Fixup {
    // Points at an object held by the graph under construction, so that object must stay at its
    // address until the patching in Run is done. It is a class or an array, since only the two
    // Place overloads add fixups.
    Object* owner;
    std::size_t index;
    std::int32_t id;
    // Position where reading of the slot began, kept so that a missing target can be reported
    // there long after the cursor has moved on.
    std::size_t offset;
};

class Parser {
  public:
    // Stores a view of the bytes and a reference to the options, not copies, so both must outlive
    // the parser.
    Parser(std::span<const std::uint8_t> bytes, const ReadOptions& options)
        : bytes_(bytes), options_(options) {}

    // May be called once per parser: it consumes the cursor and moves the graph out at the end.
    Graph Run() {
        std::int32_t rootId = ReadHeader();
        for (;;) {
            std::size_t start = pos_;
            auto record = static_cast<Record>(U8());
            // The end marker counts only here, between top-level objects. Inside a member or
            // element ReadSlot rejects it, so a stream cannot end halfway through an object. Bytes
            // after the marker are not read.
            if (record == Record::MessageEnd) break;
            if (record == Record::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            if (!IsObjectRecord(record)) {
                FailAt(start, "record type " + std::to_string(static_cast<int>(record)) +
                                  " cannot stand on its own between objects");
            }
            ReadObjectRecord(record, start, 0, false);
        }
        // Patching waits until the end because a reference may name an object that appears later
        // in the stream, or one that is still being filled, as in a cycle.
        for (const Fixup& fixup : fixups_) {
            auto target = objects_.find(fixup.id);
            if (target == objects_.end()) {
                FailAt(fixup.offset, "reference to object id " + std::to_string(fixup.id) +
                                         ", which the stream never defines");
            }
            if (ClassObject* owner = fixup.owner->AsClass()) {
                owner->SetValueAt(fixup.index, target->second);
            } else {
                fixup.owner->AsArray()->Set(fixup.index, target->second);
            }
        }
        // The root is looked up by id and need not be the first object in the stream. A failure is
        // reported at the header field that named it.
        auto root = objects_.find(rootId);
        if (root == objects_.end()) {
            FailAt(rootHeaderOffset_,
                   "root object id " + std::to_string(rootId) + " is not in the stream");
        }
        graph_.SetRoot(root->second);
        return std::move(graph_);
    }

  private:
    // ---- primitive reads -------------------------------------------------------------------

    std::size_t Remaining() const { return bytes_.size() - pos_; }

    // The noreturn mark lets functions end in a failure call without a dummy return value, and
    // lets callers use a looked-up iterator right after the check.
    [[noreturn]] void FailAt(std::size_t offset, const std::string& message) const {
        throw ReadError(message, offset);
    }
    [[noreturn]] void Fail(const std::string& message) const { FailAt(pos_, message); }

    // Compares against what is left instead of adding count to pos_, so a huge count cannot wrap
    // around. As each read checks first, pos_ never passes the end and Remaining cannot underflow.
    void Need(std::size_t count) const {
        if (count > Remaining()) {
            Fail("stream ends early: " + std::to_string(count) + " bytes needed, " +
                 std::to_string(Remaining()) + " left");
        }
    }

    template <class T>
    T Fixed() {
        Need(sizeof(T));
        T value;
        // Copied byte by byte because the cursor can sit at any offset, and reading through a cast
        // pointer would need alignment.
        std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        // Numbers in the stream are little-endian, so a big-endian host has to reverse the bytes.
        // Single bytes need no swap.
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
            auto raw = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
            std::reverse(raw.begin(), raw.end());
            value = std::bit_cast<T>(raw);
        }
        return value;
    }

    std::uint8_t U8() { return Fixed<std::uint8_t>(); }
    std::int32_t I32() { return Fixed<std::int32_t>(); }

    // A count or length that must not be negative.
    std::size_t Count(const char* what) {
        // Saved before the read so that the error points at the number itself and not at the byte
        // after it.
        std::size_t at = pos_;
        std::int32_t value = I32();
        if (value < 0) FailAt(at, std::string(what) + " is negative: " + std::to_string(value));
        return static_cast<std::size_t>(value);
    }

    // The length is stored in groups of seven bits, lowest first, with the high bit set while more
    // follow. Bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300. The length counts bytes, not characters,
    // and the bytes are copied without a check of their encoding.
    std::string LengthPrefixedString() {
        std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t byte = U8();
            // The fifth byte can add only bits 28 to 30, so the length stays within 31 bits. A set
            // continuation bit also exceeds 0x07, which is what guarantees the loop ends after
            // five bytes.
            if (shift == 28 && byte > 0x07) FailAt(at, "string length prefix is too long");
            length |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) break;
        }
        // Must come before the string is built, as the length is still an unchecked number from
        // the stream.
        Need(length);
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return text;
    }

    // Decodes one character of one to four bytes. For 0xE2 0x82 0xAC the lead leaves 0x2, the next
    // byte makes it 0x82 and the last 0x20AC. Errors are reported at the lead byte, whichever byte
    // is wrong.
    char32_t Utf8Char() {
        std::size_t at = pos_;
        std::uint8_t lead = U8();
        if (lead < 0x80) return lead;
        int extra;
        char32_t code;
        if ((lead & 0xe0) == 0xc0) {
            extra = 1;
            code = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            extra = 2;
            code = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            FailAt(at, "Char value is not UTF-8");
        }
        for (int i = 0; i < extra; ++i) {
            std::uint8_t next = U8();
            if ((next & 0xc0) != 0x80) FailAt(at, "Char value is not UTF-8");
            code = (code << 6) | (next & 0x3f);
        }
        // Indexed by the number of continuation bytes, this is the smallest code that needs that
        // many. It rejects overlong forms: 0xC0 0x80 decodes to 0, which is below 0x80. Surrogates
        // and codes past 0x10FFFF are refused too.
        constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            FailAt(at, "Char value is not UTF-8");
        }
        return code;
    }

    PrimitiveType PrimitiveCode() {
        std::size_t at = pos_;
        std::uint8_t code = U8();
        // Tested ahead of the general check, which would also refuse code 5 but with a less
        // helpful message.
        if (code == 5) FailAt(at, "Decimal values are not supported");
        if (!wire::IsSupportedPrimitive(code)) {
            FailAt(at, "unknown primitive type " + std::to_string(code));
        }
        return static_cast<PrimitiveType>(code);
    }

    // Reads the bare value with no record byte or type code in front, so the caller must already
    // know the type. A wrong type would consume the wrong number of bytes and shift everything
    // after it.
    Primitive PrimitiveValue(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean:
                return Primitive::Boolean(U8() != 0);
            case PrimitiveType::Byte:
                return Primitive::Byte(U8());
            case PrimitiveType::Char:
                return Primitive::Char(Utf8Char());
            case PrimitiveType::Double:
                return Primitive::Double(Fixed<double>());
            case PrimitiveType::Int16:
                return Primitive::Int16(Fixed<std::int16_t>());
            case PrimitiveType::Int32:
                return Primitive::Int32(I32());
            case PrimitiveType::Int64:
                return Primitive::Int64(Fixed<std::int64_t>());
            case PrimitiveType::SByte:
                return Primitive::SByte(Fixed<std::int8_t>());
            case PrimitiveType::Single:
                return Primitive::Single(Fixed<float>());
            case PrimitiveType::TimeSpan:
                return Primitive::Duration(TimeSpan{Fixed<std::int64_t>()});
            case PrimitiveType::DateTime:
                return Primitive::Date(DateTime{Fixed<std::uint64_t>()});
            case PrimitiveType::UInt16:
                return Primitive::UInt16(Fixed<std::uint16_t>());
            case PrimitiveType::UInt32:
                return Primitive::UInt32(Fixed<std::uint32_t>());
            case PrimitiveType::UInt64:
                return Primitive::UInt64(Fixed<std::uint64_t>());
        }
        // Types read from the stream have passed PrimitiveCode, but a member type may also come
        // from the caller's known classes, so an odd value still ends in an error.
        Fail("unknown primitive type");
    }

    // ---- bookkeeping -----------------------------------------------------------------------

    void CountObject(std::size_t recordStart) {
        // Called before the object is created, so the limit stops the allocation too. With a limit
        // of 3, the third object passes and the fourth fails.
        if (++objectCount_ > options_.limits.maxObjects) {
            FailAt(recordStart, "more than " + std::to_string(options_.limits.maxObjects) +
                                    " objects in the stream");
        }
    }

    void Register(std::int32_t id, Object* object, std::size_t recordStart) {
        // emplace leaves an existing entry alone and reports false, so a repeated id is an error
        // and never silently redirects references.
        if (!objects_.emplace(id, object).second) {
            FailAt(recordStart, "object id " + std::to_string(id) + " is used twice");
        }
    }

    // Libraries must be defined before use, unlike objects, since the name is needed at once and
    // there is no later patching. The offset passed in is that of the id, for the error.
    const std::string& LibraryName(std::size_t at, std::int32_t id) const {
        auto library = libraries_.find(id);
        if (library == libraries_.end()) {
            FailAt(at, "library id " + std::to_string(id) + " has no library record before it");
        }
        return library->second;
    }

    // This list must match the cases of ReadObjectRecord. Run and ReadSlot both use it to refuse a
    // record before handing it on.
    static bool IsObjectRecord(Record record) {
        switch (record) {
            case Record::ClassWithId:
            case Record::SystemClassWithMembers:
            case Record::ClassWithMembers:
            case Record::SystemClassWithMembersAndTypes:
            case Record::ClassWithMembersAndTypes:
            case Record::BinaryObjectString:
            case Record::BinaryArray:
            case Record::ArraySinglePrimitive:
            case Record::ArraySingleObject:
            case Record::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    // ---- records ---------------------------------------------------------------------------

    std::int32_t ReadHeader() {
        if (U8() != static_cast<std::uint8_t>(Record::SerializedStreamHeader)) {
            FailAt(0, "stream does not start with a serialization header");
        }
        // The root id follows the one-byte record tag, so this is offset 1. It is kept for the
        // error in Run if that id turns out to be undefined.
        rootHeaderOffset_ = pos_;
        std::int32_t rootId = I32();
        I32();  // header id: only used by remoting messages
        std::size_t versionAt = pos_;
        std::int32_t major = I32();
        std::int32_t minor = I32();
        if (major != 1 || minor != 0) {
            FailAt(versionAt, "unsupported stream version " + std::to_string(major) + "." +
                                  std::to_string(minor));
        }
        return rootId;
    }

    void ReadLibrary() {
        std::size_t at = pos_;
        std::int32_t id = I32();
        std::string name = LengthPrefixedString();
        if (!libraries_.emplace(id, std::move(name)).second) {
            FailAt(at, "library id " + std::to_string(id) + " is used twice");
        }
    }

    // Member names and types of a class record; types are Object when the record has none.
    std::shared_ptr<ClassLayout> ReadClassInfo(std::int32_t& objectId) {
        auto layout = std::make_shared<ClassLayout>();
        objectId = I32();
        layout->name = LengthPrefixedString();
        std::size_t countAt = pos_;
        std::size_t count = Count("member count");
        // Every member name takes at least its length byte.
        if (count > Remaining()) FailAt(countAt, "member count exceeds the stream size");
        // Safe in size only after the check above, which ties the allocation to the bytes really
        // present.
        layout->members.resize(count);
        for (MemberInfo& member : layout->members) member.name = LengthPrefixedString();
        return layout;
    }

    // Reads whatever detail follows a type kind: a primitive code, a class name, a class name with
    // a library id, or nothing at all. For a class, the library must already have been read.
    MemberType ReadAdditionalInfo(BinaryType kind) {
        switch (kind) {
            case BinaryType::Primitive:
                return MemberType::OfPrimitive(PrimitiveCode());
            case BinaryType::PrimitiveArray:
                return MemberType::OfPrimitiveArray(PrimitiveCode());
            case BinaryType::String:
                return MemberType::OfString();
            case BinaryType::Object:
                return MemberType::OfObject();
            case BinaryType::ObjectArray:
                return MemberType::OfObjectArray();
            case BinaryType::StringArray:
                return MemberType::OfStringArray();
            case BinaryType::SystemClass:
                return MemberType::OfSystemClass(LengthPrefixedString());
            case BinaryType::Class: {
                std::string name = LengthPrefixedString();
                std::size_t at = pos_;
                std::int32_t library = I32();
                return MemberType::OfClass(std::move(name), LibraryName(at, library));
            }
        }
        Fail("unknown member type");
    }

    BinaryType ReadBinaryType() {
        std::size_t at = pos_;
        std::uint8_t code = U8();
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            FailAt(at, "unknown member type " + std::to_string(code));
        }
        return static_cast<BinaryType>(code);
    }

    // Needs two passes because the stream lists all the kinds first and all the details after. For
    // a primitive and a String member that is two kind bytes, then one primitive code, and nothing
    // for the String.
    void ReadMemberTypes(ClassLayout& layout) {
        std::vector<BinaryType> kinds(layout.members.size());
        for (BinaryType& kind : kinds) kind = ReadBinaryType();
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            layout.members[i].type = ReadAdditionalInfo(kinds[i]);
        }
    }

    // Types for a class record sent without them: from the caller's known classes or from an
    // earlier record of the same class that had them.
    void FillUntypedMembers(ClassLayout& layout) const {
        // Layouts match when class name, member count and member names in order agree. The order
        // matters because types are then copied by index. The library is not compared.
        auto sameMembers = [&](const ClassLayout& known) {
            if (known.name != layout.name || known.members.size() != layout.members.size()) {
                return false;
            }
            for (std::size_t i = 0; i < known.members.size(); ++i) {
                if (known.members[i].name != layout.members[i].name) return false;
            }
            return true;
        };
        const ClassLayout* source = nullptr;
        for (const ClassLayout& known : options_.knownClasses) {
            // There is no early exit, so when several known classes match, the last one in the
            // list is used.
            if (sameMembers(known)) source = &known;
        }
        auto typed = typedClasses_.find(layout.name);
        // The caller's known classes take precedence; a layout from the stream is used only when
        // none of them matched.
        if (source == nullptr && typed != typedClasses_.end() && sameMembers(*typed->second)) {
            source = typed->second.get();
        }
        // The type chosen here decides how the bytes are read: a primitive member is taken as a
        // bare value, while with Object each value must be a record of its own.
        for (std::size_t i = 0; i < layout.members.size(); ++i) {
            layout.members[i].type =
                source != nullptr ? source->members[i].type : MemberType::OfObject();
        }
    }

    Object* ReadObjectRecord(Record record, std::size_t start, std::size_t depth, bool nested) {
        // Bounds the recursion, and with it the use of the call stack. Top-level records have
        // depth 0 and each member or element level adds one, so with a limit of 2 a record at
        // depth 3 fails.
        if (depth > options_.limits.maxDepth) {
            FailAt(start, "records nested deeper than " + std::to_string(options_.limits.maxDepth));
        }
        switch (record) {
            case Record::ClassWithId: {
                std::int32_t id = I32();
                std::size_t metadataAt = pos_;
                std::int32_t metadataId = I32();
                auto metadata = metadata_.find(metadataId);
                if (metadata == metadata_.end()) {
                    FailAt(metadataAt, "class record refers to id " + std::to_string(metadataId) +
                                           ", which holds no class read before");
                }
                // Takes its own shared pointer first, because the insertion on the next line may
                // rehash the map and invalidate the iterator.
                std::shared_ptr<const ClassLayout> layout = metadata->second;
                // The layout is filed under this object's id as well, so a later record may name
                // either object as the source of its class.
                metadata_[id] = layout;
                return ReadClassValues(std::move(layout), id, start, depth, nested);
            }
            case Record::ClassWithMembersAndTypes:
            case Record::SystemClassWithMembersAndTypes:
            case Record::ClassWithMembers:
            case Record::SystemClassWithMembers: {
                bool typed = record == Record::ClassWithMembersAndTypes ||
                             record == Record::SystemClassWithMembersAndTypes;
                bool system = record == Record::SystemClassWithMembersAndTypes ||
                              record == Record::SystemClassWithMembers;
                std::int32_t id = 0;
                // The order is fixed by the stream: id, class name and member names, then types if
                // the record has them, then the library id if it is not a system class.
                std::shared_ptr<ClassLayout> layout = ReadClassInfo(id);
                if (typed) ReadMemberTypes(*layout);
                if (!system) {
                    std::size_t at = pos_;
                    layout->library = LibraryName(at, I32());
                }
                if (typed) {
                    // The first typed record of a class name stays in place; later ones with the
                    // same name do not replace it.
                    typedClasses_.try_emplace(layout->name, layout);
                } else {
                    FillUntypedMembers(*layout);
                }
                // Done before the values are read, so that a nested object of the same class can
                // already refer to this id. From here on the layout is shared and must not be
                // changed.
                metadata_[id] = layout;
                return ReadClassValues(layout, id, start, depth, nested);
            }
            case Record::BinaryObjectString: {
                std::int32_t id = I32();
                std::string text = LengthPrefixedString();
                CountObject(start);
                StringObject& object = graph_.NewString(std::move(text));
                Register(id, &object, start);
                return &object;
            }
            case Record::BinaryArray:
                return ReadBinaryArray(start, depth);
            case Record::ArraySinglePrimitive: {
                std::int32_t id = I32();
                std::size_t length = Count("array length");
                MemberType element = MemberType::OfPrimitive(PrimitiveCode());
                return ReadArrayValues(id, std::move(element), length, 0, start, depth);
            }
            case Record::ArraySingleObject:
            case Record::ArraySingleString: {
                std::int32_t id = I32();
                std::size_t length = Count("array length");
                MemberType element = record == Record::ArraySingleObject ? MemberType::OfObject()
                                                                         : MemberType::OfString();
                return ReadArrayValues(id, std::move(element), length, 0, start, depth);
            }
            default:
                FailAt(start, "record type " + std::to_string(static_cast<int>(record)) +
                                  " is not an object");
        }
    }

    // Fills a new object member by member in layout order. The shared pointer taken by value keeps
    // the layout alive while nested records add to the maps.
    Object* ReadClassValues(std::shared_ptr<const ClassLayout> layout, std::int32_t id,
                            std::size_t start, std::size_t depth, bool nested) {
        CountObject(start);
        ClassObject& object = graph_.NewClass(layout, nested);
        Register(id, &object, start);
        for (std::size_t i = 0; i < layout->members.size(); ++i) {
            const MemberInfo& member = layout->members[i];
            // Primitive members carry no record byte, so they must not go through ReadSlot, which
            // would take the first data byte for a record type.
            if (member.type.kind == BinaryType::Primitive) {
                object.SetValueAt(i, PrimitiveValue(member.type.primitive));
                continue;
            }
            std::size_t valueAt = pos_;
            Slot slot = ReadSlot(depth + 1, false);
            // A reference has no target to look at until the whole stream is read, and null is a
            // valid String value, so only a value given inline is tested here.
            if (member.type.kind == BinaryType::String && !slot.isReference &&
                !slot.value.IsNull()) {
                Object* value = slot.value.AsObject();
                if (value == nullptr || value->GetKind() != Object::Kind::String) {
                    FailAt(valueAt, "member " + Quote(member.name) + " of class " +
                                        Quote(layout->name) +
                                        " is a String but holds another "
                                        "kind of value");
                }
            }
            Place(object, i, slot, valueAt);
        }
        return &object;
    }

    Object* ReadBinaryArray(std::size_t start, std::size_t depth) {
        std::int32_t id = I32();
        std::size_t shapeAt = pos_;
        std::uint8_t shapeCode = U8();
        if (shapeCode > static_cast<std::uint8_t>(wire::ArrayShape::RectangularOffset)) {
            FailAt(shapeAt, "unknown array shape " + std::to_string(shapeCode));
        }
        auto shape = static_cast<wire::ArrayShape>(shapeCode);
        std::size_t rankAt = pos_;
        std::int32_t rank = I32();
        if (rank != 1) {
            FailAt(rankAt, "arrays of rank " + std::to_string(rank) +
                               " are not supported, only single-dimension ones");
        }
        std::size_t length = Count("array length");
        std::int32_t lowerBound = 0;
        // Only the offset shapes store a lower bound; for the others it stays 0 and no bytes are
        // consumed. As the rank is 1, there is a single length and at most one bound.
        if (shape == wire::ArrayShape::SingleOffset || shape == wire::ArrayShape::JaggedOffset ||
            shape == wire::ArrayShape::RectangularOffset) {
            lowerBound = I32();
        }
        MemberType element = ReadAdditionalInfo(ReadBinaryType());
        return ReadArrayValues(id, std::move(element), length, lowerBound, start, depth);
    }

    // Common end of the array records. Both limits are checked before the array is created, since
    // a few bytes of input can claim a very large length.
    Object* ReadArrayValues(std::int32_t id, MemberType element, std::size_t length,
                            std::int32_t lowerBound, std::size_t start, std::size_t depth) {
        // The limit covers all arrays of the stream together. elementCount_ never exceeds it, so
        // the subtraction cannot wrap: with a limit of 100 and 90 used, a length of 11 fails.
        if (length > options_.limits.maxArrayElements - elementCount_) {
            FailAt(start, "array of " + std::to_string(length) + " elements exceeds the limit of " +
                              std::to_string(options_.limits.maxArrayElements) +
                              " elements in one stream");
        }
        bool primitive = element.kind == BinaryType::Primitive;
        // Works only for primitives, which take a known minimum of bytes: with 20 bytes left, at
        // most 20 / 8 = 2 Int64 values fit. Other elements have no such bound, as one short record
        // can stand for many nulls.
        if (primitive && length > Remaining() / wire::MinimumSize(element.primitive)) {
            FailAt(start, "array of " + std::to_string(length) +
                              " primitives is longer than the rest of the stream");
        }
        elementCount_ += length;
        CountObject(start);
        // Copied out because element is moved into the array on the next line.
        PrimitiveType primitiveType = element.primitive;
        ArrayObject& array = graph_.NewArray(std::move(element), length, lowerBound);
        Register(id, &array, start);
        for (std::size_t i = 0; i < length;) {
            if (primitive) {
                array.Set(i++, PrimitiveValue(primitiveType));
                continue;
            }
            std::size_t valueAt = pos_;
            Slot slot = ReadSlot(depth + 1, true);
            if (slot.nullRun > 0) {
                // Comparing with the elements left keeps the index inside the array. With length
                // 10 and i at 7, a run of 3 ends the array exactly and a run of 4 fails.
                if (slot.nullRun > length - i) {
                    FailAt(valueAt, "run of " + std::to_string(slot.nullRun) +
                                        " nulls overruns the array's " +
                                        std::to_string(length - i) + " remaining elements");
                }
                // The covered elements are skipped, not written, so they keep the state in which
                // NewArray created them.
                i += slot.nullRun;
                continue;
            }
            Place(array, i++, slot, valueAt);
        }
        return &array;
    }

    // A reference is only noted here, and the member is left unset until Run patches it; an inline
    // value is stored at once.
    void Place(ClassObject& owner, std::size_t index, const Slot& slot, std::size_t offset) {
        if (slot.isReference) {
            fixups_.push_back({&owner, index, slot.referenceId, offset});
        } else {
            owner.SetValueAt(index, slot.value);
        }
    }

    void Place(ArrayObject& owner, std::size_t index, const Slot& slot, std::size_t offset) {
        if (slot.isReference) {
            fixups_.push_back({&owner, index, slot.referenceId, offset});
        } else {
            owner.Set(index, slot.value);
        }
    }

    // One record in a member or element position; library records before it are taken in.
    Slot ReadSlot(std::size_t depth, bool inArray) {
        for (;;) {
            std::size_t start = pos_;
            auto record = static_cast<Record>(U8());
            switch (record) {
                case Record::BinaryLibrary:
                    ReadLibrary();
                    // Goes on with the loop, not the switch, so any number of library records may
                    // precede the value.
                    continue;
                case Record::MemberReference: {
                    Slot slot;
                    slot.isReference = true;
                    slot.referenceId = I32();
                    return slot;
                }
                case Record::ObjectNull:
                    return Slot{};
                case Record::ObjectNullMultiple256:
                case Record::ObjectNullMultiple: {
                    if (!inArray) FailAt(start, "run of nulls outside an array");
                    std::uint32_t count;
                    if (record == Record::ObjectNullMultiple256) {
                        // The two record types differ only in the width of the count: one byte
                        // here, a four-byte integer below.
                        count = U8();
                    } else {
                        count = static_cast<std::uint32_t>(Count("null count"));
                    }
                    // Zero has to be refused because a nullRun of 0 means "not a run"; the caller
                    // would store one null element instead of none.
                    if (count == 0) FailAt(start, "run of zero nulls");
                    Slot slot;
                    slot.nullRun = count;
                    return slot;
                }
                case Record::MemberPrimitiveTyped: {
                    Slot slot;
                    // The type code stands in the stream right before the value, so a primitive
                    // can appear where the declared type is not primitive.
                    slot.value = PrimitiveValue(PrimitiveCode());
                    return slot;
                }
                default:
                    if (!IsObjectRecord(record)) {
                        FailAt(start, "record type " + std::to_string(static_cast<int>(record)) +
                                          " cannot stand for a member value");
                    }
                    Slot slot;
                    // The depth is passed on unchanged, as the caller has already added one for
                    // this level.
                    slot.value = ReadObjectRecord(record, start, depth, true);
                    return slot;
            }
        }
    }

    std::span<const std::uint8_t> bytes_;
    const ReadOptions& options_;
    std::size_t pos_ = 0;
    std::size_t rootHeaderOffset_ = 0;
    std::size_t objectCount_ = 0;
    // Elements claimed by all arrays so far, including those covered by runs of nulls.
    std::size_t elementCount_ = 0;
    Graph graph_;
    // Plain pointers to objects created through graph_, so they must stay valid while the graph
    // grows and until Run has set the root.
    std::unordered_map<std::int32_t, Object*> objects_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Layouts by the id of an object that has the class, not by an id of the class itself. Many
    // ids can share one layout.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> metadata_;
    std::unordered_map<std::string, std::shared_ptr<const ClassLayout>> typedClasses_;
    std::vector<Fixup> fixups_;
};

}  // namespace

// The parser lives only for this call. If reading fails, the exception leaves here and the partly
// built graph is destroyed with the parser, so the caller gets a complete graph or none.
Graph Read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    return Parser(bytes, options).Run();
}

}  // namespace engine::serial
