#include "tests/scripted-player/person.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "game/player/button_handler.h"
#include "game/player/player_controll.h"
#include "game/progress/player_health.h"
#include "tests/scripted-player/enemies_seen.h"
#include "tests/scripted-player/scripted_player.h"

namespace scripted {
namespace {

using engine::Component;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr double kReactionMin = 0.35, kReactionMax = 0.6;
/// A 6-inch phone of 16:9 is 74.7 mm high: 720 pixels make 9.6 a millimetre.
constexpr float kPhoneHeightMm = 74.7f;
constexpr float kScatterMm = 2;
constexpr double kGap = 0.25, kGapSpread = 0.05;
constexpr double kHoldMin = 0.2, kHoldMax = 0.45, kTapMin = 0.08, kTapMax = 0.14;
constexpr double kHeadChance = 0.3;
/// Enemies this near count for the harm its shots do.
constexpr float kNear = 15;
/// Bitten within this long, and no harm done for `kHelpless`: it steps away for `kStepAway`.
constexpr double kBitten = 0.6, kHelpless = 2.5, kStepAway = 0.5;
/// No enemy farther than this along the street shows on the screen, whatever its shape.
constexpr float kInView = 25;

Vec3 bodyOf(const SceneObject& o) {
  const engine::Transform* torso = partOf(o, "Torso");
  return torso ? torso->position() : o.transform().position() + Vec3{0, 1.1f, 0};
}

bool automatic(int id) {
  // Single-shot: the pistols and the Deagle fire once a touch; the rest of the hand-fired ones hold.
  return !(id == 0 || id == 9 || releaseFired(id));
}

}  // namespace

Person::Person(LevelPlayer& level) : level_(level), random_(level.seed_ * 7919 + 17) {
  lastHealth_ = level_.health_->playerHealth;
}

double Person::now() const {
  return level_.world_->time().time;
}

SceneObject* Person::noticedTarget() {
  const double t = now();
  const Vec3 me = level_.player_->transform().position();
  SceneObject* best = nullptr;
  float bestDistance = 1e9f;
  for (auto [o, enemy] : near_) {
    if (!level_.screenPoint(bodyOf(*o))) continue;
    auto [it, fresh] = noticeAt_.try_emplace(o->id().packed(), 0.0);
    if (fresh) it->second = t + std::uniform_real_distribution<double>(kReactionMin, kReactionMax)(random_);
    if (it->second > t) continue;
    const float d = (o->transform().position() - me).length();
    if (d < bestDistance) bestDistance = d, best = o;
  }
  return best;
}

Vec2 Person::scatter(Vec2 at) {
  const float sigma = kScatterMm * level_.screen_.y / kPhoneHeightMm;
  std::normal_distribution<float> off(0, sigma);
  const float x = at.x + off(random_), y = at.y + off(random_);
  return {std::clamp(x, 0.f, level_.screen_.x - 1), std::clamp(y, 0.f, level_.screen_.y - 1)};
}

std::optional<engine::ui::ScreenRect> Person::button(const char* name) const {
  for (engine::Transform* t : level_.buttons_->object().getComponentsInChildren<engine::Transform>())
    if (t->object().name() == name)
      if (auto* g = t->object().getComponent<engine::Graphic>(); g && g->isShown()) return g->screenRect();
  return std::nullopt;
}

void Person::press(Vec2 at, Finger on) {
  level_.input_->pointerDown(at);
  if (on == Finger::OnWorld) ++level_.touches_;
  finger_ = on;
}

void Person::lift() {
  if (finger_ == Finger::Up) return;
  level_.input_->pointerUp();
  finger_ = Finger::Up;
  walking_ = 0;
  steppingAway_ = false;
  nextTouch_ = now() + std::max(0.1, std::normal_distribution<double>(kGap, kGapSpread)(random_));
}

void Person::pressButton(const char* name, double hold) {
  if (auto rect = button(name)) {
    press(scatter(rect->centre()), Finger::OnButton);
    liftAt_ = now() + hold;
  } else {
    nextTouch_ = now() + 1;  // no such button on screen now (a pause, the report): look again later
  }
}

void Person::walk(float direction) {
  if (auto rect = button(direction > 0 ? "WalkRight" : "WalkLeft")) {
    press(scatter(rect->centre()), Finger::OnWalk);
    walking_ = direction;
    liftAt_ = now() + 0.3;  // the first moment it checks that the player walks
  }
}

bool Person::bittenHelplessly() {
  const double t = now();
  if (t - lastBite_ > kBitten || t - lastHarm_ < kHelpless) return false;
  // Away from the enemies near, which it may not see (behind the player, or off the screen).
  const Vec3 me = level_.player_->transform().position();
  float sumX = 0;
  int near = 0;
  for (auto [o, enemy] : near_)
    if ((o->transform().position() - me).length() < 4) sumX += o->transform().position().x, ++near;
  lastHarm_ = t;  // one step away, then it tries again
  stepAwayUntil_ = t + kStepAway;
  steppingAway_ = true;
  walk(near && sumX / float(near) > me.x ? -1.f : 1.f);
  return true;
}

void Person::play(double limit) {
  LevelPlayer& l = level_;
  game::PlayerControll& player = *l.player_;
  const double start = now();
  lastHarm_ = start;
  int changes = 0;
  bool triedWeapon = l.buttons_->totalWeapon <= 1;
  while (!l.health_->isDead && now() - start < limit) {
    const double t = now();
    // What it sees of the fight: its own health falling, the enemies near losing theirs.
    if (l.health_->playerHealth < lastHealth_) lastBite_ = t;
    lastHealth_ = l.health_->playerHealth;
    // The enemies near enough to be in view or to bite: one walk over the street's enemies a frame.
    near_.clear();
    float harm = 0;
    const Vec3 me = player.transform().position();
    forEachLivingEnemy(*l.world_, [&](SceneObject& o, Component& e) {
      const Vec3 d = o.transform().position() - me;
      if (std::abs(d.x) > kInView) return;
      near_.emplace_back(&o, &e);
      if (d.length() < kNear) harm += fieldOf(e, "health").get<float>();
    });
    if (harm < harmSeen_ - 0.5f) lastHarm_ = t;
    harmSeen_ = harm;

    SceneObject* target = noticedTarget();
    if (finger_ == Finger::OnWalk) {
      // Walking on: it stops for an enemy it has noticed, and checks that the touch found the button.
      if (steppingAway_ ? t >= stepAwayUntil_ : target || (t >= liftAt_ && l.buttons_->move == 0)) lift();
    } else if (finger_ != Finger::Up) {
      if (t >= liftAt_) lift();
    } else if (t >= nextTouch_) {
      const int id = player.currentWeapon();
      const int magazine = l.magazine(), reserve = l.reserve();
      const bool busy = fieldOf(player, "changeWeapon") == true || fieldOf(player, "isReload") == true;
      if (magazine > 0 || busy) emptySeen_ = -1;
      if (busy) {
        // a switch or a reload plays: wait for it
      } else if (!triedWeapon || id == kLauncher || (magazine == 0 && reserve == 0 && changes < 13)) {
        triedWeapon = true;
        ++changes;
        pressButton("ChangeWeapon", std::uniform_real_distribution<double>(kTapMin, kTapMax)(random_));
      } else if (magazine == 0 && reserve > 0) {
        if (emptySeen_ < 0)
          emptySeen_ = t + std::uniform_real_distribution<double>(kReactionMin, kReactionMax)(random_);
        else if (t >= emptySeen_)
          pressButton("Reload", std::uniform_real_distribution<double>(kTapMin, kTapMax)(random_));
      } else if (bittenHelplessly()) {
        // stepping away
      } else if (target) {
        if (magazine > 0 || reserve > 0) changes = 0;
        const bool head = std::bernoulli_distribution(kHeadChance)(random_);
        const engine::Transform* part = head ? partOf(*target, "Head") : nullptr;
        if (auto at = l.screenPoint(part ? part->position() : bodyOf(*target))) {
          press(scatter(*at), Finger::OnWorld);
          liftAt_ = t + (automatic(id) ? std::uniform_real_distribution<double>(kHoldMin, kHoldMax)(random_)
                                       : std::uniform_real_distribution<double>(kTapMin, kTapMax)(random_));
        }
      } else {
        walk(1);
      }
    }
    l.frame();
  }
  lift();
}

}  // namespace scripted
