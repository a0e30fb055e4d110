#pragma once

namespace zarnoth {

// The speed a battle of the run is watched at. One per game session.
struct BattleSpeedState {
    float factor = 1;
};

// The speed a battle is watched at: ×1, ×2 or ×4, cycled by the fast-forward key. A
// slow-motion close-up runs at its own rate and comes back to the chosen speed; pausing
// and the result panel go back to ×1. The battle panel shows it ("battlePanel/speed").
class BattleSpeed {
  public:
    // The time scale of the battle outside pause and slow motion.
    static float factor() { return state().factor; }
    // ×1 → ×2 → ×4 → ×1.
    static void Cycle();
    // Back to ×1.
    static void Reset();

    // The speed of the session the running engine belongs to.
    static BattleSpeedState& state();

  private:
    // Sets the time scale, unless the game is paused or in slow motion, and the label.
    static void Apply();
};

}  // namespace zarnoth
