/*
 * Parses a byte stream into a Document in one forward pass, then checks that the objects it refers
 * to exist. After the header, a loop takes the top-level records; those that define an object go
 * to one dispatcher, which is entered again for objects nested in members and array elements. Ids,
 * class metadata, libraries and pending references build up in the parser, so a class or library
 * must appear before its use, while an object may be referred to before it is defined. The first
 * failure stops the parse and is returned instead of a document.
 */
#include "engine/nrbf/reader.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "engine/nrbf/internal/cursor.h"

namespace engine::nrbf {
namespace {

using internal::Cursor;

std::string str(std::int64_t n) {
  return std::to_string(n);
}
// Relies on the fallback text of recordName to spot an unknown code: 9 gives "MemberReference", 18
// gives "unknown record kind 18".
std::string kindName(std::uint8_t code) {
  std::string_view name = recordName(static_cast<RecordType>(code));
  if (name == "record kind ?") return "unknown record kind " + str(code);
  return std::string(name);
}
bool isKnownRecord(std::uint8_t code) {
  return recordName(static_cast<RecordType>(code)) != "record kind ?";
}
// The records that define an object (a class instance, a string, an array), read by `object`
// wherever they stand: at the top of the stream or as a member value.
bool definesObject(RecordType type) {
  switch (type) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
      return true;
    // References, nulls, typed primitives and libraries are among the kinds that end here: they
    // fill a slot or a table but claim no object id.
    default:
      return false;
  }
}
// "a String", "a class", ... for messages about what a slot holds.
const char* slotKind(BinaryType t) {
  switch (t) {
    case BinaryType::Primitive:
      return "a primitive";
    case BinaryType::String:
      return "a String";
    case BinaryType::Object:
      return "an Object";
    case BinaryType::SystemClass:
    case BinaryType::Class:
      return "a class";
    default:
      return "an array";
  }
}

// Dimensions the platform allows an array.
constexpr std::int32_t kMaxRank = 32;

// Holds the state of one parse; run() moves the document out, so an instance serves once. The
// reading methods return false once the cursor has recorded a failure, and their callers must then
// return at once, because output parameters and the document may be half filled.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, const ReadOptions& options) : in_(bytes), options_(options) {}

  Result<Document> run() {
    // The order matters: references can be judged only when the body has been read to its end, and
    // a failed step skips the later ones.
    if (!header() || !body() || !checkReferences()) return engine::fail(in_.error());
    return std::move(doc_);
  }

 private:
  // Where a value record stands decides which records it may be.
  enum class Slot { Member, Element };

  Cursor in_;
  const ReadOptions& options_;
  Document doc_;
  // Holds only classes whose record spells out name and members. Objects made by ClassWithId share
  // the entry's pointer and add no entry of their own.
  std::map<std::int32_t, std::shared_ptr<const ClassMetadata>> metadata_;  // by defining object id
  // Kept until the whole stream is read, because a reference may precede its target. The offset
  // lets a late failure still point at the id that caused it.
  std::vector<std::pair<std::size_t, std::int32_t>> references_;           // offset, target id
  std::size_t rootIdOffset_ = 1;
  // Number of object() calls now open: 1 while a top-level object is read, more inside it.
  int depth_ = 0;

  bool fail(std::size_t at, std::string reason) { return in_.fail(at, std::move(reason)); }
  // Class and array readers call this before reading members or elements, so a container is listed
  // ahead of the records nested in it and the list stays in stream order.
  void note(RecordType type, std::size_t at, std::int32_t id = 0, std::int32_t extra = 0) {
    doc_.records.push_back({type, at, id, extra});
  }

