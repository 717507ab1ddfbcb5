/*
 * Runs the active scene frame by frame and carries its objects from creation through start,
 * updates and removal. World::step fixes the order of the phases, and state is handed from one to
 * the next through member lists: created components wait in pendingStarts_, the update lists are
 * walked by index, and destroy calls mark and queue objects that flushRemovals deletes at the end.
 * Batches hold back creation calls until a whole tree exists, which cloning, instantiating and
 * scene building rely on. Scene requests are only recorded, then carried out at the start of a
 * frame. Counters that grow with each change tell the find methods when a kept result is out of
 * date.
 */
#include "engine/core/world.h"

#include <unordered_set>

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/reflect.h"

namespace engine {
namespace {
// Game-time deadlines are compared with a little slack so that a sum of frame lengths that should
// reach a deadline exactly (300 frames of 1/60 s make 5 s) is not lost to rounding.
constexpr double kSlack = 1e-7;
}  // namespace

// `app` may be null, in which case traces and warnings are dropped and the world still runs.
World::World(App* app) : app_(app) {}

// Systems hear of the closing first, while every object still exists. They must outlive
// unloadScene, which calls sceneUnloading and componentRemoved on them, so they are cleared only
// afterwards.
World::~World() {
  for (auto& s : systems_) s.system->worldClosing(*this);
  unloadScene();
  systems_.clear();
}

// Callers build the text before this check, so its cost is paid even while tracing is off.
void World::trace(const std::string& event) const {
  if (app_ && app_->tracing()) app_->trace(event);
}

// ---- the frame ------------------------------------------------------------------------------------

void World::step(double unscaledSeconds) {
  // 1. Time: unscaled time advances fully; game time by the capped frame times the time scale.
  time_.unscaledDeltaTime = unscaledSeconds;
  // Only game time is capped and scaled. With a time scale of 0, deltaTime is 0 and game-time
  // deadlines stand still, while RealSeconds waits go on.
  time_.unscaledTime += unscaledSeconds;
  time_.realtimeSinceStartup += unscaledSeconds;
  time_.deltaTime = std::min(unscaledSeconds, Time::kMaxFrame) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.timeSinceLevelLoad += time_.deltaTime;
  // Counted before any phase runs, so a NextFrame wait armed anywhere in this frame holds this
  // number and is first met in the next one.
  ++time_.frameCount;

  // 2. A scene load that was asked for replaces the scene now.
  completeSceneLoad();
  // 3. New components start before their first physics step or update.
  runStarts();
  // 4. Systems begin the frame (input, interface hits).
  for (auto& s : systems_) s.system->beginFrame(*this);
  // 5. Fixed physics steps, from scaled time.
  runPhysicsSteps();
  // 6. Starts again (for what the physics steps made), then per-frame updates.
  runStarts();
  // The flag passed beside each hook is the component's own mark that it needs no such call. It
  // may appear while the hook runs, and runUpdates checks for it afterwards.
  runUpdates(updates_, &Component::update, &Component::noUpdate_);
  // 7. Delayed calls and routines that are due.
  runDelayedCalls();
  runRoutines();
  // 8. Engine work on the updated frame (navigation, animation tracks, fades, sound).
  for (auto& s : systems_) s.system->afterUpdate(*this);
  // 9. After-update calls, then systems end the frame.
  runUpdates(lateUpdates_, &Component::lateUpdate, &Component::noLateUpdate_);
  for (auto& s : systems_) s.system->endFrame(*this);
  // 10. Removals last: everything earlier in the frame may still have looked at what goes.
  flushRemovals();
}

void World::runPhysicsSteps() {
  constexpr int kMaxStepsPerFrame = 20;
  physicsAccumulator_ += time_.deltaTime;
  double frameDelta = time_.deltaTime;
  int steps = 0;
  while (physicsAccumulator_ + kSlack >= time_.fixedDeltaTime && steps < kMaxStepsPerFrame) {
    physicsAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    time_.inPhysicsStep = true;
    // Inside a step deltaTime reads as the fixed step, so code shared by update and fixedUpdate
    // sees the right length. The frame's own value is put back after each step, because the later
    // phases read it.
    time_.deltaTime = time_.fixedDeltaTime;
    runUpdates(fixedUpdates_, &Component::fixedUpdate, &Component::noFixedUpdate_);
    for (auto& s : systems_) s.system->physicsStep(*this, time_.fixedDeltaTime);
    time_.inPhysicsStep = false;
    time_.deltaTime = frameDelta;
  }
  if (steps == kMaxStepsPerFrame) physicsAccumulator_ = 0;  // drop what a stall left over
  // The slack can let a step run up to 1e-7 s early, which leaves the accumulator just below zero.
  // That tiny debt is forgiven rather than carried on.
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
}

// A component may be queued more than once if it was switched off and on before starting; started_
// lets only the first entry through. One that is inactive or disabled now is dropped from the
// list, and enabledChanged queues it again when it comes back.
void World::runStarts() {
  // Starts may add components that start in the same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i];
    if (!c || c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->start();
  }
  pendingStarts_.clear();
}

// Walks by index up to the starting size, since a hook may append components and make the vector
// reallocate. Components whose skip flag went up are not erased here, as that would shift the
// entries still to be visited; listsDirty_ leaves the sweep to flushRemovals.
void World::runUpdates(std::vector<Component*>& list, void (Component::*hook)(), bool Component::*skip) {
  // Components added during the walk are appended and wait for the next frame (they start first).
  const size_t n = list.size();
  bool dropped = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || c->*skip || !c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
    (c->*hook)();
    if (c->*skip) dropped = true;
  }
  if (dropped) listsDirty_ = true;
}

