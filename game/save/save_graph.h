#pragma once
// The classes of the save file's graph as the game defines them (see save_format.h), shared by its
// writing and its reading.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/nrbf/document.h"
#include "game/save/game_data.h"

namespace game::save_graph {

inline constexpr const char* kGameData = "GameData";
/// The list's class as the platform's core library names it.
inline constexpr const char* kListClass =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
/// What every version of the core library's name for that list begins with.
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[System.Int32,";
inline constexpr int kStatusCount = static_cast<int>(std::tuple_size_v<StatusSlots>);

/// GameData's members with their types, in field order, of the game's library.
std::shared_ptr<const engine::nrbf::ClassMetadata> gameDataClass();
/// The list's members: its buffer, count and change counter.
std::shared_ptr<const engine::nrbf::ClassMetadata> listClass();

engine::nrbf::Value int32(std::int32_t v);
engine::nrbf::ArrayObject primitiveArray(engine::nrbf::PrimitiveType type,
                                         std::vector<engine::nrbf::Primitive> values);

/// For files that name the classes without member types (their primitive members then bare): the
/// types of the game's own definitions, when the class is GameData or the list and every member
/// named is one the game knows.
bool definedMemberTypes(const engine::nrbf::ClassMetadata& named,
                        std::vector<engine::nrbf::MemberType>& types);

}  // namespace game::save_graph
