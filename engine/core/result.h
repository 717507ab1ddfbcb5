#pragma once
// What a reader or decoder of outside bytes or text returns: the value it read, or why there is none
// (the house's error forms are in README.md, "Errors").
//   Result<PcmData> readWav(bytes);          return pcm;   or   return fail("no 'data' chunk");
//   auto wav = readWav(bytes);  if (!wav) report(wav.error());  else play(*wav);
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

/// Why a Result holds no value. E is the message, or a richer error that can give one.
template <class E>
struct Failure {
  E reason;
};

template <class E>
Failure<std::decay_t<E>> fail(E&& reason) {
  return {std::forward<E>(reason)};
}
inline Failure<std::string> fail(const char* reason) {
  return {reason};
}

template <class T, class E = std::string>
class [[nodiscard]] Result {
 public:
  template <class U>
  requires std::convertible_to<U, T> Result(U&& value)
      : v_(std::in_place_index<0>, std::forward<U>(value)) {}  // NOLINT: implicit by design
  Result(Failure<E> failure) : v_(std::in_place_index<1>, std::move(failure.reason)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  /// Why there is no value; E{} (an empty message) when there is one.
  const E& error() const {
    static const E kNone{};
    return ok() ? kNone : std::get<1>(v_);
  }

 private:
  std::variant<T, E> v_;
};

}  // namespace engine