// ---- delayed calls --------------------------------------------------------------------------------

void World::invoke(Component& target, std::string_view operation, double delaySeconds) {
  // A negative delay counts as 0. order_ grows with every request and is shared with delayed
  // removals; it settles ties here and tells runDelayedCalls which calls are new.
  DelayedCall call{time_.time + std::max(0.0, delaySeconds), order_++, &target, std::string(operation)};
  // Keeps the list sorted by due time, then by order. A new call has the highest order so far, so
  // with two calls due at 2.0 the later request lands behind the earlier one.
  auto at = std::upper_bound(delayedCalls_.begin(), delayedCalls_.end(), call, [](auto& a, auto& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  delayedCalls_.insert(at, std::move(call));
}

void World::cancelInvoke(Component& target, std::string_view operation) {
  std::erase_if(delayedCalls_,
                [&](const DelayedCall& d) { return d.target == &target && d.operation == operation; });
}

void World::cancelInvokes(Component& target) {
  std::erase_if(delayedCalls_, [&](const DelayedCall& d) { return d.target == &target; });
}

// Counts the calls still in the list, including overdue ones held back because their object is
// inactive. A call that is running has already left the list.
int World::invokingCount(const Component& target, std::string_view operation) const {
  int n = 0;
  for (auto& d : delayedCalls_)
    if (d.target.id() == target.id() && d.operation == operation) ++n;
  return n;
}

void World::runDelayedCalls() {
  // Calls run one at a time in order of due time, then order of request; each call may cancel or
  // schedule others, so the list is looked at afresh after every call. Calls scheduled during this
  // phase wait for the next frame.
  const uint64_t phaseStart = order_;
  size_t i = 0;
  // The list is sorted by due time, so the first entry that is not yet due ends the phase.
  while (i < delayedCalls_.size() && delayedCalls_[i].due <= time_.time + kSlack) {
    DelayedCall& d = delayedCalls_[i];
    Component* c = d.target.get();
    if (!c || c->destroyPending_) {
      delayedCalls_.erase(delayedCalls_.begin() + std::ptrdiff_t(i));
      continue;
    }
    // An order at or past phaseStart means the call was requested during this phase; without that
    // test, an operation that schedules itself with no delay would keep the loop going forever.
    // Only the object's active state is asked, so a disabled component still gets its delayed
    // calls.
    if (d.order >= phaseStart || !c->object().activeInHierarchy()) {
      ++i;  // stays pending until its object is active again
      continue;
    }
    // The name is moved out and the entry erased before the call, because the operation may change
    // delayedCalls_ and leave `d` dangling. The name is needed again for the messages below.
    std::string operation = std::move(d.operation);
    delayedCalls_.erase(delayedCalls_.begin() + std::ptrdiff_t(i));
    const OpInfo* op = c->typeInfo().op(operation);
    trace("invoke " + c->typeInfo().name + "." + operation + " on " + c->name());
    if (!op) {
      if (app_) app_->warn("delayed call to unknown operation " + c->typeInfo().name + "." + operation);
      continue;
    }
    std::string err = op->call(c, {}, nullptr);
    if (!err.empty() && app_) app_->warn("delayed call " + c->typeInfo().name + "." + operation + ": " + err);
    // The call may have added or cancelled entries anywhere, so an index into the old list means
    // nothing. Starting over passes the held-back entries again by the same tests.
    i = 0;
  }
}

// ---- routines -------------------------------------------------------------------------------------

bool World::armWait(RunningRoutine& r) {
  RoutineWait& w = r.handle.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::Seconds:
      w.deadline = time_.time + w.seconds;
      break;
    case RoutineWait::Kind::RealSeconds:
      w.deadline = time_.unscaledTime + w.seconds;
      break;
    case RoutineWait::Kind::NextFrame:
      w.deadline = double(time_.frameCount);
      break;
    default:
      break;
  }
  return true;
}

void World::startRoutine(Component& owner, Routine routine) {
  // release() hands the coroutine frame to the world, which must destroy it exactly once: when it
  // finishes, when it is stopped, when its owner goes or when the scene ends.
  Routine::Handle h = routine.release();
  if (!h) return;
  if (h.done()) {
    h.destroy();
    return;
  }
  routines_.push_back({h, &owner});
  armWait(routines_.back());
}

void World::stopRoutines(Component& owner) {
  for (auto& r : routines_)
    if (r.owner.id() == owner.id() && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

// Resumes each routine whose wait is over, at most once per pass. Finished or orphaned entries get
// an empty handle and are swept out together at the end, so the indices hold during the walk.
void World::runRoutines() {
  const size_t n = routines_.size();
  // The second bound matters because a resumed routine can stop others and make the list shorter
  // than it was at the start.
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    Component* owner = routines_[i].owner.get();
    // Copied out of the entry, as resuming may start further routines and reallocate routines_.
    Routine::Handle h = routines_[i].handle;
    if (!h) continue;
    if (!owner || owner->destroyPending_) {
      h.destroy();
      routines_[i].handle = {};
      continue;
    }
    // An inactive object pauses its routines but not their deadlines. A 2 s wait that runs out
    // meanwhile resumes in the first routine phase after the object is active again.
    if (!owner->object().activeInHierarchy()) continue;
    const RoutineWait& w = h.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
        ready = true;
        break;
      case RoutineWait::Kind::Seconds:
        ready = time_.time + kSlack >= w.deadline;
        break;
      case RoutineWait::Kind::RealSeconds:
        ready = time_.unscaledTime + kSlack >= w.deadline;
        break;
      case RoutineWait::Kind::NextFrame:
        ready = double(time_.frameCount) > w.deadline;
        break;
      case RoutineWait::Kind::Until:
        // An Until wait without a condition counts as met. Otherwise the condition is asked once
        // per frame, and only while the owner's object is active.
        ready = !w.until || (*w.until)();
        break;
    }
    if (!ready) continue;
    h.resume();
    // The routine may have started others (appended) or stopped itself through its owner.
    if (i < routines_.size() && routines_[i].handle == h) {
      if (h.done()) {
        h.destroy();
        routines_[i].handle = {};
      } else {
        armWait(routines_[i]);
      }
    }
  }
  std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

// ---- objects and their lifecycle ------------------------------------------------------------------

SceneObject* World::createObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<SceneObject>(this, std::move(name));
  SceneObject* o = owned.get();
  if (parent) {
    o->parent_ = &parent->object();
    parent->object().children_.push_back(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
  o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
  // Only the top of each new tree is recorded: an object under a parent that is not yet born is
  // reached when bringToLife walks down from that parent. Outside a batch the object is born right
  // here.
  if (batchDepth_ > 0) {
    if (!o->parent_ || o->parent_->born_) batchRoots_.push_back(o);
  } else {
    o->born_ = true;
  }
  // Comes after born_ and activeInHierarchy_ are set, because componentAdded reads both to decide
  // whether the transform gets its creation call now.
  componentAdded(*o->transform_);
  trace("create " + o->name());
  return o;
}

void World::beginBatch() {
  ++batchDepth_;
}

// Only the outermost end does the work. instantiate opens a batch around cloneTree's own, so the
// inner end takes the depth from 2 to 1 and returns, and the copy can still be renamed and placed
// before it wakes.
void World::endBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // Taken out first, since creation calls may open batches of their own that fill batchRoots_
  // anew. The handles cover roots that go away while earlier ones are brought to life.
  std::vector<SceneObject*> roots = std::move(batchRoots_);
  batchRoots_.clear();
  std::vector<Ref<SceneObject>> handles(roots.begin(), roots.end());
  for (auto& h : handles)
    if (SceneObject* o = h.get(); o && !o->born_) bringToLife(*o);
}

// Every component enters all three update lists, whether or not it has such a hook; the skip flags
// thin them out later. The creation call waits if the object is still in a batch or inactive, and
// then comes from bringToLife or activeChanged.
void World::componentAdded(Component& c) {
  ++structureVersion_;
  updates_.push_back(&c);
  fixedUpdates_.push_back(&c);
  lateUpdates_.push_back(&c);
  SceneObject& o = c.object();
  if (o.born_ && o.activeInHierarchy_) awakeComponent(c);
}

void World::bringToLife(SceneObject& root) {
  // Mark the whole tree live first, so that creation calls see a complete tree.
  std::vector<SceneObject*> order;
  std::function<void(SceneObject&, bool)> mark = [&](SceneObject& o, bool parentActive) {
    o.born_ = true;
    o.activeInHierarchy_ = parentActive && o.activeSelf_;
    order.push_back(&o);
    for (auto& ch : o.children_) mark(*ch, o.activeInHierarchy_);
  };
  mark(root, !root.parent_ || root.parent_->activeInHierarchy_);
  // Active states were written directly, so kept look-ups by name and tag must be made anew before
  // the first creation call asks for one.
  looked();
  std::vector<Ref<SceneObject>> handles(order.begin(), order.end());
  for (auto& h : handles) {
    SceneObject* o = h.get();
    if (!o || !o->activeInHierarchy_) continue;
    // Read by index with the size asked each time, as a creation call may add components to this
    // same object. Those are woken by componentAdded at once, hence the awoken_ test.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->awoken_) awakeComponent(*c);
    }
  }
}

void World::awakeComponent(Component& c) {
  if (c.awoken_ || c.destroyPending_) return;
  // Set before awake() so that anything awake() triggers finds the component already awoken and
  // does not call it twice.
  c.awoken_ = true;
  Ref<Component> self(&c);
  c.awake();
  // awake() runs even for a disabled component, but onEnable and the start need it enabled.
  // inEnabledState_ is tested because awake() may have led to enabledChanged, which then has
  // already done both.
  if (self && c.isActiveAndEnabled() && !c.inEnabledState_) {
    c.inEnabledState_ = true;
    c.onEnable();
    if (self && !c.started_) pendingStarts_.push_back(&c);
  }
}

// inEnabledState_ records which call was made last, so onEnable and onDisable strictly alternate
// and a report without a real change does nothing.
void World::enabledChanged(Component& c) {
  if (c.destroyPending_) return;
  if (c.isActiveAndEnabled()) {
    if (!c.awoken_) {
      awakeComponent(c);
      return;
    }
    if (!c.inEnabledState_) {
      c.inEnabledState_ = true;
      c.onEnable();
      if (!c.started_) pendingStarts_.push_back(&c);
    }
  } else if (c.inEnabledState_) {
    c.inEnabledState_ = false;
    c.onDisable();
  }
}

void World::activeChanged(SceneObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    // A disabled component on an object that becomes active still needs its awake(), and
    // enabledChanged would pass it over.
    if (o.activeInHierarchy_ && !c->awoken_)
      awakeComponent(*c);
    else
      enabledChanged(*c);
  }
}

