/*
 * Serializes a Document into one MS-NRBF stream. Work starts at the root and goes through a queue:
 * each object's record is written, strings and inline structs go right where they are first met,
 * and other targets are referenced and queued, so a cycle ends at an object that already has an
 * id. Stream ids are numbered afresh in the order objects are met. A library record has to come
 * before the class or array record that names it, and held-back nulls before whatever record
 * follows them. The first failure is kept and returned in place of the bytes.
 */
#include "engine/nrbf/writer.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/nrbf/record_writer.h"

namespace engine::nrbf {
namespace {

// Good for one run: the ids, the queue and the output are not reset afterwards.
class GraphWriter {
 public:
  GraphWriter(const Document& doc, const WriteOptions& options) : doc_(doc), opt_(options) {}

  Result<std::vector<std::uint8_t>> run() {
    if (!doc_.find(doc_.rootId))
      return engine::fail(
          Error{0, "the root object id " + std::to_string(doc_.rootId) + " is not in the document"});
    bool isNew = false;
    // The header carries the root's stream id, so that is drawn first; being the first request it
    // is 1, whatever the document id.
    std::int32_t root = idFor(doc_.rootId, isNew);
    out_.header(root);
    queue_.push_back(doc_.rootId);
    while (!queue_.empty() && !failed_) {
      std::int32_t id = queue_.front();
      queue_.pop_front();
      object(id);
    }
    if (failed_) return engine::fail(error_);
    flushNulls();
    out_.messageEnd();
    return out_.take();
  }

 private:
  const Document& doc_;
  WriteOptions opt_;
  RecordWriter out_;
  std::deque<std::int32_t> queue_;  // document ids waiting to be written
  // Document id to stream id. An entry means the object is written, being written or queued, so it
  // must not be written again.
  std::map<std::int32_t, std::int32_t> streamIds_;
  std::int32_t nextId_ = 1;
  std::optional<std::int32_t> previous_;  // the document id last asked about; none after a library
  // By class name and library: the metadata last written in full and the id of the object that
  // carried it, which a ClassWithId record names. The pointer leads into the document, which must
  // outlive the writer.
  std::map<std::pair<std::string, std::string>, std::pair<const ClassMetadata*, std::int32_t>> metadataIds_;
  // Nulls of the current array not yet written; stays 0 when null runs are off.
  std::uint32_t pendingNulls_ = 0;
  // Structs nest inline; a document read from a hostile stream could chain them without end.
  static constexpr int kMaxInlineDepth = 64;
  int inlineDepth_ = 0;
  bool failed_ = false;
  Error error_;

  bool fail(std::string reason) {
    // Later failures do not replace the first. The offset is the length of the output so far, not
    // a position in any input.
    if (!failed_) error_ = {out_.size(), std::move(reason)};
    failed_ = true;
    return false;
  }

  // The platform's id generator: see the header.
  std::int32_t idFor(std::int32_t docId, bool& isNew) {
    isNew = false;
    auto it = streamIds_.find(docId);
    if (docId == previous_ && it != streamIds_.end()) return it->second;
    previous_ = docId;
    if (it != streamIds_.end()) {
      // A repeated request uses up a number unless it is for the object asked about last. Starting
      // at 1, the requests A, B, A give 1, 2, 1 and the next new object gets 4; after A, A it gets
      // 2.
      ++nextId_;
      return it->second;
    }
    isNew = true;
    std::int32_t id = nextId_++;
    streamIds_.emplace(docId, id);
    return id;
  }

  void library(const std::string& name) {
    if (name.empty() || out_.libraryId(name) >= 0) return;
    // Nulls still held back belong before this record, so they go out first.
    flushNulls();
    previous_.reset();
    out_.library(nextId_++, name);
  }

  // The library whose record an object needs before it is written.
  const std::string* libraryOf(const Object& o) {
    if (auto* c = std::get_if<ClassObject>(&o)) return c->meta ? &c->meta->library : nullptr;
    if (auto* a = std::get_if<ArrayObject>(&o))
      return a->elementType.type == BinaryType::Class ? &a->elementType.library : nullptr;
    return nullptr;
  }

