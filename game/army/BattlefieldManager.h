#pragma once

#include <array>
#include <functional>

#include "core/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zarnoth {

// What adds a battle placer to the battlefield object.
using PlacerMaker = std::function<void(engine::GameObject& battlefield)>;

// The placers a game session's battlefields get, indexed by GameModeType. The campaign and
// the sandbox start with a BattlePlacer until their modes put in their own placers
// (RegisterGameModePlacers); a multiplayer match gets none.
struct BattlefieldPlacers {
    static std::array<PlacerMaker, 3> Defaults();

    std::array<PlacerMaker, 3> placerMakers = Defaults();
};

// The battlefield object of a map scene: the two spawn points of the armies, and the
// battle placer it adds to itself for the game mode of the match.
class BattlefieldManager : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> armyPos1;
    engine::Ref<engine::Transform> armyPos2;

    // The placers of the session the running engine belongs to.
    static BattlefieldPlacers& placers();

    void Awake() override;
};

// Makes `battlefield` the battlefield object of the scene being built, with its two spawn
// points. Its placer starts with the next frame.
BattlefieldManager& SetUpBattlefield(engine::GameObject& battlefield, engine::Transform* armyPos1,
                                     engine::Transform* armyPos2);

}  // namespace zarnoth