void World::destroy(SceneObject* object, double delaySeconds) {
  if (!object) return;
  if (delaySeconds > 0) {
    // Only the id is kept and nothing is marked, so the object lives on normally until the time
    // comes and may even be removed earlier by another call.
    removals_.push_back({time_.time + delaySeconds, order_++, object->id()});
    return;
  }
  // Also true for anything below an object that was already marked, so a child is not queued again
  // after its parent.
  if (object->destroyPending_) return;
  // Marking is immediate though deletion waits: from here on updates, starts, delayed calls and
  // routines pass the tree over, while pointers to it stay valid until the queue is flushed.
  markDestroy(*object);
  destroyQueue_.push_back(object);
}

void World::destroy(Component* component, double delaySeconds) {
  if (!component) return;
  if (&component->object().transform() == component) {
    destroy(&component->object(), delaySeconds);  // a transform goes with its object
    return;
  }
  if (delaySeconds > 0) {
    removals_.push_back({time_.time + delaySeconds, order_++, component->id()});
    return;
  }
  if (component->destroyPending_) return;
  component->destroyPending_ = true;
  // findComponents leaves out components being destroyed, so its kept lists must be rebuilt from
  // now on, not just after the deletion.
  ++structureVersion_;
  destroyComponentQueue_.push_back(component);
}

