// Any text: the controller reader either builds a controller whose indices all hold, which then runs
// and poses without trouble, or refuses it with a message naming the file.
#include <cstdlib>
#include <string>

#include "engine/anim/controller_parse.h"
#include "engine/anim/pose.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::anim::ControllerLoad load = engine::anim::parseControllerText(text, "Fuzz", "Fuzz.json");
  if (!load) {
    if (load.error().rfind("Fuzz.json: ", 0) != 0) std::abort();
    return 0;
  }
  const std::shared_ptr<const engine::anim::ControllerDef>& controller = *load;
  engine::anim::StateMachine machine(controller);
  std::vector<engine::anim::LocalPose> rest(controller->targets.size()), pose;
  for (const auto& p : controller->params) {
    machine.setBool(p.name, true);
    machine.setTrigger(p.name);
    machine.setFloat(p.name, 1);
    machine.setInteger(p.name, 1);
  }
  for (int i = 0; i < 8; ++i) {
    machine.step(0.1 * i);
    engine::anim::evaluatePose(machine, rest, pose);
  }
  return 0;
}
