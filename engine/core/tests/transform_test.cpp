// Transform keeps world values once worked out. Whatever happens to a hierarchy (local and world sets,
// re-parenting, new children, questions in any order), what it answers must be bit for bit what working
// the placement out afresh from the local values up the parents gives.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/core/reflect.h"
#include "recorder.h"

namespace engine::testing {
namespace {

// Compares the world values a Transform keeps with values worked out from the local ones by
// recursion up the parents. The fresh functions use the same arithmetic in the same order as
// Transform, because same() compares bytes and another order could round differently. The random
// test changes a small hierarchy round after round and asks questions through ask(), leaving a
// varying mix of kept and stale values behind. The last test walks one three-level chain through
// changes with known results.
Mat4 freshMatrix(const Transform& t) {
  Mat4 local = Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
  Transform* p = t.parent();
  return p ? freshMatrix(*p) * local : local;
}

// Goes through the parent's matrix instead of reading this transform's own one, as refreshPosition
// does, so that the last bit agrees.
Vec3 freshPosition(const Transform& t) {
  Transform* p = t.parent();
  return p ? freshMatrix(*p).transformPoint(t.localPosition()) : t.localPosition();
}

// Normalizes after each level, like refreshTurn; normalizing once at the end could round
// differently.
Quat freshRotation(const Transform& t) {
  Transform* p = t.parent();
  return p ? (freshRotation(*p) * t.localRotation()).normalized() : t.localRotation();
}

Vec3 freshScale(const Transform& t) {
  Transform* p = t.parent();
  return p ? scale(freshScale(*p), t.localScale()) : t.localScale();
}

// Stricter than ==: 0.0f and -0.0f differ here, while a NaN equals one with the same bits. T must
// have no padding, whose bytes would be compared too.
template <class T>
bool same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One seeded engine feeds every choice, so the calls have to come in the same order for a seed to
// repeat the same run.
class Shuffle {
 public:
  explicit Shuffle(unsigned seed) : engine_(seed) {}
  // Both ends of the distribution count, hence n - 1; n must be at least 1.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  float number(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine_); }
  Vec3 point() { return {number(-20, 20), number(-20, 20), number(-20, 20)}; }
  // Sizes start at 0.2, so no axis collapses and the matrices stay invertible for the inverse
  // checks.
  Vec3 size() { return {number(0.2f, 3), number(0.2f, 3), number(0.2f, 3)}; }
  Quat turn() { return Quat::euler(number(-180, 180), number(-180, 180), number(-180, 180)); }

