#pragma once
// Small controllers shared by the animation tests.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/controller_parse.h"

namespace engine::anim::test {

// A character: walk on a bool, one-shot attack and a death reachable from any state on triggers,
// and a second layer for a weapon action that plays through and waits on its bool.
inline const char* kCharacter = R"({
  "parameters": [
    {"name": "IsMove", "type": "bool"},
    {"name": "IsDown", "type": "trigger"},
    {"name": "IsBitting", "type": "trigger"},
    {"name": "Reload", "type": "bool"},
    {"name": "Speed", "type": "float", "default": 0.5},
    {"name": "Mode", "type": "int", "default": 2}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "length": 2, "loop": true,
        "tracks": [{"target": "Body", "position": [[0, 0, 1, 0], [1, 0, 2, 0], [2, 0, 1, 0]]}]},
       {"name": "Walk", "length": 1, "loop": true, "speed": 2,
        "tracks": [{"target": "Body/Leg", "rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]}]},
       {"name": "Down", "length": 0.5},
       {"name": "Bite", "length": 1, "loop": true}
     ],
     "transitions": [
       {"from": "*", "to": "Down", "conditions": [{"param": "IsDown"}]},
       {"from": "Idle", "to": "Walk", "conditions": [{"param": "IsMove", "op": "true"}]},
       {"from": "Walk", "to": "Idle", "conditions": [{"param": "IsMove", "op": "false"}]},
       {"from": "Down", "to": "Bite", "conditions": [{"param": "IsBitting"}]}
     ]},
    {"name": "Weapon", "weight": 0.25,
     "states": [
       {"name": "Hold", "length": 1, "loop": true},
       {"name": "reload", "length": 0.5,
        "tracks": [{"target": "Body", "position": [[0, 10, 1, 0]]}]},
       {"name": "Settle", "length": 1}
     ],
     "transitions": [
       {"from": "Hold", "to": "reload", "conditions": [{"param": "Reload"}]},
       {"from": "reload", "to": "Hold", "conditions": [{"param": "Reload", "op": "false"}]},
       {"from": "Settle", "to": "Hold", "exitTime": 0.75}
     ]}
  ]
})";

inline std::shared_ptr<const ControllerDef> load(const char* text, const std::string& name = "Character") {
  ControllerLoad r = parseControllerText(text, name, name + ".json");
  EXPECT_TRUE(r) << r.error();
  return r ? *r : nullptr;
}

}  // namespace engine::anim::test
