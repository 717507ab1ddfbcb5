// The comparisons of expectations, case by case.
#include "app/script/compare.h"

#include <gtest/gtest.h>

namespace app::script {
namespace {

using engine::Value;

// The fields are filled by position, so a row that sets its own tolerance must also spell out the
// error flag before it, as in "true, false, 0.01". Rows that stop after the expected outcome get
// no error and the default tolerance.
struct Case {
  const char* op;
  Value got;
  Value want;
  bool holds;
  bool error = false;  // the two cannot be compared that way
  // Every row hands this to compare, but only "near" is meant to heed it: 0.1 and 0.1000001 differ
  // by far less than 1e-4, and "eq" must still refuse them.
  double tol = 1e-4;
};

// GoogleTest finds this by its name and argument types when it describes a row, so it must stay in
// the namespace of Case. A row then reads as "1 lt 2" instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.got.dump() << " " << c.op << " " << c.want.dump();
}

class CompareTable : public ::testing::TestWithParam<Case> {};

// Runs once for each row of the suites below. The outcome and the error are checked apart, because
// false alone does not tell a comparison that fails from one that cannot be made. An unexpected
// error prints its text.
TEST_P(CompareTable, HoldsAsTheTableSays) {
  const Case& c = GetParam();
  std::string error;
  bool holds = compare(c.op, c.got, c.want, c.tol, &error);
  EXPECT_EQ(holds, c.holds);
  EXPECT_EQ(!error.empty(), c.error) << error;
}

// Widened to double this is about 0.1000000015, not 0.1, which is what a float field yields when
// read into a value. The rows using it fail if the two are compared as plain doubles.
const float kTenth = 0.1f;

// Values of different kinds are unequal without an error: null is not false, and true is not 1.
// Arrays of different lengths are also just unequal, and the order of an object's keys does not
// count. 16777217 is 2^24 + 1, which a float would round to 16777216, so whole numbers must not go
// through single precision.
INSTANTIATE_TEST_SUITE_P(
    Equality, CompareTable,
    ::testing::Values(Case{"eq", 1, 1.0, true}, Case{"eq", 3, 4, false},
                      // A single-precision field matches the literal written in the file.
                      Case{"eq", double(kTenth), 0.1, true}, Case{"ne", double(kTenth), 0.1, false},
                      Case{"eq", 0.1, 0.1000001, false},
                      // Whole numbers must match exactly, however large.
                      Case{"eq", 16777217, 16777216, false},
                      Case{"eq", Value::array({double(kTenth), 2}), Value::array({0.1, 2.0}), true},
                      Case{"eq", Value::array({1, 2}), Value::array({1, 2, 3}), false},
                      Case{"eq", Value{{"a", 1}, {"b", Value()}}, Value{{"b", Value()}, {"a", 1.0}}, true},
                      Case{"eq", Value{{"a", 1}}, Value{{"a", 1}, {"b", 2}}, false},
                      Case{"eq", Value(), Value(), true}, Case{"eq", Value(), false, false},
                      Case{"ne", "x", Value(), true}, Case{"eq", "Block", "Block", true},
                      Case{"eq", true, 1, false}));

// Ordering has to agree with "eq" on single-precision values: the widened tenth is slightly above
// 0.1, yet "le" holds and "gt" does not. Text against a number, an array and null have no order,
// so they give an error.
INSTANTIATE_TEST_SUITE_P(
    Order, CompareTable,
    ::testing::Values(Case{"lt", 1, 2, true}, Case{"lt", 2, 2, false}, Case{"le", 2, 2.0, true},
                      Case{"le", double(kTenth), 0.1, true}, Case{"lt", 0.1, double(kTenth), false},
                      Case{"ge", 0.1, double(kTenth), true}, Case{"gt", double(kTenth), 0.1, false},
                      Case{"gt", 3, 1, true}, Case{"ge", -1, 0, false}, Case{"lt", "a", 1, false, true},
                      Case{"gt", Value::array({1}), 0, false, true}, Case{"le", Value(), 0, false, true}));

// 1.001 is 0.001 away from 1, outside the default 1e-4 but inside 0.01. Arrays are compared
// element by element: 0.105 against 0.1 passes at 0.01, while 0.2 does not. Unlike "eq", differing
// lengths are an error here.
INSTANTIATE_TEST_SUITE_P(
    Near, CompareTable,
    ::testing::Values(Case{"near", 1.00005, 1, true}, Case{"near", 1.001, 1, false},
                      Case{"near", 1.001, 1, true, false, 0.01},
                      Case{"near", Value::array({0, 0.105, 6}), Value::array({0, 0.1, 6}), true, false, 0.01},
                      Case{"near", Value::array({0, 0.2, 6}), Value::array({0, 0.1, 6}), false, false, 0.01},
                      Case{"near", Value::array({1, 2}), Value::array({1, 2, 3}), false, true},
                      Case{"near", "x", 1, false, true},
                      Case{"near", Value::array({"a"}), Value::array({1}), false, true}));

// An array is searched for an equal element or, for text, a line holding it; a text is searched
// for a part of itself. A number sought in a text is merely not found, but searching a number or
// null is an error. "excludes" is then false too, so it is not simply the opposite of "contains".
INSTANTIATE_TEST_SUITE_P(
    Containment, CompareTable,
    ::testing::Values(Case{"contains", Value::array({1, 3}), 3, true},
                      Case{"contains", Value::array({1, 3}), 2, false},
                      Case{"excludes", Value::array({1, 3}), 2, true},
                      Case{"excludes", Value::array({true, false}), true, false},
                      Case{"contains", Value::array({double(kTenth)}), 0.1, true},
                      // Lines of the log contain a text.
                      Case{"contains", Value::array({"warning: Button on 'X': gone"}), "Button on", true},
                      Case{"contains", "ready", "ead", true}, Case{"excludes", "ready", "x", true},
                      Case{"contains", "ready", 1, false}, Case{"contains", 1, 1, false, true},
                      Case{"excludes", 1, 2, false, true}, Case{"excludes", Value(), 2, false, true}));

}  // namespace
}  // namespace app::script
