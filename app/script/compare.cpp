/*
 * Decides whether a value read from the game satisfies a scenario's expectation. compare brings
 * both sides into canonical form, then picks the helper for the operator; equal, near and contains
 * walk arrays, and equal also objects. A false result means either "does not hold" or "cannot be
 * compared", and only the error text tells them apart.
 */
#include "app/script/compare.h"

#include <cmath>

#include "app/script/paths.h"

namespace app::script {
namespace {

using engine::Value;

// The engine keeps most numbers in single precision, so a field set to 0.1 reads back as
// 0.100000001490116. A number written with a fraction therefore also matches the single-precision
// number nearest to it; two integers must match exactly.
bool sameNumber(const Value& a, const Value& b) {
  double x = a.get<double>(), y = b.get<double>();
  if (x == y) return true;
  // 16777217 and 16777216 differ as integers, but would match if either were written with a
  // fraction, as both round to the same float.
  if (a.is_number_float() || b.is_number_float()) return static_cast<float>(x) == static_cast<float>(y);
  return false;
}

bool equal(const Value& a, const Value& b) {
  if (a.is_number() && b.is_number()) return sameNumber(a, b);
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!equal(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object() && b.is_object()) {
    // With equal sizes, finding each key of a in b is enough; b can have no extra ones.
    if (a.size() != b.size()) return false;
    for (auto& [k, v] : a.items())
      if (!b.contains(k) || !equal(v, b[k])) return false;
    return true;
  }
  return a == b;
}

// The tolerance is inclusive and applies to each element: [1, 2] is near [1.5, 2] with 0.5. A
// number out of tolerance returns false without an error; the first mismatch in shape sets one.
bool near(const Value& a, const Value& b, double tol, std::string* error) {
  if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= tol;
  if (a.is_array() && b.is_array() && a.size() == b.size()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!near(a[i], b[i], tol, error)) return false;
    return true;
  }
  if (error && error->empty()) *error = "near needs numbers or arrays of numbers of the same length";
  return false;
}

// A non-string is never contained in a string, and nothing is contained in an empty array, so
// "excludes" holds in both cases.
bool contains(const Value& got, const Value& want) {
  if (got.is_string())
    return want.is_string() && got.get<std::string>().find(want.get<std::string>()) != std::string::npos;
  for (auto& e : got) {
    if (equal(e, want)) return true;
    // Lines of the log contain a text.
    if (e.is_string() && want.is_string() &&
        e.get<std::string>().find(want.get<std::string>()) != std::string::npos)
      return true;
  }
  return false;
}

}  // namespace

bool compare(const std::string& op, const Value& gotRaw, const Value& wantRaw, double tol,
             std::string* error) {
  Value got = canonical(gotRaw), want = canonical(wantRaw);
  if (op == "eq") return equal(got, want);
  if (op == "ne") return !equal(got, want);
  if (op == "near") return near(got, want, tol, error);
  if (op == "contains" || op == "excludes") {
    if (!got.is_array() && !got.is_string()) {
      if (error) *error = op + " needs an array or a string";
      return false;
    }
    return contains(got, want) == (op == "contains");
  }
  if (!got.is_number() || !want.is_number()) {
    if (error) *error = op + " needs numbers";
    return false;
  }
  double g = got.get<double>(), w = want.get<double>();
  // Keeps ordering consistent with eq: a field reading 0.100000001490116 is not "gt" 0.1, but is
  // "le" 0.1.
  bool same = sameNumber(got, want);
  if (op == "lt") return g < w && !same;
  if (op == "le") return g <= w || same;
  if (op == "gt") return g > w && !same;
  if (op == "ge") return g >= w || same;
  if (error) *error = "unknown comparison " + op;
  return false;
}

}  // namespace app::script