  bool header() {
    std::uint8_t kind = 0;
    if (!in_.u8(kind, "the stream header")) return false;
    if (kind != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      return fail(0, "not an MS-NRBF stream: it starts with " + kindName(kind) +
                         " instead of a SerializedStreamHeader record");
    rootIdOffset_ = in_.pos();
    if (!in_.i32(doc_.rootId, "the stream header") || !in_.i32(doc_.headerId, "the stream header"))
      return false;
    std::size_t versionAt = in_.pos();
    if (!in_.i32(doc_.majorVersion, "the stream header") || !in_.i32(doc_.minorVersion, "the stream header"))
      return false;
    // Tested after both numbers are read, so that the message can give the whole version.
    if (doc_.majorVersion != 1 || doc_.minorVersion != 0)
      return fail(versionAt,
                  "format version " + str(doc_.majorVersion) + "." + str(doc_.minorVersion) + " is not 1.0");
    note(RecordType::SerializedStreamHeader, 0, doc_.rootId);
    return true;
  }

  bool body() {
    for (;;) {
      std::size_t at = in_.pos();
      // Running out of bytes is a failure even between two complete records: reaching MessageEnd
      // is the only way to finish well.
      if (in_.remaining() == 0) return fail(at, "the stream ends before its MessageEnd record");
      std::uint8_t code = 0;
      if (!in_.u8(code, "a record")) return false;
      auto type = static_cast<RecordType>(code);
      if (definesObject(type)) {
        std::int32_t id = 0;
        if (!object(type, at, id)) return false;
        continue;
      }
      switch (type) {
        case RecordType::MessageEnd:
          note(type, at);
          doc_.trailingBytes = in_.remaining();
          return true;
        case RecordType::BinaryLibrary:
          if (!library(at)) return false;
          break;
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
          return fail(at, kindName(code) +
                              " records (remote method calls) are not supported: only object graphs are");
        case RecordType::SerializedStreamHeader:
          return fail(at, "a second SerializedStreamHeader record");
        default:
          // Known kinds that get this far, such as ObjectNull or MemberReference, have a meaning
          // only inside a slot.
          if (!isKnownRecord(code)) return fail(at, kindName(code));
          return fail(at, kindName(code) + " record cannot stand outside an object");
      }
    }
  }

  bool checkReferences() {
    // A target may stand before or after its reference, so only its presence in the finished
    // document counts. The first dangling reference in stream order is the one reported.
    for (auto [at, id] : references_)
      if (!doc_.find(id))
        return fail(at, "MemberReference to object id " + str(id) + ", which the stream never defines");
    if (!doc_.find(doc_.rootId))
      return fail(rootIdOffset_, "the root object id " + str(doc_.rootId) + " is not defined by the stream");
    return true;
  }

  bool library(std::size_t at) {
    std::int32_t id = 0;
    std::string name;
    if (!in_.i32(id, "a BinaryLibrary record") || !in_.lengthPrefixed(name, "a library name")) return false;
    // A repeated id is refused even when the name is the same, since emplace reports only that the
    // key was taken.
    if (!doc_.libraries.emplace(id, std::move(name)).second)
      return fail(at, "library id " + str(id) + " is defined twice");
    note(RecordType::BinaryLibrary, at, id);
    return true;
  }

  bool libraryRef(std::string& name) {
    std::size_t at = in_.pos();
    std::int32_t id = 0;
    if (!in_.i32(id, "a library id")) return false;
    auto it = doc_.libraries.find(id);
    // Unlike object references, library ids are resolved on the spot, so the BinaryLibrary record
    // has to come first.
    if (it == doc_.libraries.end())
      return fail(at, "library id " + str(id) + " was not defined before its use");
    name = it->second;
    return true;
  }

  // Reserves the id at once, so that an object nested inside itself cannot reuse it.
  bool claim(std::size_t at, std::int32_t id) {
    if (id == 0) return fail(at, "object id 0 is not allowed");
    // The empty string is a placeholder that the finished object overwrites. A member that points
    // back at its owner meanwhile records just the id, so it does not matter that the object is
    // incomplete; code that runs during the parse must not take the entry for real content.
    if (!doc_.objects.emplace(id, StringObject{}).second)
      return fail(at, "object id " + str(id) + " is defined twice");
    return true;
  }

  bool object(RecordType type, std::size_t at, std::int32_t& id) {
    // Bounds the recursion, and with it the use of the call stack. With maxDepth 2, an object
    // inside a top-level object is read and one a level deeper is refused.
    if (depth_ >= options_.maxDepth)
      return fail(at, "objects nested more than " + str(options_.maxDepth) + " levels deep");
    ++depth_;
    bool ok = false;
    switch (type) {
      case RecordType::BinaryObjectString:
        ok = string(at, id);
        break;
      case RecordType::BinaryArray:
        ok = binaryArray(at, id);
        break;
      case RecordType::ArraySinglePrimitive:
        ok = singlePrimitiveArray(at, id);
        break;
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        ok = singleArray(type, at, id);
        break;
      // Leaves the five class record kinds, because both callers pass only kinds that
      // definesObject accepts.
      default:
        ok = classRecord(type, at, id);
        break;
    }
    // Runs after a failed read too, so the count stays paired with the increment above.
    --depth_;
    return ok;
  }

  bool string(std::size_t at, std::int32_t& id) {
    StringObject s;
    // The id field follows the one-byte record kind, hence at + 1 as the place to report a refused
    // id.
    if (!in_.i32(id, "a BinaryObjectString record") || !claim(at + 1, id) ||
        !in_.lengthPrefixed(s.value, "a string value"))
      return false;
    note(RecordType::BinaryObjectString, at, id);
    doc_.objects[id] = std::move(s);
    return true;
  }

  // ---- classes ----

  bool classRecord(RecordType type, std::size_t at, std::int32_t& id) {
    std::shared_ptr<const ClassMetadata> meta;
    if (type == RecordType::ClassWithId) {
      std::int32_t metadataId = 0;
      if (!in_.i32(id, "a ClassWithId record") || !claim(at + 1, id) ||
          !in_.i32(metadataId, "a ClassWithId record"))
        return false;
      auto it = metadata_.find(metadataId);
      // The kind takes one byte and the object id four, so the metadata id starts at at + 5. An id
      // that belongs to another ClassWithId object is not found either, as such objects add no
      // metadata.
      if (it == metadata_.end())
        return fail(at + 5, "ClassWithId names metadata id " + str(metadataId) +
                                ", which no earlier class record defines");
      meta = it->second;
      note(type, at, id, metadataId);
    } else {
      auto m = std::make_shared<ClassMetadata>();
      bool withTypes =
          type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
      bool withLibrary = type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers;
      // The calls run in stream order: id, name and member names, then member types, then the
      // library id. Swapping them would read bytes as the wrong field.
      if (!classInfo(at, *m, id) || (withTypes && !memberTypes(*m)) ||
          (withLibrary && !libraryRef(m->library)))
        return false;
      // Asked last, when name, library and member names are all filled in for the caller's lookup.
      if (!withTypes && !knownTypes(at, *m)) return false;
      meta = m;
      // Stored before the member values are read, so an object nested in this one can already name
      // the class by ClassWithId, as the second node of a linked list would.
      metadata_[id] = meta;
      note(type, at, id);
    }
    ClassObject obj;
    obj.meta = meta;
    // depth_ already counts this object, so a value above 1 means it is nested. Id -5 inside
    // another object marks a value type; the same id at the top level does not.
    obj.inlineValue = depth_ > 1 && id < 0;
    if (!memberValues(*meta, obj.values)) return false;
    doc_.objects[id] = std::move(obj);
    return true;
  }

  bool classInfo(std::size_t at, ClassMetadata& m, std::int32_t& id) {
    std::int32_t count = 0;
    if (!in_.i32(id, "a class record") || !claim(at + 1, id) || !in_.lengthPrefixed(m.name, "a class name"))
      return false;
    std::size_t countAt = in_.pos();
    if (!in_.i32(count, "a class record")) return false;
    // Must come before the casts to an unsigned size below, which would turn -1 into a huge count.
    if (count < 0) return fail(countAt, "class " + m.name + " has a negative member count " + str(count));
    // Each member name takes at least its one-byte length.
    if (static_cast<std::size_t>(count) > in_.remaining())
      return fail(countAt, "class " + m.name + " claims " + str(count) + " members but only " +
                               str(in_.remaining()) + " bytes are left");
    m.memberNames.resize(static_cast<std::size_t>(count));
    for (auto& name : m.memberNames)
      if (!in_.lengthPrefixed(name, "a member name")) return false;
    return true;
  }

  // The member types the caller knows for a class the stream names without them.
  bool knownTypes(std::size_t at, ClassMetadata& m) {
    // With no callback, or one that does not know the class, the class stays untyped and its
    // members are all read as records with a kind code.
    if (!options_.memberTypesOf) return true;
    std::vector<MemberType> types;
    if (!options_.memberTypesOf(m, types)) return true;
    // Types are matched to members by position, so a definition of another length cannot be
    // applied.
    if (types.size() != m.memberNames.size())
      return fail(at, "class " + m.name + " has " + str(static_cast<std::int64_t>(m.memberNames.size())) +
                          " members, not the " + str(static_cast<std::int64_t>(types.size())) +
                          " its definition gives");
    // From here on memberValues reads the primitive members as bare bytes. A definition with wrong
    // types would make the parse lose its place in the stream.
    m.hasTypes = true;
    m.memberTypes = std::move(types);
    return true;
  }

  bool memberTypes(ClassMetadata& m) {
    m.hasTypes = true;
    std::size_t n = m.memberNames.size();
    // Each member has one code byte, so this also bounds the resize by the size of the input.
    if (!in_.need(n, "member type codes")) return false;
    m.memberTypes.resize(n);
    for (auto& t : m.memberTypes) {
      std::size_t at = in_.pos();
      std::uint8_t code = 0;
      if (!in_.u8(code, "member type codes")) return false;
      if (code > 7)
        return fail(at, "class " + m.name + ": member type code " + str(code) + " is not defined");
      t.type = static_cast<BinaryType>(code);
    }
    // A second pass is needed because the stream puts all the type codes first and their details
    // after them. For an Int32 member followed by a String member the bytes are 0, 1, then 8 for
    // Int32; String adds nothing.
    for (std::size_t i = 0; i < n; ++i)
      if (!typeInfo(m.memberTypes[i], ("member " + m.memberNames[i]).c_str())) return false;
    return true;
  }

  // The additional type information that follows the type codes.
  bool typeInfo(MemberType& t, const char* what) {
    switch (t.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: {
        std::size_t at = in_.pos();
        std::uint8_t code = 0;
        if (!in_.u8(code, "a primitive type code")) return false;
        if (!isValuePrimitive(code))
          return fail(at, std::string(what) + ": primitive type code " + str(code) + " is not a value type");
        t.primitive = static_cast<PrimitiveType>(code);
        return true;
      }
      case BinaryType::SystemClass:
        return in_.lengthPrefixed(t.className, "a class name");
      case BinaryType::Class:
        return in_.lengthPrefixed(t.className, "a class name") && libraryRef(t.library);
      // String, Object, ObjectArray and StringArray are fully described by their code, so no bytes
      // follow for them.
      default:
        return true;
    }
  }

  bool memberValues(const ClassMetadata& m, std::vector<Value>& values) {
    // A value takes at least one byte, so the bytes left cap the reservation. This matters for
    // ClassWithId, which can reuse a class with many members close to the end of the stream.
    values.reserve(std::min(m.memberNames.size(), in_.remaining()));
    for (std::size_t i = 0; i < m.memberNames.size(); ++i) {
      Value v;
      // A member declared primitive has no record kind in front of its bytes. Other members, and
      // all those of an untyped class, start with one and go through valueRecord.
      if (m.hasTypes && m.memberTypes[i].type == BinaryType::Primitive) {
        v.kind = Value::Kind::Primitive;
        if (!primitive(m.memberTypes[i].primitive, v.primitive)) return false;
      } else {
        // Needed only for the call: null runs are refused in a member slot, so it stays -1.
        std::int64_t run = -1;
        if (!valueRecord(Slot::Member, m.hasTypes ? &m.memberTypes[i] : nullptr, v, run)) return false;
      }
      values.push_back(std::move(v));
    }
    return true;
  }

  // ---- values ----

  bool primitive(PrimitiveType type, Primitive& out) {
    out.type = type;
    const char* what = "a primitive value";
    switch (type) {
      case PrimitiveType::Char:
        return in_.utf8Char(out.text, "a Char value");
      case PrimitiveType::Decimal:
        return in_.lengthPrefixed(out.text, "a Decimal value");
      case PrimitiveType::Boolean: {
        std::uint64_t b = 0;
        if (!in_.word(1, b, what)) return false;
        // Any non-zero byte becomes 1, so two true values compare equal whatever byte the stream
        // used.
        out.bits = b != 0;
        return true;
      }
      default:
        break;
    }
    int size = primitiveSize(type);
    if (!in_.word(size, out.bits, what)) return false;
    bool isSigned =
        type == PrimitiveType::SByte || type == PrimitiveType::Int16 || type == PrimitiveType::Int32;
    if (isSigned) {
      // Moves the sign bit up to bit 63, then shifts back arithmetically to copy it down. Int16 -2
      // is read as 0xFFFE; the shift is 48 and the result 0xFFFFFFFFFFFFFFFE. Int64 is not listed
      // above because it fills the word already.
      int shift = 64 - 8 * size;
      out.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(out.bits << shift) >> shift);
    }
    return true;
  }