void World::markDestroy(SceneObject& o) {
  ++structureVersion_;
  o.destroyPending_ = true;
  for (auto& c : o.components_) c->destroyPending_ = true;
  for (auto& ch : o.children_) markDestroy(*ch);
}

void World::forgetComponent(Component& c) {
  // Removal calls: onDisable for a component that was enabled, then onDestroy.
  if (c.inEnabledState_) {
    // Cleared before the hook, so an onDisable that switches the component off again does not run
    // a second time.
    c.inEnabledState_ = false;
    c.onDisable();
  }
  // A component that never woke gets no onDestroy.
  if (c.awoken_) c.onDestroy();
  // After the removal hooks, so that calls and routines requested by onDisable or onDestroy go as
  // well.
  cancelInvokes(c);
  stopRoutines(c);
  for (auto& s : systems_) s.system->componentRemoved(c);
}

// Makes the removal calls for the whole tree before deleting any of it, parents before children
// and each object's components from back to front. A hook can therefore still reach the rest of
// its tree.
void World::deleteObject(SceneObject& o) {
  ++structureVersion_;
  std::function<void(SceneObject&)> forget = [&](SceneObject& x) {
    for (size_t i = x.components_.size(); i-- > 0;) forgetComponent(*x.components_[i]);
    for (auto& ch : x.children_) forget(*ch);
  };
  forget(o);
  trace("destroy " + o.name());
  auto& owner = o.parent_ ? o.parent_->children_ : roots_;
  auto it = std::find_if(owner.begin(), owner.end(), [&](auto& p) { return p.get() == &o; });
  if (it != owner.end()) owner.erase(it);  // deletes the tree; handles to it now read as none
}

