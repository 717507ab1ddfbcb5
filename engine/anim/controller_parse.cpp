/*
 * Turns JSON text into an immutable controller definition, or into an error that names the file
 * and what is wrong in it. The readers descend from document to layer, state, track and key,
 * handing down a `where` path that grows at each level. The first mistake throws Failure out of
 * the whole descent and parseController catches it, so no half-built definition gets out. Names
 * become indexes as they are read, so parameters are read before layers, and a layer's states
 * before its transitions, whatever their order in the file.
 */
#include "engine/anim/controller_parse.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/anim/pose.h"
#include "engine/core/read_file.h"

namespace engine::anim {

namespace {

using nlohmann::json;

// Thrown inside the parser only; parseController turns it into an error message.
struct Failure {
  // Path to the offending value, such as layers[0].states[2].length; empty for the document
  // itself.
  std::string where;
  std::string reason;
};

// Callers carry on as if their check had passed, and paramTypeOf ends on this call without
// returning a value, so it must never return. Within this namespace it hides engine::fail, which
// makes an error result instead of throwing.
[[noreturn]] void fail(const std::string& where, std::string reason) {
  throw Failure{where, std::move(reason)};
}

// at("layers[0]", "name") gives "layers[0].name"; with an empty `where` the key stands alone,
// without a leading dot.
std::string at(const std::string& where, std::string_view key) {
  return where.empty() ? std::string(key) : where + "." + std::string(key);
}
std::string at(const std::string& where, size_t index) {
  return where + "[" + std::to_string(index) + "]";
}

// Readers call this before allowKeys and member, which treat the value as an object.
void expectObject(const json& j, const std::string& where) {
  if (!j.is_object()) fail(where, "must be an object");
}

// Unknown keys are mistakes in the file (a misspelt "lenght" would otherwise pass silently).
void allowKeys(const json& j, const std::string& where, std::initializer_list<std::string_view> keys) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    // JSON has no comment syntax, so a "comment" key is accepted in any object checked here,
    // whatever its value.
    bool known = it.key() == "comment";
    for (auto k : keys) known = known || it.key() == k;
    if (!known) fail(at(where, it.key()), "unknown key");
  }
}

// The reference points into `j` and is good only as long as the document lives, which
// parseController's caller sees to.
const json& member(const json& j, const std::string& where, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) fail(at(where, key), "missing");
  return *it;
}

std::string stringOf(const json& j, const std::string& where) {
  if (!j.is_string()) fail(where, "must be a string");
  return j.get<std::string>();
}

// Values no controller can mean: a state longer than an hour, played more than a hundred times faster
// than its length says, left after more than a hundred plays, or a key farther than this from the
// origin (units, or degrees of rotation).
constexpr float kMaxStateLength = 3600;
constexpr float kMaxStateSpeed = 100;
constexpr float kMaxExitTime = 100;
// Compared with the absolute value, so it bounds both signs; the limit itself is allowed.
constexpr float kMaxKeyValue = 100000;

float numberOf(const json& j, const std::string& where) {
  if (!j.is_number()) fail(where, "must be a number");
  double v = j.get<double>();
  // Finite as the float it is kept in, too: 1e39 is a double but no float.
  if (!std::isfinite(v) || !std::isfinite(static_cast<float>(v))) fail(where, "must be a finite number");
  return static_cast<float>(v);
}

// Tests the upper bound only, and `most` itself passes. Callers test the lower bound, which
// differs: a length must be above 0, while a speed or exit time may be 0. `what` ends the message,
// as in "4000.000000 is more than an hour, longer than any state".
float numberUpTo(const json& j, const std::string& where, float most, const char* what) {
  float v = numberOf(j, where);
  if (v > most) fail(where, std::to_string(v) + " is more than " + what);
  return v;
}

bool boolOf(const json& j, const std::string& where) {
  if (!j.is_boolean()) fail(where, "must be true or false");
  return j.get<bool>();
}

// Hands back its argument, so a caller can check and bind the list in one line.
const json& arrayOf(const json& j, const std::string& where) {
  if (!j.is_array()) fail(where, "must be an array");
  return j;
}

