/*
 * Walks two object graphs in step from their roots and stops at the first difference. pair() notes
 * which id in one document stands for which id in the other and queues each new couple; run()
 * takes couples off the queue and compares the objects, whose reference slots lead back to pair().
 * A couple already noted is not queued again, so cycles come to an end. The result is why_, which
 * stays empty while everything matches.
 */
#include "engine/nrbf/compare.h"

#include <deque>
#include <map>
#include <utility>

namespace engine::nrbf {
namespace {

// Good for one run, since the maps and why_ are not reset. It keeps references, so both documents
// must outlive it.
class Comparer {
 public:
  Comparer(const Document& a, const Document& b) : a_(a), b_(b) {}

  std::string run() {
    pair(a_.rootId, b_.rootId, "the root");
    // The queue takes the place of recursion, so a long chain of objects does not deepen the call
    // stack.
    while (why_.empty() && !queue_.empty()) {
      auto [ia, ib] = queue_.front();
      queue_.pop_front();
      object(ia, ib, "object " + std::to_string(ia));
    }
    return why_;
  }

 private:
  struct Pending {
    std::int32_t a, b;
  };
  const Document& a_;
  const Document& b_;
  std::map<std::int32_t, std::int32_t> ab_, ba_;
  std::deque<Pending> queue_;
  std::string why_;

  // Only the first difference is kept, so callers may carry on after one without overwriting it.
  void differ(const std::string& where, const std::string& what) {
    if (why_.empty()) why_ = where + ": " + what;
  }

  // Both directions are needed. If 1 is paired with 10 and then 2 meets 10, ab_ knows nothing of
  // 2, but ba_ shows that 10 is taken, so the sharing differs.
  void pair(std::int32_t ia, std::int32_t ib, const std::string& where) {
    auto fa = ab_.find(ia);
    auto fb = ba_.find(ib);
    if (fa != ab_.end() || fb != ba_.end()) {
      if (fa == ab_.end() || fb == ba_.end() || fa->second != ib) differ(where, "shared differently");
      return;
    }
    ab_[ia] = ib;
    ba_[ib] = ia;
    queue_.push_back({ia, ib});
  }

  void value(const Value& va, const Value& vb, const std::string& where) {
    if (va.kind != vb.kind)
      return differ(where, "one is null, a primitive or a reference and the other is not");
    // Floating-point values compare by bit pattern: 0.0 and -0.0 differ, while two NaNs with the
    // same bits are equal.
    if (va.isPrimitive() && !(va.primitive == vb.primitive))
      return differ(where, "different primitive values");
    if (va.isRef()) pair(va.id, vb.id, where);
  }

  void object(std::int32_t ia, std::int32_t ib, const std::string& where) {
    const Object* oa = a_.find(ia);
    const Object* ob = b_.find(ib);
    if (!oa || !ob) return differ(where, "refers to an object that is missing");
    // Once the variant indexes agree, the std::get calls on ob below cannot throw.
    if (oa->index() != ob->index())
      return differ(where, "a class, an array or a string against something else");
    if (auto* ca = std::get_if<ClassObject>(oa)) return classes(*ca, std::get<ClassObject>(*ob), where);
    if (auto* aa = std::get_if<ArrayObject>(oa)) return arrays(*aa, std::get<ArrayObject>(*ob), where);
    if (std::get<StringObject>(*oa).value != std::get<StringObject>(*ob).value)
      differ(where, "different strings");
  }

  void classes(const ClassObject& ca, const ClassObject& cb, const std::string& where) {
    if (!ca.meta || !cb.meta) return differ(where, "a class object without metadata");
    const ClassMetadata& ma = *ca.meta;
    const ClassMetadata& mb = *cb.meta;
    if (ma.name != mb.name || ma.library != mb.library)
      return differ(where, "classes " + ma.name + " and " + mb.name);
    if (ma.memberNames != mb.memberNames)
      return differ(where, "class " + ma.name + " with different members");
    // Types are compared only when both sides know them, as a stream may name a class without its
    // member types.
    if (ma.hasTypes && mb.hasTypes && ma.memberTypes != mb.memberTypes)
      return differ(where, "class " + ma.name + " with different member types");
    if (ca.values.size() != cb.values.size()) return differ(where, "different numbers of values");
    for (std::size_t i = 0; i < ca.values.size(); ++i)
      value(ca.values[i], cb.values[i], where + "." + ma.memberNames[i]);
  }

  void arrays(const ArrayObject& aa, const ArrayObject& ab, const std::string& where) {
    // Empty lower bounds mean all zeros, so an array without bounds equals one of the same lengths
    // with explicit zeros.
    auto bounds = [](const ArrayObject& x) {
      return x.lowerBounds.empty() ? std::vector<std::int32_t>(x.lengths.size(), 0) : x.lowerBounds;
    };
    if (aa.lengths != ab.lengths || bounds(aa) != bounds(ab))
      return differ(where, "arrays of different dimensions");
    if (!(aa.elementType == ab.elementType)) return differ(where, "arrays of different element types");
    if (aa.primitives != ab.primitives) return differ(where, "different primitive elements");
    if (aa.items.size() != ab.items.size()) return differ(where, "different numbers of non-null elements");
    for (std::size_t i = 0; i < aa.items.size(); ++i) {
      std::string at = where + "[" + std::to_string(aa.items[i].index) + "]";
      // Items hold only non-null elements. With indexes 0, 2 against 0, 1 the sizes agree, but the
      // second items show that element 2 is null on one side.
      if (aa.items[i].index != ab.items[i].index) return differ(at, "null in one array only");
      value(aa.items[i].value, ab.items[i].value, at);
    }
  }
};

}  // namespace

std::string graphDifference(const Document& a, const Document& b) {
  return Comparer(a, b).run();
}

}  // namespace engine::nrbf
