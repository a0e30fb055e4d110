#pragma once

#include <array>

#include "core/GameTypes.h"
#include "core/SessionPart.h"
#include "engine/core/Random.h"

namespace zarnoth {

// Every value of an enumeration of the game, in declaration order, for draws of a
// random value.
template <class T>
struct EnumValues;

template <>
struct EnumValues<PlacerStateType> {
    static constexpr auto values = [] {
        std::array<PlacerStateType, placerStateTypeCount> v{};
        for (int i = 0; i < placerStateTypeCount; ++i) v[i] = static_cast<PlacerStateType>(i);
        return v;
    }();
};

template <>
struct EnumValues<ArmyPlaceType> {
    static constexpr auto values = [] {
        std::array<ArmyPlaceType, armyPlaceTypeCount> v{};
        for (int i = 0; i < armyPlaceTypeCount; ++i) v[i] = static_cast<ArmyPlaceType>(i);
        return v;
    }();
};

template <>
struct EnumValues<InvertType> {
    static constexpr std::array values{InvertType::standard, InvertType::inverted};
};

template <>
struct EnumValues<GameModeType> {
    static constexpr std::array values{GameModeType::Campaign, GameModeType::Multiplayer,
                                       GameModeType::Sandbox};
};

template <>
struct EnumValues<LanguageType> {
    static constexpr std::array values{LanguageType::english,  LanguageType::italian,
                                       LanguageType::spanish,  LanguageType::chinese,
                                       LanguageType::japanese, LanguageType::russian};
};

template <>
struct EnumValues<MaterialType> {
    static constexpr std::array values{MaterialType::none, MaterialType::fire, MaterialType::water,
                                       MaterialType::air, MaterialType::rock};
};

template <>
struct EnumValues<factionType> {
    static constexpr std::array values{factionType::none, factionType::ally, factionType::enemy};
};

// A random value of the enumeration, drawn from the session's random generator (the
// context's random picks: a random map, deployment or side).
template <class T>
T ConvertToT() {
    const auto& values = EnumValues<T>::values;
    return values[SessionPart<engine::LockedRandom>().Range(0, static_cast<int>(values.size()))];
}

}  // namespace zarnoth
