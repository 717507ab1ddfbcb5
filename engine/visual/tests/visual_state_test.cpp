/*
 * Exercises lights, lines and mesh shapes both directly and through reflection, the path by which
 * fields are read and set by name. A refused value must come back with a message that says what
 * was expected, and validation must name the field at fault.
 */
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/visual/light.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/mesh_renderer.h"

namespace engine {
namespace {

// Runs the type's validator and gathers each report as "field: reason", in the order reported.
std::vector<std::string> problemsOf(const Component& c) {
  std::vector<std::string> out;
  Problems report{
      [&](const std::string& where, const std::string& why) { out.push_back(where + ": " + why); }};
  c.typeInfo().validate(&c, report);
  return out;
}

TEST(VisualState, LightsReadTheirTypeAndRefuseBadValues) {
  App app{AppConfig{}};
  auto* light = app.world().createObject("Flash")->addComponent<Light>();
  const TypeInfo& t = light->typeInfo();
  EXPECT_EQ(t.field("lightType")->get(light), "point");
  EXPECT_EQ(t.field("lightType")->set(light, "spot"), "");
  EXPECT_EQ(light->lightType, LightType::Spot);
  EXPECT_EQ(t.field("lightType")->set(light, "area"),
            "expected \"point\", \"directional\" or \"spot\", got \"area\"");
  EXPECT_EQ(t.field("intensity")->set(light, 2.5), "");
  EXPECT_FLOAT_EQ(light->intensity, 2.5f);
  EXPECT_TRUE(problemsOf(*light).empty());
  light->range = 0;
  light->intensity = -1;
  // One pass reports both problems, in the validator's order and not the order of the assignments
  // above.
  EXPECT_EQ(problemsOf(*light),
            (std::vector<std::string>{"intensity: must not be negative", "range: must be positive"}));
}

TEST(VisualState, TracerLinesTakeTheirPointsByIndex) {
  App app{AppConfig{}};
  auto* line = app.world().createObject("Tracer")->addComponent<LineRenderer>();
  // A new line already has the two default points.
  EXPECT_EQ(line->positionCount(), 2);
  line->setPosition(0, {1, 2, 3});
  line->setPosition(1, {40, 2, 3});
  EXPECT_EQ(line->getPosition(1), (Vec3{40, 2, 3}));
  line->setPosition(3, {9, 9, 9});  // a longer line: the point between is at the origin
  EXPECT_EQ(line->positionCount(), 4);
  EXPECT_EQ(line->getPosition(2), (Vec3{}));
  line->setPosition(-1, {7, 7, 7});
  // 1 << 30 is far above the 4096-point limit, so it is ignored like -1 and the count stays at 4.
  line->setPosition(1 << 30, {7, 7, 7});
  EXPECT_EQ(line->positionCount(), 4);
  EXPECT_EQ(line->getPosition(9), (Vec3{}));
  // Reflection shows a point as an array of its three coordinates.
  EXPECT_EQ(line->typeInfo().field("positions")->get(line)[1], (Value{40.0, 2.0, 3.0}));
  // Goes through opSetPosition to setPosition, so a reflected call obeys the same index rules.
  EXPECT_EQ(line->typeInfo().op("SetPosition")->call(line, {Value(0), Value{5, 5, 5}}, nullptr), "");
  EXPECT_EQ(line->getPosition(0), (Vec3{5, 5, 5}));
}

TEST(VisualState, MeshShapesByName) {
  App app{AppConfig{}};
  auto* mesh = app.world().createObject("Crate")->addComponent<MeshRenderer>();
  const FieldInfo* shape = mesh->typeInfo().field("shape");
  // Each name must survive a set and a get, which catches a name table out of step with the enum.
  for (const char* name : {"box", "sphere", "capsule", "cylinder", "plane", "quad"}) {
    EXPECT_EQ(shape->set(mesh, name), "") << name;
    EXPECT_EQ(shape->get(mesh), name);
  }
  EXPECT_NE(shape->set(mesh, "cube").find("expected box, sphere"), std::string::npos);
  // A value that isn't a string is described by its type instead of being quoted.
  EXPECT_NE(shape->set(mesh, 3).find("got an integer"), std::string::npos);
  // Quad was the last name accepted, so the two refused sets left the field alone.
  EXPECT_EQ(mesh->shape, MeshShape::Quad);
}

}  // namespace
}  // namespace engine
