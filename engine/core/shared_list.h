#pragma once
// Lists shared by pointer: several components hold one list, and a change through one is seen by all.
// The list lives as long as its last holder, so a holder whose owner is removed leaves the others a
// valid list.
//
//   std::shared_ptr<std::vector<int16_t>> counts = std::make_shared<std::vector<int16_t>>();
//   t.field("counts", &Tally::counts);
//
// They read as JSON arrays. Set from data, the elements are written into the list held (a list is made
// when none is held), so that holders sharing it keep sharing; null leaves the field holding none.
#include <memory>
#include <vector>

#include "engine/core/reflect.h"

namespace engine {

template <class E>
struct Codec<std::shared_ptr<std::vector<E>>> {
  static std::string typeName() { return Codec<std::vector<E>>::typeName(); }
  static Value get(const std::shared_ptr<std::vector<E>>& list) {
    return list ? Codec<std::vector<E>>::get(*list) : Value();
  }
  static std::string set(const Value& v, std::shared_ptr<std::vector<E>>& out) {
    if (v.is_null()) {
      out = nullptr;
      return {};
    }
    std::vector<E> elements;
    std::string err = Codec<std::vector<E>>::set(v, elements);
    if (!err.empty()) return err;
    if (out)
      *out = std::move(elements);
    else
      out = std::make_shared<std::vector<E>>(std::move(elements));
    return {};
  }
};

}  // namespace engine