ParamType paramTypeOf(const json& j, const std::string& where) {
  std::string t = stringOf(j, where);
  if (t == "bool") return ParamType::Bool;
  if (t == "trigger") return ParamType::Trigger;
  if (t == "float") return ParamType::Float;
  if (t == "int") return ParamType::Int;
  fail(where, "unknown parameter type \"" + t + "\" (bool, trigger, float or int)");
}

void readParams(const json& doc, ControllerDef& c) {
  auto it = doc.find("parameters");
  // Parameters are optional; without them any condition in the file fails for want of a declared
  // name.
  if (it == doc.end()) return;
  const json& list = arrayOf(*it, "parameters");
  for (size_t i = 0; i < list.size(); ++i) {
    std::string where = at("parameters", i);
    const json& p = list[i];
    expectObject(p, where);
    allowKeys(p, where, {"name", "type", "default"});
    ParamDef def;
    def.name = stringOf(member(p, where, "name"), at(where, "name"));
    if (def.name.empty()) fail(at(where, "name"), "must not be empty");
    // Searches the parameters read so far, before this one is appended, so the second of two equal
    // names is the one reported.
    if (c.findParam(def.name) >= 0)
      fail(at(where, "name"), "parameter \"" + def.name + "\" is declared twice");
    def.type = paramTypeOf(member(p, where, "type"), at(where, "type"));
    if (auto d = p.find("default"); d != p.end()) {
      std::string dw = at(where, "default");
      switch (def.type) {
        case ParamType::Bool:
          def.defaultBool = boolOf(*d, dw);
          break;
        case ParamType::Trigger:
          // No break is needed, since fail throws.
          fail(dw, "a trigger has no default: it always starts clear");
        case ParamType::Float:
          def.defaultFloat = numberOf(*d, dw);
          break;
        case ParamType::Int:
          // 3.0 is held as a floating-point number and fails the first test; 3000000000 is whole
          // but above 2147483647. Both must be caught before get<int>, which converts without a
          // range check.
          if (!d->is_number_integer() || *d < std::numeric_limits<int>::min() ||
              *d > std::numeric_limits<int>::max())
            fail(dw, "must be a whole number that fits an int");
          def.defaultInt = d->get<int>();
          break;
      }
    }
    c.params.push_back(std::move(def));
  }
}

// Finds the path or adds it, so all states and layers that animate one transform share an index:
// "Body", "Arm", "Body" give 0, 1, 0. An index stays valid when push_back moves the list; a
// reference would not.
int targetIndex(ControllerDef& c, const std::string& path) {
  for (size_t i = 0; i < c.targets.size(); ++i)
    if (c.targets[i].path == path) return static_cast<int>(i);
  c.targets.push_back({path});
  return static_cast<int>(c.targets.size() - 1);
}

// Keys are [time, x, y, z]; times must not go backwards and must lie within the state.
template <class Key, class Make>
std::vector<Key> readKeys(const json& j, const std::string& where, float length, Make make) {
  const json& list = arrayOf(j, where);
  // An empty key vector already means that the state leaves the channel alone, which a file says
  // by omitting the list, so a list that is present must hold something.
  if (list.empty()) fail(where, "needs at least one key");
  std::vector<Key> keys;
  for (size_t i = 0; i < list.size(); ++i) {
    std::string kw = at(where, i);
    const json& k = list[i];
    if (!k.is_array() || k.size() != 4) fail(kw, "a key is [time, x, y, z]");
    float t = numberOf(k[0], at(kw, size_t{0}));
    float xyz[3];
    // Starts at 1 because element 0 is the time. The index also goes into the path as it is, so a
    // bad y in the fifth position key is reported at position[4][2].
    for (size_t c = 1; c <= 3; ++c) {
      xyz[c - 1] = numberOf(k[c], at(kw, c));
      if (std::fabs(xyz[c - 1]) > kMaxKeyValue) fail(at(kw, c), "a key value lies within ±100000");
    }
    Vec3 v{xyz[0], xyz[1], xyz[2]};
    if (t < 0) fail(kw, "key time must not be negative");
    // A key exactly at the end is allowed: with length 2, time 2 passes and 2.5 fails.
    if (t > length) fail(kw, "key time " + std::to_string(t) + " is past the state's length");
    // Equal times pass: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 is not. The first key has
    // nothing before it to compare with.
    if (!keys.empty() && t < keys.back().time) fail(kw, "key times must not go backwards");
    keys.push_back(Key{t, make(v)});
  }
  return keys;
}