void World::deleteComponent(Component& c) {
  ++structureVersion_;
  forgetComponent(c);
  auto& list = c.object().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void World::flushRemovals() {
  // Delayed removals that are due join this frame's.
  if (!removals_.empty()) {
    std::vector<PendingRemoval> due;
    std::erase_if(removals_, [&](const PendingRemoval& r) {
      if (r.due > time_.time + kSlack) return false;
      due.push_back(r);
      return true;
    });
    // Removals that fall due in the same frame go by order of request, not by due time: at 3.03,
    // request 4 due at 3.02 comes before request 6 due at 3.01.
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& r : due) {
      // The lookup gives null for a target that is already gone; both casts then fail and the
      // entry is dropped.
      Object* target = Object::lookup(r.target);
      if (auto* so = dynamic_cast<SceneObject*>(target))
        destroy(so);
      else if (auto* c = dynamic_cast<Component*>(target))
        destroy(c);
    }
  }
  // Removal calls may remove more; a few rounds settle it.
  for (int round = 0; round < 8 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++round) {
    // Handles are made for the whole round before anything is deleted, since one removal may take
    // another with it: if a child was queued before its parent and a component on it too,
    // whichever goes first empties the handles of what it contained.
    std::vector<Ref<SceneObject>> objects(destroyQueue_.begin(), destroyQueue_.end());
    std::vector<Ref<Component>> comps(destroyComponentQueue_.begin(), destroyComponentQueue_.end());
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
    auto prune = [](std::vector<Component*>& l) {
      std::erase_if(l, [](Component* c) { return c->destroyPending_; });
    };
    // Has to come before the deletions, because the test reads destroyPending_ from the components
    // themselves.
    prune(updates_), prune(fixedUpdates_), prune(lateUpdates_), prune(pendingStarts_);
    for (auto& r : comps)
      if (Component* c = r.get()) deleteComponent(*c);
    for (auto& r : objects)
      if (SceneObject* o = r.get()) deleteObject(*o);
  }
  // Done here because no walk of the update lists is under way.
  if (listsDirty_) {
    std::erase_if(updates_, [](Component* c) { return c->noUpdate_; });
    std::erase_if(fixedUpdates_, [](Component* c) { return c->noFixedUpdate_; });
    std::erase_if(lateUpdates_, [](Component* c) { return c->noLateUpdate_; });
    listsDirty_ = false;
  }
}