  void flushNulls() {
    out_.nullRun(pendingNulls_);
    pendingNulls_ = 0;
  }

  const Object* target(std::int32_t id) {
    const Object* o = doc_.find(id);
    if (!o) fail("a reference to object id " + std::to_string(id) + ", which the document does not hold");
    return o;
  }

  void object(std::int32_t docId) {
    // Neither lookup can miss: an id is queued only after it was found in the document and given a
    // stream id.
    const Object& o = *doc_.find(docId);
    if (const std::string* lib = libraryOf(o)) library(*lib);
    std::int32_t id = streamIds_.at(docId);
    if (auto* c = std::get_if<ClassObject>(&o)) return classObject(id, *c);
    if (auto* a = std::get_if<ArrayObject>(&o)) return array(id, *a);
    flushNulls();
    // Reached when the root itself is a string; other strings are written at their first
    // reference.
    out_.string(id, std::get<StringObject>(o).value);
  }

  void classObject(std::int32_t id, const ClassObject& c) {
    if (!c.meta) return (void)fail("a class object without metadata");
    const ClassMetadata& m = *c.meta;
    if (c.values.size() != m.memberNames.size())
      return (void)fail("class " + m.name + " has " + std::to_string(m.memberNames.size()) + " members but " +
                        std::to_string(c.values.size()) + " values");
    if (m.hasTypes && m.memberTypes.size() != m.memberNames.size())
      return (void)fail("class " + m.name + " has member types that do not match its members");
    if (opt_.memberTypes && !m.hasTypes)
      return (void)fail("class " + m.name + " has no member types to write");
    // The platform registers the libraries of the member values' classes before the class record.
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const Value& v = c.values[i];
      if (v.isRef()) {
        const Object* o = target(v.id);
        if (!o) return;
        if (const std::string* lib = libraryOf(*o)) library(*lib);
      }
      // A typed class record names the library of each member declared as a class, even where the
      // value is null, so the declared type counts as well as the actual object.
      if (m.hasTypes && m.memberTypes[i].type == BinaryType::Class) library(m.memberTypes[i].library);
    }
    flushNulls();
    auto key = std::make_pair(m.name, m.library);
    auto known = metadataIds_.find(key);
    bool typed = opt_.memberTypes;
    // The same name and library may come with different metadata. Then a full record is written
    // again and becomes the one later objects refer to.
    if (opt_.reuseMetadata && known != metadataIds_.end() && *known->second.first == m) {
      out_.classWithId(id, known->second.second);
    } else {
      out_.classRecord(id, m, typed);
      metadataIds_[key] = {&m, id};
    }
    for (std::size_t i = 0; i < c.values.size() && !failed_; ++i)
      member(c.values[i], m.hasTypes ? &m.memberTypes[i] : nullptr, m.name + "." + m.memberNames[i]);
  }

  void member(const Value& v, const MemberType* type, const std::string& where) {
    if (type && type->type == BinaryType::Primitive) {
      // A bare value carries no type tag, so one of another type could shift everything a reader
      // takes after it.
      if (!v.isPrimitive() || v.primitive.type != type->primitive)
        return (void)fail(where + " must hold a value of type " +
                          std::string(primitiveName(type->primitive)));
      return out_.primitive(v.primitive);
    }
    if (v.isNull()) return out_.null();
    if (v.isPrimitive()) return out_.memberPrimitiveTyped(v.primitive);
    reference(v.id);
  }

  // A reference in a member or an element: a string inline where first met, anything else queued.
  void reference(std::int32_t docId) {
    const Object* o = target(docId);
    if (!o) return;
    // At the depth limit a struct is not refused: it falls through, gets an ordinary id and is
    // queued, and nesting starts again from 0 when its turn comes.
    if (auto* c = std::get_if<ClassObject>(o); c && c->inlineValue && inlineDepth_ < kMaxInlineDepth) {
      if (streamIds_.count(docId) == 0) return valueType(docId, *c);
    }
    bool isNew = false;
    std::int32_t id = idFor(docId, isNew);
    if (auto* s = std::get_if<StringObject>(o)) {
      if (isNew) return out_.string(id, s->value);
      return out_.reference(id);
    }
    if (isNew) queue_.push_back(docId);
    out_.reference(id);
  }

