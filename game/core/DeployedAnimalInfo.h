#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace zarnoth {

class AnimalBody;

// One ally unit standing in the current scene, placed from the owned collection; the
// battle's `BattleRun::deployedAnimals` lists them in placement order.
struct DeployedAnimalInfo {
    engine::Ref<AnimalBody> _deployedAnimal;
    std::int32_t _headID = -1;
    std::int32_t _bodyID = -1;
    // Local position in the frame the unit was placed in.
    engine::Vector3 _resetPosition;

    DeployedAnimalInfo(engine::Ref<AnimalBody> unit, std::int32_t bodyID, std::int32_t headID,
                       engine::Vector3 resetPosition)
        : _deployedAnimal(std::move(unit)),
          _headID(headID),
          _bodyID(bodyID),
          _resetPosition(resetPosition) {}
};

}  // namespace zarnoth
