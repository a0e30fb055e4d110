#pragma once

#include <vector>

#include "army/BattleState.h"
#include "camera/UnitOrders.h"

namespace zarnoth::camera_test {

// A battle placer as the camera sees it: over when the test says so.
struct FakeBattleState : BattleState {
    bool ended = false;
    bool GameEnded() const override { return ended; }
};

// The camera's orders to the driven unit, written down instead of carried out.
struct RecordedOrders : UnitOrders {
    struct Move {
        AnimalBody* unit;
        float factor;
        engine::Quaternion heading;
    };
    struct AiSwitch {
        AnimalBody* unit;
        bool on;
    };
    std::vector<AnimalBody*> stops, attacks, jinksLeft, jinksRight;
    std::vector<Move> moves;
    std::vector<AiSwitch> aiSwitches;

    void StopMoving(AnimalBody& unit) override { stops.push_back(&unit); }
    void MoveStep(AnimalBody& unit, float factor, engine::Quaternion heading) override {
        moves.push_back({&unit, factor, heading});
    }
    void Attack(AnimalBody& unit) override { attacks.push_back(&unit); }
    void JinkLeft(AnimalBody& unit) override { jinksLeft.push_back(&unit); }
    void JinkRight(AnimalBody& unit) override { jinksRight.push_back(&unit); }
    void SetAIEnabled(AnimalBody& unit, bool on) override { aiSwitches.push_back({&unit, on}); }
};

}  // namespace zarnoth::camera_test