TrackDef readTrack(const json& j, const std::string& where, float length, ControllerDef& c) {
  expectObject(j, where);
  allowKeys(j, where, {"target", "position", "rotation"});
  TrackDef track;
  std::string path = stringOf(member(j, where, "target"), at(where, "target"));
  // Rejects empty path segments: "/Body", "Body/" and "Body//Spine" fail, "Body/Spine" and ""
  // pass.
  if (!path.empty() && (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos))
    fail(at(where, "target"), "a path is child names joined by '/', or \"\" for the object itself");
  track.target = targetIndex(c, path);
  if (auto p = j.find("position"); p != j.end())
    track.position = readKeys<PositionKey>(*p, at(where, "position"), length, [](Vec3 v) { return v; });
  if (auto r = j.find("rotation"); r != j.end())
    track.rotation =
        readKeys<RotationKey>(*r, at(where, "rotation"), length, [](Vec3 v) { return Quat::euler(v); });
  // Runs once the list is complete, because each key's arc depends on the key after it.
  prepareTurns(track.rotation);
  if (track.position.empty() && track.rotation.empty()) fail(where, "needs a position or a rotation");
  // Or-ed in, never cleared, so the flags gather the channels of every state in every layer.
  // Animator::tick relies on them to know what to write.
  c.targets[track.target].position |= !track.position.empty();
  c.targets[track.target].rotation |= !track.rotation.empty();
  return track;
}

StateDef readState(const json& j, const std::string& where, ControllerDef& c) {
  expectObject(j, where);
  allowKeys(j, where, {"name", "length", "loop", "speed", "tracks"});
  StateDef s;
  s.name = stringOf(member(j, where, "name"), at(where, "name"));
  // "*" is reserved: readTransition takes it to mean any state, so a state of that name could not
  // be told apart as a source.
  if (s.name.empty() || s.name == "*") fail(at(where, "name"), "a state needs a name other than \"*\"");
  if (auto l = j.find("length"); l != j.end())
    s.length = numberUpTo(*l, at(where, "length"), kMaxStateLength, "an hour, longer than any state");
  // Normalised time is state time divided by length, so 0 cannot be allowed. The length is settled
  // before the tracks are read because their key times are checked against it.
  if (s.length <= 0) fail(at(where, "length"), "must be greater than 0");
  if (auto l = j.find("loop"); l != j.end()) s.loop = boolOf(*l, at(where, "loop"));
  if (auto sp = j.find("speed"); sp != j.end())
    s.speed = numberUpTo(*sp, at(where, "speed"), kMaxStateSpeed, "a hundred times the state's own pace");
  // 0 is accepted: such a state's time stands still.
  if (s.speed < 0) fail(at(where, "speed"), "must not be negative");
  if (auto t = j.find("tracks"); t != j.end()) {
    const json& list = arrayOf(*t, at(where, "tracks"));
    for (size_t i = 0; i < list.size(); ++i) {
      std::string tw = at(at(where, "tracks"), i);
      TrackDef track = readTrack(list[i], tw, s.length, c);
      // Comparing indexes is enough, since targetIndex gives equal paths the same one.
      for (const TrackDef& other : s.tracks)
        if (other.target == track.target)
          fail(at(tw, "target"), "the state already has a track for this target");
      s.tracks.push_back(std::move(track));
    }
  }
  return s;
}

