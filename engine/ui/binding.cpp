/*
 * Turns a stored target id and operation name into a call, and reads and writes that pair as
 * content. Both check and invoke go through receiver, which finds the component and the operation
 * afresh each time, so a binding holds no pointer that could outlive its target. The list helpers
 * at the end add the index of the binding to each message.
 */
#include "engine/ui/binding.h"

#include "engine/core/app.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
// "[i]: ", built by appending (GCC 12 at -O3 warns falsely on "literal" + std::string).
std::string indexed(size_t i) {
  std::string s = "[";
  s += std::to_string(i);
  s += "]: ";
  return s;
}

// The component that answers to the operation: the target itself, or the first on its object.
Component* receiver(const Binding& b, const OpInfo** op, std::string* why) {
  Object* o = Object::lookup(b.target);
  if (!o) {
    *why = "its target no longer exists";
    return nullptr;
  }
  SceneObject* owner = dynamic_cast<SceneObject*>(o);
  if (auto* c = dynamic_cast<Component*>(o)) {
    // A targeted component is asked first. If it lacks the operation, the search widens to all
    // components of its object, so a sibling may end up answering.
    if ((*op = c->typeInfo().op(b.call))) return c;
    owner = &c->object();
  }
  if (owner)
    for (auto& c : owner->components())
      if ((*op = c->typeInfo().op(b.call))) return c.get();
  *why = "no component on '" + (owner ? owner->name() : std::string("?")) + "' has an operation \"" + b.call +
         "\"";
  return nullptr;
}
}  // namespace

std::string Binding::check() const {
  const OpInfo* op = nullptr;
  std::string why;
  Component* c = receiver(*this, &op, &why);
  if (!c) return why;
  size_t given = hasArg ? 1 : 0;
  // Only the number of arguments is compared. Whether the value fits the parameter's type comes
  // out when invoke makes the call.
  if (op->paramTypes.size() != given)
    return c->typeInfo().name + "." + call + " takes " + std::to_string(op->paramTypes.size()) +
           " argument(s), given " + std::to_string(given);
  return {};
}

std::string Binding::invoke() const {
  const OpInfo* op = nullptr;
  std::string why;
  Component* c = receiver(*this, &op, &why);
  if (!c) return why;
  std::vector<Value> args;
  if (hasArg) args.push_back(arg);
  std::string err = op->call(c, args, nullptr);
  // An empty string means success and is passed on bare; a failure gets the type and operation in
  // front, as in "Handler.Load: takes 1 argument(s), given 0".
  return err.empty() ? err : c->typeInfo().name + "." + call + ": " + err;
}

Value Codec<Binding>::get(const Binding& b) {
  Value v = {{"target", b.target ? value::ref(b.target) : Value()}, {"call", b.call}};
  // The key is written only when there is an argument, because set takes its mere presence, even
  // with a null value, as hasArg.
  if (b.hasArg) v["arg"] = b.arg;
  return v;
}

std::string Codec<Binding>::set(const Value& v, Binding& out) {
  if (!v.is_object())
    return "expected {\"target\": REF, \"call\": \"Operation\", \"arg\": VALUE}, got " + value::describe(v);
  // Unknown keys are refused so that a misspelt "args" does not quietly become a call without an
  // argument.
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "target" && it.key() != "call" && it.key() != "arg") return it.key() + ": unknown key";
  auto target = v.find("target");
  if (target == v.end()) return "target: missing";
  if (!value::isRef(*target)) return "target: expected a reference, got " + value::describe(*target);
  if (!Object::lookup(value::refId(*target))) return "target: the referenced object no longer exists";
  auto call = v.find("call");
  if (call == v.end() || !call->is_string() || call->get<std::string>().empty())
    return "call: expected the name of an operation";
  // Built in a local and moved out after the last check, so a refused value leaves out unchanged.
  Binding b;
  b.target = value::refId(*target);
  b.call = call->get<std::string>();
  if (auto arg = v.find("arg"); arg != v.end()) {
    b.arg = *arg;
    b.hasArg = true;
  }
  out = std::move(b);
  return {};
}

void reportBindings(const std::vector<Binding>& list, const char* field, const Problems& report) {
  for (size_t i = 0; i < list.size(); ++i)
    if (std::string why = list[i].check(); !why.empty()) report(field, indexed(i) + why);
}

void invokeBindings(const std::vector<Binding>& list, const std::string& who, World* world) {
  // A call may change the list (a button that rebinds itself); work on a copy.
  std::vector<Binding> calls = list;
  for (size_t i = 0; i < calls.size(); ++i) {
    // Traced before the call, so the line is there even if the call fails. Without a world the
    // calls still run, but nothing is traced or logged.
    if (world) world->trace("ui " + who + indexed(i) + calls[i].call);
    std::string err = calls[i].invoke();
    if (!err.empty())
      if (App* app = world ? world->app() : nullptr) app->warn(who + indexed(i) + err);
  }
}

}  // namespace engine
