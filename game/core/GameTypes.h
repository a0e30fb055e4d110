#pragma once

#include <cstdint>

// Enumerations shared by every subsystem of the game. Each one is stored as a
// 32-bit integer wherever it is saved, so the values are fixed and must not be
// renumbered.
namespace zarnoth {

// Species. The value is also the row index of the species catalogue.
enum class animalName : std::int32_t {
    unknown = -1,
    deer = 0,
    crow = 1,
    crocodile = 2,
    ant = 3,
    fox = 4,
    horse = 5,
    goat = 6,
    snake = 7,
    goose = 8,
    panther = 9,
    velociraptor = 10,
    flamingo = 11,
    coyote = 12,
    phoenix = 13,
    penguin = 14,
    crab = 15,
    dragon = 16,
    chicken = 17,
    barnOwl = 18,
    condor = 19,
    giraffe = 20,
    seagull = 21,
    alpaca = 22,
    hummingbird = 23,
    elephant = 24,
    elk = 25,
    boar = 26,
    wolf = 27,
    pteranodon = 28,
    camel = 29,
    possum = 30,
    kangoroo = 31,
    koala = 32,
    tasmanian = 33,
    shark = 34,
};
inline constexpr int animalNameCount = 35;

// Element of a species.
enum class MaterialType : std::int32_t {
    none = -1,
    fire = 0,
    water = 1,
    air = 2,
    rock = 3,
};
inline constexpr int materialTypeCount = 4;

// Side of a battle unit; `ally` is the player's side.
enum class factionType : std::int32_t {
    none = 0,
    ally = 1,
    enemy = 2,
};

// Formation of an army.
enum class ArmyPlaceType : std::int32_t {
    custom = 0,
    standard = 1,
    circle = 2,
    spear = 3,
    row = 4,
    rows_2 = 5,
    rows_3 = 6,
};
inline constexpr int armyPlaceTypeCount = 7;

// Which of the two spawn points of a map is the player's.
enum class InvertType : std::int32_t {
    standard = 0,
    inverted = 1,
};

// Battle maps. The scene name of map m is entry m of the game context's map list.
enum class PlacerStateType : std::int32_t {
    planetCramo = 0,
    desert = 1,
    hangar = 2,
    spaceport = 3,
    island = 4,
    forrest = 5,
    mountain = 6,
    clouds = 7,
    boat = 8,
    crater = 9,
    chessboard = 10,
    castle = 11,
    ring = 12,
    cubes = 13,
    ZarnothArena = 14,
    ZodozAdedud = 15,
};
inline constexpr int placerStateTypeCount = 16;

enum class GameModeType : std::int32_t {
    Campaign = 0,
    Multiplayer = 1,
    Sandbox = 2,
};

// Display language; also the option index of the language dropdown.
enum class LanguageType : std::int32_t {
    english = 0,
    italian = 1,
    spanish = 2,
    chinese = 3,
    japanese = 4,
    russian = 5,
};
inline constexpr int languageTypeCount = 6;

}  // namespace zarnoth