ConditionDef readCondition(const json& j, const std::string& where, const ControllerDef& c) {
  expectObject(j, where);
  allowKeys(j, where, {"param", "op", "value"});
  ConditionDef cond;
  std::string name = stringOf(member(j, where, "param"), at(where, "param"));
  // Only the index is kept, so the order of `params` must not change once conditions have been
  // read.
  cond.param = c.findParam(name);
  if (cond.param < 0) fail(at(where, "param"), "no parameter \"" + name + "\" is declared");
  ParamType type = c.params[cond.param].type;
  auto opIt = j.find("op");
  // A missing op becomes "", which a bool takes as "true" and a trigger as "set". Floats and ints
  // have no default, so there it fails.
  std::string op = opIt == j.end() ? "" : stringOf(*opIt, at(where, "op"));
  bool hasValue = j.contains("value");
  std::string ow = at(where, "op");
  switch (type) {
    case ParamType::Bool:
      if (op.empty() || op == "true")
        cond.op = CondOp::IsTrue;
      else if (op == "false")
        cond.op = CondOp::IsFalse;
      else
        fail(ow, "a bool condition is \"true\" or \"false\"");
      // A value would have no effect here, so it is reported instead of being dropped silently.
      if (hasValue) fail(at(where, "value"), "a bool condition takes no value");
      break;
    case ParamType::Trigger:
      if (!op.empty() && op != "set") fail(ow, "a trigger condition is \"set\"");
      if (hasValue) fail(at(where, "value"), "a trigger condition takes no value");
      cond.op = CondOp::TriggerSet;
      break;
    case ParamType::Float:
    case ParamType::Int: {
      if (op == "gt")
        cond.op = CondOp::Greater;
      else if (op == "lt")
        cond.op = CondOp::Less;
      else if (type == ParamType::Int && op == "eq")
        cond.op = CondOp::Equals;
      else if (type == ParamType::Int && op == "ne")
        cond.op = CondOp::NotEqual;
      else
        fail(ow, type == ParamType::Int ? "an int condition is \"gt\", \"lt\", \"eq\" or \"ne\""
                                        : "a float condition is \"gt\" or \"lt\"");
      const json& v = member(j, where, "value");
      // Only "eq" and "ne" need a whole number, as they compare as ints. With "gt" and "lt" an int
      // parameter may have a threshold such as 2.5.
      if (type == ParamType::Int && (cond.op == CondOp::Equals || cond.op == CondOp::NotEqual) &&
          !v.is_number_integer())
        fail(at(where, "value"), "must be a whole number");
      cond.threshold = numberOf(v, at(where, "value"));
      break;
    }
  }
  return cond;
}

// Sees only the states already in `layer`, so it is of use only after readLayer has read them all.
int stateRef(const LayerDef& layer, const json& j, const std::string& where) {
  std::string name = stringOf(j, where);
  int s = layer.findState(name);
  if (s < 0) fail(where, "the layer has no state \"" + name + "\"");
  return s;
}