 private:
  std::mt19937 engine_;
};

// One question of one kind, compared with the fresh answer.
void ask(const Transform& t, int kind, Vec3 at) {
  switch (kind) {
    case 0:
      EXPECT_TRUE(same(t.position(), freshPosition(t))) << t.name();
      break;
    case 1:
      EXPECT_TRUE(same(t.rotation(), freshRotation(t))) << t.name();
      break;
    case 2:
      EXPECT_TRUE(same(t.lossyScale(), freshScale(t))) << t.name();
      break;
    case 3:
      EXPECT_TRUE(same(t.localToWorld(), freshMatrix(t))) << t.name();
      break;
    case 4:
      EXPECT_TRUE(same(t.transformPoint(at), freshMatrix(t).transformPoint(at))) << t.name();
      break;
    case 5:
      // Inverts the composed matrix, as worldToLocal does; multiplying inverses level by level
      // could round differently.
      EXPECT_TRUE(same(t.inverseTransformPoint(at), freshMatrix(t).inverse().transformPoint(at))) << t.name();
      break;
    default:
      EXPECT_TRUE(same(t.forward(), freshRotation(t) * Vec3::forward())) << t.name();
      break;
  }
}

TEST(TransformCache, AnswersAsIfWorkedOutAfreshAfterEveryChange) {
  AppFixture f;
  std::vector<Transform*> all;
  auto add = [&](const char* name, Transform* parent) {
    SceneObject* o = f.world.createObject(name, parent);
    all.push_back(&o->transform());
    return &o->transform();
  };
  Transform* a = add("A", nullptr);
  Transform* a1 = add("A1", a);
  add("A11", a1);
  add("A12", a1);
  add("A2", a);
  Transform* b = add("B", nullptr);
  add("B1", b);

  // A fixed seed lets a failing round be reached again.
  Shuffle r(20240611);
  for (int round = 0; round < 4000; ++round) {
    Transform& t = *all[size_t(r.pick(int(all.size())))];
    Transform* p = t.parent();
    // Picks run from 0 to 8. Cases 0 to 6 try a change, while 7 and 8 reach the default, so about
    // two rounds in nine only ask.
    switch (r.pick(9)) {
      case 0:
        t.setLocalPosition(r.point());
        break;
      case 1:
        t.setLocalRotation(r.turn());
        break;
      case 2:
        t.setLocalScale(r.size());
        break;
      case 3: {
        Vec3 w = r.point();
        // A world position is stored as a local one: the point taken through the inverse of the
        // parent's matrix, or unchanged at the root.
        Vec3 expected = p ? freshMatrix(*p).inverse().transformPoint(w) : w;
        t.setPosition(w);
        EXPECT_TRUE(same(t.localPosition(), expected));
        break;
      }
      case 4: {
        Quat w = r.turn();
        Quat expected = (p ? freshRotation(*p).inverse() * w : w).normalized();
        t.setRotation(w);
        EXPECT_TRUE(same(t.localRotation(), expected));
        break;
      }
      case 5: {
        // Any other transform that is not below this one, or the root.
        Transform* to = all[size_t(r.pick(int(all.size())))];
        // isChildOf also counts the transform itself. setParent refuses such a target and leaves
        // the old parent, which would trip the assertion below.
        if (to == &t || to->isChildOf(t) || r.pick(4) == 0) to = nullptr;
        // Setting the parent it has already changes nothing.
        bool keepWorld = r.pick(3) != 0 && to != t.parent();
        // Taken before the move, since the fresh functions climb the current parents and would
        // answer for the new place afterwards.
        Vec3 pos = freshPosition(t), worldScale = freshScale(t);
        Quat rot = freshRotation(t);
        Vec3 localPos = t.localPosition(), localScale = t.localScale();
        Quat localRot = t.localRotation();
        t.setParent(to, keepWorld);
        ASSERT_EQ(t.parent(), to);
        if (keepWorld) {
          EXPECT_TRUE(same(t.localPosition(), to ? freshMatrix(*to).inverse().transformPoint(pos) : pos));
          EXPECT_TRUE(same(t.localRotation(), (to ? freshRotation(*to).inverse() * rot : rot).normalized()));
          // World scale is divided out axis by axis. The parent's scale is read after the move,
          // which is sound because the move does not change it.
          Vec3 ps = to ? freshScale(*to) : Vec3::one();
          Vec3 s{ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                 ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                 ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
          EXPECT_TRUE(same(t.localScale(), s));
        } else {
          EXPECT_TRUE(same(t.localPosition(), localPos));
          EXPECT_TRUE(same(t.localRotation(), localRot));
          EXPECT_TRUE(same(t.localScale(), localScale));
        }
        break;
      }
      case 6:
        // The cap limits a full sweep to 24 transforms times 7 kinds of question.
        if (all.size() < 24) add("New", &t);
        break;
      default:
        break;  // only questions this round
    }
    // A few questions of one kind here and there, so that some values are kept and others left stale...
    for (int q = r.pick(3); q > 0; --q) ask(*all[size_t(r.pick(int(all.size())))], r.pick(7), r.point());
    // ...and now and then every question everywhere.
    if (round % 25 == 0)
      for (Transform* x : all)
        for (int kind = 0; kind < 7; ++kind) ask(*x, kind, {1, 2, 3});
    // EXPECT failures do not end the test by themselves. Stopping here names the first bad round
    // and keeps later ones from repeating it.
    if (HasFailure()) FAIL() << "round " << round;
  }
}

TEST(TransformCache, MovingAParentMovesWhatWasReadBelowIt) {
  AppFixture f;
  SceneObject* p = f.world.createObject("P");
  SceneObject* c = f.world.createObject("C", &p->transform());
  SceneObject* g = f.world.createObject("G", &c->transform());
  g->transform().setLocalPosition({0, 0, 1});
  // This read fills the kept values of G and its parents, so the checks that follow fail if a
  // change above does not mark them stale.
  EXPECT_EQ(g->transform().position(), (Vec3{0, 0, 1}));
  p->transform().setPosition({5, 0, 0});
  EXPECT_EQ(g->transform().position(), (Vec3{5, 0, 1}));
  c->transform().setLocalScale({2, 2, 2});
  // C's scale doubles G's local offset of 1, so z becomes 2 while x keeps P's 5.
  EXPECT_EQ(g->transform().position(), (Vec3{5, 0, 2}));
  EXPECT_EQ(g->transform().lossyScale(), (Vec3{2, 2, 2}));
  p->transform().setRotation(Quat::euler(0, 90, 0));
  // A quarter turn about y carries G's offset of 2 from z to x, giving 5 + 2 = 7. Sines and
  // cosines are inexact, hence the tolerance.
  EXPECT_NEAR(g->transform().position().x, 7, 1e-5f);
  EXPECT_NEAR(g->transform().eulerAngles().y, 90, 1e-3f);
  // Re-parented without keeping its place: it takes its new parent's.
  SceneObject* q = f.world.createObject("Q");
  q->transform().setPosition({0, 10, 0});
  EXPECT_EQ(q->transform().position(), (Vec3{0, 10, 0}));
  // C keeps its local values, scale 2 included, so G lands at Q plus (0, 0, 2), and P's turn no
  // longer reaches it.
  c->transform().setParent(&q->transform(), false);
  EXPECT_EQ(g->transform().position(), (Vec3{0, 10, 2}));
  EXPECT_EQ(g->transform().rotation(), Quat::identity());
}

}  // namespace
}  // namespace engine::testing