// ---- finding --------------------------------------------------------------------------------------

void World::forEachObject(const std::function<void(SceneObject&)>& visit) const {
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    visit(o);
    for (size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
  };
  // Indices rather than iterators, so a visitor may add objects; ones appended to a list still
  // being walked are visited too.
  for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

namespace {
// Every active object in hierarchy order until `visit` says it is done; nothing below an inactive
// object is active, so its subtree is passed over whole.
template <class Visit>
bool walkActive(const std::vector<std::unique_ptr<SceneObject>>& objects, const Visit& visit) {
  // A true from `visit` ends the walk at every level, which is how the single look-ups stop at the
  // first match.
  for (const auto& o : objects)
    if (o->activeInHierarchy() && (visit(*o) || walkActive(o->children(), visit))) return true;
  return false;
}
}  // namespace

SceneObject* World::findWithTag(std::string_view tag) const {
  // Asked by every enemy as it starts: kept until a name, tag, being active or the structure changes.
  Looked& kept = foundByTag_[std::string(tag)];
  if (kept.version == lookVersion()) return kept.found;
  // A miss is kept too, so asking again for an absent tag costs no walk until something changes.
  // The initial version of all ones makes the first question walk.
  kept = {lookVersion(), nullptr};
  // The assignment inside the condition yields the object's non-null address, so it both stores
  // the match and stops the walk.
  walkActive(roots_, [&](SceneObject& o) { return o.tag() == tag && (kept.found = &o); });
  return kept.found;
}

std::vector<SceneObject*> World::findObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  walkActive(roots_, [&](SceneObject& o) {
    if (o.tag() == tag) out.push_back(&o);
    return false;
  });
  return out;
}

SceneObject* World::find(std::string_view name) const {
  Looked& kept = foundByName_[std::string(name)];
  if (kept.version == lookVersion()) return kept.found;
  kept = {lookVersion(), nullptr};
  walkActive(roots_, [&](SceneObject& o) { return o.name() == name && (kept.found = &o); });
  return kept.found;
}

