/*
 * Finds states, parameters and layers by exact name through one linear search, which returns the
 * index of the first match, or -1 if there is none; callers must test for that.
 */
#include "engine/anim/controller.h"

namespace engine::anim {

namespace {
template <class List>
int indexByName(const List& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}
}  // namespace

int LayerDef::findState(std::string_view stateName) const {
  return indexByName(states, stateName);
}
int ControllerDef::findParam(std::string_view paramName) const {
  return indexByName(params, paramName);
}
int ControllerDef::findLayer(std::string_view layerName) const {
  return indexByName(layers, layerName);
}

}  // namespace engine::anim