  // One value record (after any BinaryLibrary records in front of it), for a slot of the `declared`
  // type (none when the stream gave no member types). `run` is set to the null count of a null run
  // (which may be 0) and left alone otherwise.
  bool valueRecord(Slot slot, const MemberType* declared, Value& out, std::int64_t& run) {
    // Goes round again only after a BinaryLibrary record; the other kinds return.
    for (;;) {
      std::size_t at = in_.pos();
      std::uint8_t code = 0;
      if (!in_.u8(code, "a member value")) return false;
      auto type = static_cast<RecordType>(code);
      if (definesObject(type)) {
        std::int32_t id = 0;
        if (!object(type, at, id)) return false;
        // An object written in place leaves a reference to its own id, so the slot looks the same
        // as one filled by a MemberReference. It needs no entry in references_, since its
        // definition has just been read.
        out = Value::ref(id);
        return true;
      }
      switch (type) {
        case RecordType::BinaryLibrary:
          if (!library(at)) return false;
          continue;
        case RecordType::ObjectNull:
          note(type, at);
          out = Value::null();
          return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          // A run can cover several places, which a single member slot cannot hold; only
          // elements() keeps count of them.
          if (slot != Slot::Element)
            return fail(at, kindName(code) + " record where a member value was expected");
          std::int32_t count = 0;
          if (type == RecordType::ObjectNullMultiple256) {
            std::uint8_t c = 0;
            if (!in_.u8(c, "an ObjectNullMultiple256 record")) return false;
            count = c;
          } else {
            if (!in_.i32(count, "an ObjectNullMultiple record")) return false;
            // A negative count must not get out of here, because elements() takes a run below zero
            // to mean that there was none.
            if (count < 0) return fail(at + 1, "a null run of negative length " + str(count));
          }
          note(type, at, 0, count);
          out = Value::null();
          run = count;
          return true;
        }
        case RecordType::MemberReference: {
          std::int32_t id = 0;
          if (!in_.i32(id, "a MemberReference record")) return false;
          note(type, at, id);
          references_.emplace_back(at + 1, id);
          out = Value::ref(id);
          return true;
        }
        case RecordType::MemberPrimitiveTyped: {
          // The record brings its own primitive type, so it belongs only where the slot does not
          // fix one: in an Object slot or one without a declared type.
          if (declared && declared->type != BinaryType::Object)
            return fail(at, "MemberPrimitiveTyped record where " + std::string(slotKind(declared->type)) +
                                " value was expected");
          std::size_t codeAt = in_.pos();
          std::uint8_t p = 0;
          if (!in_.u8(p, "a MemberPrimitiveTyped record")) return false;
          if (!isValuePrimitive(p))
            return fail(codeAt, "primitive type code " + str(p) + " is not a value type");
          out.kind = Value::Kind::Primitive;
          note(type, at);
          return primitive(static_cast<PrimitiveType>(p), out.primitive);
        }
        default:
          if (!isKnownRecord(code)) return fail(at, kindName(code) + " where a member value was expected");
          return fail(at, kindName(code) + " record where a member value was expected");
      }
    }
  }

  // ---- arrays ----

  bool arrayHeader(std::size_t at, std::int32_t& id, std::int32_t& length, const char* what) {
    if (!in_.i32(id, what) || !claim(at + 1, id)) return false;
    std::size_t lengthAt = in_.pos();
    if (!in_.i32(length, what)) return false;
    // With negative lengths refused here, the callers can cast the length to unsigned without
    // changing its value.
    if (length < 0) return fail(lengthAt, "array of negative length " + str(length));
    return true;
  }

  bool singlePrimitiveArray(std::size_t at, std::int32_t& id) {
    ArrayObject a;
    std::int32_t length = 0;
    if (!arrayHeader(at, id, length, "an ArraySinglePrimitive record")) return false;
    std::size_t codeAt = in_.pos();
    std::uint8_t code = 0;
    if (!in_.u8(code, "an ArraySinglePrimitive record")) return false;
    if (!isValuePrimitive(code))
      return fail(codeAt, "primitive type code " + str(code) + " is not a value type");
    a.lengths = {length};
    a.elementType = MemberType::ofPrimitive(static_cast<PrimitiveType>(code));
    note(RecordType::ArraySinglePrimitive, at, id);
    if (!elements(at, a, static_cast<std::uint32_t>(length))) return false;
    // The array is built aside and replaces the placeholder from claim() only once all its
    // elements are read.
    doc_.objects[id] = std::move(a);
    return true;
  }

  bool singleArray(RecordType type, std::size_t at, std::int32_t& id) {
    ArrayObject a;
    std::int32_t length = 0;
    if (!arrayHeader(at, id, length,
                     type == RecordType::ArraySingleObject ? "an ArraySingleObject record"
                                                           : "an ArraySingleString record"))
      return false;
    a.lengths = {length};
    // This record has no element type field, so its kind supplies the type.
    a.elementType.type = type == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
    note(type, at, id);
    if (!elements(at, a, static_cast<std::uint32_t>(length))) return false;
    doc_.objects[id] = std::move(a);
    return true;
  }

  bool binaryArray(std::size_t at, std::int32_t& id) {
    ArrayObject a;
    const char* what = "a BinaryArray record";
    std::uint8_t shapeCode = 0;
    std::int32_t rank = 0;
    if (!in_.i32(id, what) || !claim(at + 1, id)) return false;
    std::size_t shapeAt = in_.pos();
    if (!in_.u8(shapeCode, what)) return false;
    if (shapeCode > 5) return fail(shapeAt, "array shape code " + str(shapeCode) + " is not defined");
    auto shape = static_cast<BinaryArrayType>(shapeCode);
    std::size_t rankAt = in_.pos();
    if (!in_.i32(rank, what)) return false;
    bool multi = shape == BinaryArrayType::Rectangular || shape == BinaryArrayType::RectangularOffset;
    // Only the two rectangular shapes may have several dimensions; the single and jagged ones must
    // have rank 1.
    if (rank < 1 || rank > kMaxRank || (!multi && rank != 1))
      return fail(rankAt, "array rank " + str(rank) + " does not fit its shape");
    bool offset = shape == BinaryArrayType::SingleOffset || shape == BinaryArrayType::JaggedOffset ||
                  shape == BinaryArrayType::RectangularOffset;
    a.jagged = shape == BinaryArrayType::Jagged || shape == BinaryArrayType::JaggedOffset;
    a.lengths.assign(static_cast<std::size_t>(rank), 0);
    std::uint64_t total = 1;
    for (auto& len : a.lengths) {
      std::size_t lenAt = in_.pos();
      if (!in_.i32(len, what)) return false;
      if (len < 0) return fail(lenAt, "array dimension of negative length " + str(len));
      total *= static_cast<std::uint64_t>(len);
      // Tested after each factor, so the total is below 2^31 before the next multiplication and
      // the 64-bit product cannot overflow. Lengths 65536 and 65536 give 4294967296 and are
      // refused at the second one. Once a length is 0, the total stays 0.
      if (total > static_cast<std::uint64_t>(INT32_MAX))
        return fail(lenAt, "array of more than " + str(INT32_MAX) + " elements");
    }
    // Only the offset shapes have lower bounds in the stream; reading them for another shape would
    // swallow the element type.
    if (offset) {
      a.lowerBounds.assign(static_cast<std::size_t>(rank), 0);
      for (auto& lb : a.lowerBounds)
        if (!in_.i32(lb, what)) return false;
    }
    std::size_t typeAt = in_.pos();
    std::uint8_t typeCode = 0;
    if (!in_.u8(typeCode, what)) return false;
    if (typeCode > 7) return fail(typeAt, "array element type code " + str(typeCode) + " is not defined");
    a.elementType.type = static_cast<BinaryType>(typeCode);
    if (!typeInfo(a.elementType, "array element type")) return false;
    note(RecordType::BinaryArray, at, id);
    if (!elements(at, a, static_cast<std::uint32_t>(total))) return false;
    doc_.objects[id] = std::move(a);
    return true;
  }

  // The elements of the array whose record starts at `at`.
  bool elements(std::size_t at, ArrayObject& a, std::uint32_t count) {
    if (a.isPrimitive()) {
      PrimitiveType p = a.elementType.primitive;
      // Variable-size primitives take at least one byte each.
      std::uint64_t minBytes =
          static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(std::max(primitiveSize(p), 1));
      // Tested before the resize, so a short stream that claims a long array is refused without
      // allocating for it: 1000 Int32 values need 4000 bytes.
      if (minBytes > in_.remaining())
        return fail(at, "array of " + str(count) + " " + std::string(primitiveName(p)) + " values needs " +
                            str(static_cast<std::int64_t>(minBytes)) + " bytes but only " +
                            str(static_cast<std::int64_t>(in_.remaining())) + " are left");
      a.primitives.resize(count);
      for (auto& v : a.primitives)
        if (!primitive(p, v)) return false;
      return true;
    }
    // Nulls get no entry and other elements take at least one byte each, so the bytes left are
    // enough as a cap.
    a.items.reserve(std::min<std::size_t>(count, in_.remaining()));
    std::uint32_t i = 0;
    while (i < count) {
      std::size_t elementAt = in_.pos();
      Value v;
      std::int64_t run = -1;
      if (!valueRecord(Slot::Element, &a.elementType, v, run)) return false;
      // A run of 0 counts as a run too. It leaves i where it is, but its record has been consumed,
      // so the loop still moves through the input.
      if (run >= 0) {
        // With 10 elements and i at 8, a run of 3 is refused. This also keeps the cast and the
        // addition below in range.
        if (run > static_cast<std::int64_t>(count - i))
          return fail(elementAt, "a run of " + str(run) + " nulls overruns the array's " + str(count - i) +
                                     " remaining elements");
        i += static_cast<std::uint32_t>(run);
        continue;
      }
      // Nulls still advance i, so the index is the true position. Five elements read as a run of
      // 3, a reference and a null leave one item, with index 3.
      if (!v.isNull()) a.items.push_back({i, std::move(v)});
      ++i;
    }
    return true;
  }
};

}  // namespace