// Keeps matches whatever their active state and filters them on each call, so switching objects on
// and off costs no new walk. The result is a fresh vector, which stays unchanged while the caller
// adds or removes components.
std::vector<Component*> World::findComponents(const TypeInfo& type, bool includeInactive) const {
  FoundComponents& found = found_[&type];
  if (found.version != structureVersion_) {
    // Components come, go and change objects only with the structure version; being active does not.
    found.all.clear();
    auto walk = [&](auto& self, const SceneObject& o) -> void {
      for (auto& c : o.components())
        if (!c->isBeingDestroyed() && c->typeInfo().isA(type)) found.all.push_back(c.get());
      for (size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) walk(walk, *roots_[i]);
    found.version = structureVersion_;
  }
  std::vector<Component*> out;
  out.reserve(found.all.size());
  for (Component* c : found.all)
    if (includeInactive || c->object().activeInHierarchy()) out.push_back(c);
  return out;
}

// ---- templates ------------------------------------------------------------------------------------

namespace {
// Swaps references to source objects for their copies. An id that is not in the map lies outside
// the copied tree and stays, so a copy still points at the same outside object as its source.
void remapRefs(Value& v, const std::unordered_map<uint64_t, ObjectId>& map) {
  if (value::isRef(v)) {
    auto it = map.find(value::refId(v).packed());
    if (it != map.end()) v = value::ref(it->second);
  } else if (v.is_array() || v.is_object()) {
    for (auto& e : v) remapRefs(e, map);  // references may sit inside records (button bindings)
  }
}
}  // namespace

// Works in two passes: first every object and component is made and its id mapped, then fields are
// copied. A field may point at something further down the tree, whose copy would not exist yet in
// a single pass. The batch keeps the copy asleep until its fields are set.
SceneObject* World::cloneTree(const SceneObject& source, Transform* parent) {
  beginBatch();
  std::unordered_map<uint64_t, ObjectId> map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<SceneObject*(const SceneObject&, Transform*)> copy = [&](const SceneObject& src,
                                                                         Transform* under) {
    SceneObject* o = createObject(src.name(), under);
    o->setTag(src.tag());
    o->setLayer(src.layer());
    // Written directly so that no enable or disable calls are set off. The state in the hierarchy
    // is then worked out again, since createObject did so before activeSelf_ was copied, and
    // children read it from their parent.
    o->activeSelf_ = src.activeSelf();
    o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    o->transform().setLocalPosition(src.transform().localPosition());
    o->transform().setLocalRotation(src.transform().localRotation());
    o->transform().setLocalScale(src.transform().localScale());
    map[src.id().packed()] = o->id();
    map[src.transform().id().packed()] = o->transform().id();
    for (auto& c : src.components()) {
      // createObject already made the transform, whose values were copied above.
      if (c.get() == &src.transform()) continue;
      Component* d = o->addComponent(c->typeInfo());
      if (!d) continue;
      d->enabled_ = c->enabled();
      map[c->id().packed()] = d->id();
      pairs.push_back({c.get(), d});
    }
    for (auto& ch : src.children()) copy(*ch, &o->transform());
    return o;
  };
  SceneObject* root = copy(source, parent);
  for (auto& [src, dst] : pairs)
    for (const FieldInfo* f : src->typeInfo().allFields()) {
      // Only settable, per-object designer fields are carried over; other state starts as the new
      // component made it. `enabled` was already copied straight into enabled_.
      if (f->access != Access::Designer || !f->set || f->isStatic || f->name == "enabled") continue;
      Value v = f->get(src);
      remapRefs(v, map);
      f->set(dst, v);
    }
  endBatch();
  return root;
}

// Passes ownership to the caller. Only roots can be taken out; for anything else the result is
// null and the world is unchanged.
std::unique_ptr<SceneObject> World::detach(SceneObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == root; });
  if (it == roots_.end()) return nullptr;
  ++structureVersion_;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  roots_.erase(it);
  // Otherwise the end of an open batch would try to bring the departed tree to life.
  std::erase(batchRoots_, root);
  // The tree leaves the frame's lists as well: the caller may drop it at once (a scene that failed its
  // check while the game runs), and a frame must not then call what is gone.
  std::unordered_set<const Component*> leaving;
  std::function<void(const SceneObject&)> collect = [&](const SceneObject& o) {
    for (const auto& c : o.components_) leaving.insert(c.get());
    for (const auto& ch : o.children_) collect(*ch);
  };
  collect(*owned);
  auto drop = [&](std::vector<Component*>& list) {
    std::erase_if(list, [&](const Component* c) { return leaving.count(c) != 0; });
  };
  drop(updates_), drop(fixedUpdates_), drop(lateUpdates_), drop(pendingStarts_);
  return owned;
}