  // A struct goes inline, under a negative id that takes a number from the counter but leaves the
  // last-object cache alone, as the platform does. Met again (which the platform never does), it is
  // referenced by that id.
  void valueType(std::int32_t docId, const ClassObject& c) {
    std::int32_t id = -(nextId_++);
    // Entered before the members are written, so a struct that leads back to itself is referenced
    // instead of being nested again.
    streamIds_.emplace(docId, id);
    ++inlineDepth_;
    classObject(id, c);
    --inlineDepth_;
  }

  void array(std::int32_t id, const ArrayObject& a) {
    std::uint32_t count = a.count();
    if (a.lengths.empty()) return (void)fail("an array without dimensions");
    if (!a.lowerBounds.empty() && a.lowerBounds.size() != a.lengths.size())
      return (void)fail("an array whose lower bounds do not match its dimensions");
    bool offset = false;
    // Lower bounds that are all zero count as none, and the plain shape is written.
    for (auto lb : a.lowerBounds) offset |= lb != 0;
    bool single = a.lengths.size() == 1 && !offset && !a.jagged;
    BinaryType element = a.elementType.type;
    flushNulls();
    if (a.isPrimitive()) {
      if (a.primitives.size() != count)
        return (void)fail("a primitive array whose values do not match its length");
      for (const auto& p : a.primitives)
        if (p.type != a.elementType.primitive)
          return (void)fail("a primitive array holding a value of another type");
      if (single) return out_.arraySinglePrimitive(id, a.elementType.primitive, a.primitives);
    }
    // The short records have no room for dimensions, bounds or a class name; whatever needs those
    // becomes a BinaryArray.
    if (single && element == BinaryType::Object) {
      out_.arraySingleObject(id, a.lengths[0]);
    } else if (single && element == BinaryType::String) {
      out_.arraySingleString(id, a.lengths[0]);
    } else {
      BinaryArrayType shape =
          a.lengths.size() > 1 ? (offset ? BinaryArrayType::RectangularOffset : BinaryArrayType::Rectangular)
          : a.jagged           ? (offset ? BinaryArrayType::JaggedOffset : BinaryArrayType::Jagged)
                               : (offset ? BinaryArrayType::SingleOffset : BinaryArrayType::Single);
      out_.binaryArray(id, shape, a.lengths, a.lowerBounds, a.elementType);
      if (a.isPrimitive()) {
        for (const auto& p : a.primitives) out_.primitive(p);
        return;
      }
    }
    std::uint32_t next = 0;
    for (const auto& item : a.items) {
      // Items are sparse and must have strictly rising indexes; the gaps are nulls. With items at
      // 0 and 3 in an array of 6, two nulls go out between them and 6 - 4 = 2 at the end.
      if (item.index < next || item.index >= count)
        return (void)fail("array items out of order or past the end");
      nulls(item.index - next);
      next = item.index + 1;
      if (item.value.isNull()) {
        // A stored null joins the run of the gap before it, so both come out as one record when
        // runs are on.
        nulls(1);
        continue;
      }
      if (item.value.isPrimitive()) {
        if (element != BinaryType::Object) return (void)fail("a primitive element in an array of references");
        flushNulls();
        out_.memberPrimitiveTyped(item.value.primitive);
        continue;
      }
      const Object* o = target(item.value.id);
      if (!o) return;
      // The platform registers each element's library just before queueing it.
      if (const std::string* lib = libraryOf(*o)) library(*lib);
      flushNulls();
      reference(item.value.id);
    }
    nulls(count - next);
    // The run ends with the array; left pending, it would be written among the records of another
    // object.
    flushNulls();
  }

  void nulls(std::uint32_t n) {
    if (opt_.nullRuns) {
      pendingNulls_ += n;
      return;
    }
    for (std::uint32_t i = 0; i < n; ++i) out_.null();
  }
};

}  // namespace

Result<std::vector<std::uint8_t>> write(const Document& doc, const WriteOptions& options) {
  return GraphWriter(doc, options).run();
}

}  // namespace engine::nrbf