TransitionDef readTransition(const json& j, const std::string& where, const LayerDef& layer,
                             const ControllerDef& c) {
  expectObject(j, where);
  allowKeys(j, where, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
  TransitionDef t;
  const json& from = member(j, where, "from");
  // A `from` that is not a string falls through to stateRef, whose stringOf reports it.
  if (from.is_string() && from.get<std::string>() == "*")
    t.from = TransitionDef::kAnyState;
  else
    t.from = stateRef(layer, from, at(where, "from"));
  t.to = stateRef(layer, member(j, where, "to"), at(where, "to"));
  if (auto cl = j.find("conditions"); cl != j.end()) {
    const json& list = arrayOf(*cl, at(where, "conditions"));
    for (size_t i = 0; i < list.size(); ++i)
      t.conditions.push_back(readCondition(list[i], at(at(where, "conditions"), i), c));
  }
  if (auto e = j.find("exitTime"); e != j.end()) {
    // Counted in plays of the source state: 1.5 is halfway through the second play. Left out, the
    // optional stays empty, which differs from an exit time of 0.
    t.exitTime = numberUpTo(*e, at(where, "exitTime"), kMaxExitTime, "a hundred plays of the state");
    if (*t.exitTime < 0) fail(at(where, "exitTime"), "must not be negative");
  }
  if (auto s = j.find("canTransitionToSelf"); s != j.end()) {
    t.canTransitionToSelf = boolOf(*s, at(where, "canTransitionToSelf"));
    // The key's presence is the mistake, so even an explicit false is refused when the source is a
    // named state.
    if (t.from != TransitionDef::kAnyState)
      fail(at(where, "canTransitionToSelf"), "only for transitions from \"*\"");
  }
  // A transition that always holds would leave its state the moment it was entered.
  if (t.conditions.empty() && !t.exitTime) fail(where, "needs conditions or an exit time");
  return t;
}

LayerDef readLayer(const json& j, const std::string& where, ControllerDef& c) {
  expectObject(j, where);
  allowKeys(j, where, {"name", "weight", "defaultState", "states", "transitions"});
  LayerDef layer;
  layer.name = stringOf(member(j, where, "name"), at(where, "name"));
  if (c.findLayer(layer.name) >= 0) fail(at(where, "name"), "layer \"" + layer.name + "\" is declared twice");
  if (auto w = j.find("weight"); w != j.end()) layer.weight = numberOf(*w, at(where, "weight"));
  // Stands outside the branch above because the default weight of 1 passes as well.
  if (layer.weight < 0 || layer.weight > 1) fail(at(where, "weight"), "must lie in [0, 1]");
  const json& states = arrayOf(member(j, where, "states"), at(where, "states"));
  if (states.empty()) fail(at(where, "states"), "a layer needs at least one state");
  for (size_t i = 0; i < states.size(); ++i) {
    std::string sw = at(at(where, "states"), i);
    // Also adds the state's targets to `c`, which is why the definition is passed down as mutable
    // this far.
    StateDef s = readState(states[i], sw, c);
    if (layer.findState(s.name) >= 0)
      fail(at(sw, "name"), "state \"" + s.name + "\" is declared twice in the layer");
    layer.states.push_back(std::move(s));
  }
  // Resolved after the loop, since it may name any state of the layer; left out, it stays 0, the
  // first state.
  if (auto d = j.find("defaultState"); d != j.end())
    layer.defaultState = stateRef(layer, *d, at(where, "defaultState"));
  if (auto tl = j.find("transitions"); tl != j.end()) {
    const json& list = arrayOf(*tl, at(where, "transitions"));
    for (size_t i = 0; i < list.size(); ++i)
      layer.transitions.push_back(readTransition(list[i], at(at(where, "transitions"), i), layer, c));
  }
  return layer;
}

// A message without the bracketed prefix comes back unchanged.
std::string stripJsonPrefix(std::string what) {
  // nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what matters.
  if (auto close = what.find("] "); !what.empty() && what[0] == '[' && close != std::string::npos)
    what.erase(0, close + 2);
  return what;
}

}  // namespace

ControllerLoad parseController(const nlohmann::json& doc, const std::string& name, const std::string& file) {
  try {
    // The empty path stands for the document, so a mistake in its own type is reported under
    // "document" and its members carry no prefix.
    expectObject(doc, "");
    allowKeys(doc, "", {"parameters", "layers"});
    auto c = std::make_shared<ControllerDef>();
    c->name = name;
    readParams(doc, *c);
    const json& layers = arrayOf(member(doc, "", "layers"), "layers");
    if (layers.empty()) fail("layers", "a controller needs at least one layer");
    for (size_t i = 0; i < layers.size(); ++i) c->layers.push_back(readLayer(layers[i], at("layers", i), *c));
    // From here on the definition is handed out as const, which lets many animators share it.
    return std::shared_ptr<const ControllerDef>(std::move(c));
  } catch (const Failure& f) {
    // Joins the parts as in "hero.json: layers[0].name: missing".
    return engine::fail(file + ": " + (f.where.empty() ? "document" : f.where) + ": " + f.reason);
  }
}

ControllerLoad parseControllerText(const std::string& text, const std::string& name,
                                   const std::string& file) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // syntax errors, and numbers too large to hold
    // Handled apart from Failure because a syntax error has no `where` path, only the parser's own
    // message.
    return engine::fail(file + ": " + stripJsonPrefix(e.what()));
  }
  return parseController(doc, name, file);
}

ControllerLoad loadControllerFile(const std::filesystem::path& file) {
  std::optional<std::string> text = readFileText(file);
  if (!text) return engine::fail(file.string() + ": cannot be read");
  // The controller is named after the file without its extension, "hero" for hero.json, while
  // errors show the path as it was given.
  return parseControllerText(*text, file.stem().string(), file.string());
}

}  // namespace engine::anim