SceneObject* World::instantiate(const ObjectTemplate& tmpl, std::optional<Vec3> position,
                                std::optional<Quat> rotation, Transform* parent) {
  if (!tmpl.root) return nullptr;
  // Held open around cloneTree so that the name, position, rotation and afterCopy are all in place
  // before the first creation call. Inside a larger batch, the copy wakes only when that one ends.
  beginBatch();
  SceneObject* copy = cloneTree(*tmpl.root, parent);
  copy->setName(tmpl.root->name() + "(Clone)");
  if (position) copy->transform().setPosition(*position);
  if (rotation) copy->transform().setRotation(*rotation);
  if (tmpl.afterCopy) tmpl.afterCopy(*this, *copy);
  endBatch();
  return copy;
}

// ---- scenes ---------------------------------------------------------------------------------------

std::shared_ptr<SceneLoad> World::loadSceneAsync(std::string_view name) {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  if (it == buildList_.end()) {
    if (app_)
      app_->warn("scene \"" + std::string(name) + "\" is not in the build list; staying in this scene");
    return nullptr;
  }
  // If a name is listed twice, the first entry gives the index.
  return loadSceneAsync(int(it - buildList_.begin()));
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || size_t(buildIndex) >= buildList_.size()) {
    if (app_)
      app_->warn("scene index " + std::to_string(buildIndex) +
                 " is not in the build list; staying in this scene");
    return nullptr;
  }
  auto op = std::make_shared<SceneLoad>();
  // Nothing is unloaded yet, so the caller can finish its frame. A further request made before the
  // load begins replaces this one.
  pendingLoad_ = PendingLoad{buildList_[size_t(buildIndex)], buildIndex, op};
  trace("scene load requested " + pendingLoad_->name);
  return op;
}

void World::completeSceneLoad() {
  if (!pendingLoad_) return;
  PendingLoad load = std::move(*pendingLoad_);
  // Emptied before loading, so that a creation call in the new scene can ask for another load,
  // which then waits for the next frame.
  pendingLoad_.reset();
  // Copied, because loadSceneNow overwrites activeScene_ even when the load fails.
  const SceneInfo from = activeScene_;
  std::string error;
  if (!loadSceneNow(load.name, load.buildIndex, &error)) {
    // Nobody is left stranded in an empty world: the scene that asked comes back, started afresh.
    const bool back = !from.name.empty() && from.name != load.name;
    if (app_)
      app_->warn("scene \"" + load.name + "\" could not be loaded: " + error +
                 (back ? "; back to \"" + from.name + "\"" : ""));
    std::string again;
    if (back && !loadSceneNow(from.name, from.buildIndex, &again) && app_)
      app_->warn("scene \"" + from.name + "\" could not be loaded either: " + again);
  }
  // Set after a failed load as well, so it means the request was dealt with; activeScene() tells
  // which scene resulted.
  load.op->done_ = true;
}

bool World::loadSceneNow(const std::string& name, int buildIndex, std::string* error) {
  unloadScene();
  // Set before building, so creation calls already see the new scene's name and its clock at zero.
  activeScene_ = {name, buildIndex};
  time_.timeSinceLevelLoad = 0;
  trace("scene load " + name);
  bool ok = true;
  if (sceneBuilder_) {
    // Everything the builder makes wakes together at endBatch, before the systems hear of the
    // scene. They are told even when the builder reports failure, and without a builder the scene
    // is simply empty.
    beginBatch();
    ok = sceneBuilder_(*this, name, error);
    endBatch();
  }
  for (auto& s : systems_) s.system->sceneLoaded(*this);
  return ok;
}

void World::unloadScene() {
  for (auto& s : systems_) s.system->sceneUnloading(*this);
  pendingStarts_.clear();
  // The last root is looked up afresh each time because removal calls may create or remove roots.
  // Marking first makes the tree count as going while its hooks run.
  while (!roots_.empty()) {
    SceneObject& last = *roots_.back();
    markDestroy(last);
    deleteObject(last);
  }
  // Cleared after the objects, so that whatever their removal calls scheduled goes with the old
  // scene and does not reach the next one.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  delayedCalls_.clear();
  removals_.clear();
  destroyQueue_.clear();
  destroyComponentQueue_.clear();
  updates_.clear();
  fixedUpdates_.clear();
  lateUpdates_.clear();
  physicsAccumulator_ = 0;
}

}  // namespace engine