Result<Document> read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
  // Bad input is reported through the cursor, but a failed allocation arrives as an exception. It
  // becomes the same kind of refusal, with offset 0 because no single byte is to blame.
  try {
    return Parser(bytes, options).run();
  } catch (const std::bad_alloc&) {
    return engine::fail(Error{0, "not enough memory to hold the stream's objects"});
  }
}

MemberTypesOf memberTypesFrom(const Document& doc) {
  // The list shares ownership of the metadata, so the returned function still works after the
  // document is gone, and copies of the function share one list.
  auto known = std::make_shared<std::vector<std::shared_ptr<const ClassMetadata>>>();
  // Objects of one class add the same metadata again. Repeats lengthen the search but do not
  // change its answer.
  for (const auto& [id, o] : doc.objects)
    if (auto* c = std::get_if<ClassObject>(&o); c && c->meta && c->meta->hasTypes) known->push_back(c->meta);
  return [known](const ClassMetadata& named, std::vector<MemberType>& types) {
    // The first match wins, in ascending order of object id. Member names must agree in order as
    // well, because the types are applied by position.
    for (const auto& m : *known)
      if (m->name == named.name && m->library == named.library && m->memberNames == named.memberNames) {
        types = m->memberTypes;
        return true;
      }
    return false;
  };
}

}  // namespace engine::nrbf
