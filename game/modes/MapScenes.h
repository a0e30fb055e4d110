#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameTypes.h"
#include "engine/core/Engine.h"
#include "modes/MapDescription.h"

namespace engine {
class Texture;
}

namespace zarnoth {

// Object names other code looks up in the scenes built here.
namespace sceneNames {
// Map scenes: the battlefield object with the two army spawn points under it,
// and the point the battle camera starts from.
inline constexpr const char* battlefield = "Battlefield";
inline constexpr const char* armyPos1 = "armyPos1";
inline constexpr const char* armyPos2 = "armyPos2";
inline constexpr const char* cameraStart = "CameraStart";
// Both: the ground, and the parent of the built scenery.
inline constexpr const char* ground = "Ground";
inline constexpr const char* environment = "Environment";
// Menu scene: the garage frame the owned animals wander in, and the empty
// points where the fusion machine and the animal box are put.
inline constexpr const char* garage = "Garage";
inline constexpr const char* fusionMachineAnchor = "FusionMachineAnchor";
inline constexpr const char* animalBoxAnchor = "AnimalBoxAnchor";
}  // namespace sceneNames

// The menu's ground is on this layer; the menu camera drags units against it only.
inline constexpr const char* kAirportLayerName = "airport";
// The layer index "airport" takes unless another index already carries that name.
inline constexpr int kAirportLayerIndex = 8;
// Names the layer when nobody did yet and returns its index.
int AirportLayer();

// The map scene names, indexed by `PlacerStateType`: the game context's `maps`.
const std::vector<std::string>& MapSceneNames();
// The map's file in content/maps, e.g. "desert.json".
std::string MapFileName(PlacerStateType map);
inline constexpr const char* kMenuMapFile = "menu.json";

// The map descriptions built into the game, read once. Throw
// MapDescriptionError when the built-in file is broken.
const MapDescription& BuiltInMap(PlacerStateType map);
const MapDescription& BuiltInMenu();
// Throws MapDescriptionError when the menu lacks one of the anchors the menu
// scene needs.
void CheckMenuDescription(const MapDescription& menu);

struct MapSceneObjects {
    engine::GameObject* environment = nullptr;
    engine::GameObject* ground = nullptr;  // null for a map without ground
    engine::GameObject* battlefield = nullptr;
    engine::Transform* armyPos1 = nullptr;
    engine::Transform* armyPos2 = nullptr;
    engine::Transform* cameraStart = nullptr;
};

// Builds a map into the active scene: look (sky, fog, ambient light, sun),
// ground, water, props, effects, battlefield object and camera start.
MapSceneObjects BuildMapScene(const MapDescription& map);

struct MenuEnvironment {
    engine::GameObject* environment = nullptr;
    engine::GameObject* ground = nullptr;  // on the "airport" layer
    engine::Transform* garage = nullptr;
    engine::Transform* fusionMachineAnchor = nullptr;
    engine::Transform* animalBoxAnchor = nullptr;
    engine::Transform* cameraStart = nullptr;
};

// The garage of the menu scene, for the menu scene builder. A broken menu file is
// logged and a plain garage floor with the anchors is built instead.
MenuEnvironment BuildMenuEnvironment();

// Called after a map scene's environment is built, to add what other
// subsystems put into every map scene (game context copy, event bus,
// battlefield components on `battlefield`).
using MapSceneHook = std::function<void(const MapSceneObjects&)>;

// Registers one scene per map under the names of MapSceneNames(). A broken
// built-in map is logged (file and place in it) and its scene builds a plain
// field with the two spawn points; the result is false then.
bool RegisterMapScenes(engine::Engine& engine, MapSceneHook onBuilt = {});

// The menu garage, for ShowMapForScreenshot.
inline constexpr int kMenuPreviewIndex = placerStateTypeCount;
// Loads a scene of map `index` (a `PlacerStateType` value, or kMenuPreviewIndex
// for the garage) with a camera at its camera start, at the end of this frame.
// False (and an error in the log) for an index out of range.
bool ShowMapForScreenshot(int index);

// What the map scenes keep for the run. One per game session: the grading tables are
// textures the run's renderer uploads, so each run reads its own.
struct MapSceneState {
    // Each map's grading table by name, read on the first scene that grades with it; null
    // for a missing or broken file.
    std::map<std::string, std::shared_ptr<engine::Texture>> gradingTables;
    // The map ShowMapForScreenshot shows next.
    int previewIndex = 0;
};

}  // namespace zarnoth
