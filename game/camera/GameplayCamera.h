#pragma once

#include <limits>
#include <string>

#include "camera/EnemyArrow.h"
#include "camera/UnitOrders.h"
#include "core/GameTypes.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/gui/GUI.h"
#include "input/Player.h"

namespace engine {
class Camera;
}

namespace zarnoth {

class AnimalBody;
class BattleState;

// Who drives the battle cameras of a game session.
struct CameraDriver {
    // Nobody at the controls (the battle simulator): the followed unit fights under its
    // own AI, and once it is knocked over and its shot has played the camera follows
    // the next living ally. Off for a player.
    bool autopilot = false;
};

// The camera of a battle map. It follows the selected ally from behind and lets the
// player drive it, attack and dodge with it, switch to another ally and mark an
// enemy as the target; with no ally left it flies freely. When the followed unit is
// knocked into a ragdoll it cuts to a short slow-motion shot of it, then returns.
// It draws the units' names, life bars and enemy markers.
//
// Movement runs in the physics step. The keys that act once per press are gathered
// every frame and used by the next physics step, so a press in a frame without a
// physics step is not lost and one with two steps does not act twice.
class GameplayCamera : public Player {
  public:
    // --- authored on the camera template ---
    float speedKey = 50;
    float speedMouse = 50;

    // --- run-time state ---
    float yaw = 0;
    float pitch = 0;
    float targetFieldOfView = 55;
    engine::Vector3 shotPosition;
    float shotEndTime = -50;
    int shotRoll = 0;
    bool restorePending = false;
    engine::Vector3 savedPosition;
    engine::Quaternion savedRotation;
    // The marked enemy target.
    engine::Ref<AnimalBody> currentAnimalBody;
    float nextAutoSelectTime = 0;
    float followPitchOffset = 0;
    bool scrollLatch = false;

    // Who drives the cameras of the session the running engine belongs to.
    static CameraDriver& driver();

    // Starts the slow-motion shot of a unit knocked over.
    void LookSmashed(AnimalBody& u);
    // Marks `u` as the target; marking the marked one (or an ally, or a dead unit)
    // clears the mark. True when a unit is marked afterwards.
    bool SetCurrentAnimalBody(AnimalBody* u);
    // Follows the next living ally (the phone controls' change-unit button).
    void ChangeRole();
    // The selected unit attacks (the phone controls' attack button).
    void Attack();
    // Every unit an attack hits: a victim of the player's unit becomes the target.
    void OnUnitHit(AnimalBody& victim, AnimalBody& attacker);
    // The living unit of `faction` after (before) `unit` in the unit list, wrapping
    // round; the first (last) one when `unit` is not listed; null when none lives.
    static AnimalBody* NextUnit(factionType faction, const AnimalBody* unit);
    static AnimalBody* PreviousUnit(factionType faction, const AnimalBody* unit);
    // Takes over `unit`: the previous one goes back to its AI. Null does nothing.
    void SelectUnit(AnimalBody* unit);
    void SelectFirstAlly();

    // What tells the camera when the battle is over: the one the placer that made the
    // camera handed down (BattleState::current()) when the camera started; a camera
    // without one logs an error when it starts.
    const BattleState* battleState() const { return battleState_; }
    // Where the orders to the driven unit go; null: the unit's own behaviour.
    void SetUnitOrders(UnitOrders* orders) { orders_ = orders ? orders : &ownOrders_; }

    // The pointer is held in the window for mouse look (hidden, only its movement read)
    // while the player has a unit to drive; it is free in free flight, on pause and in the
    // panels that pause (the settings, the reward break), while loading, once the battle is
    // over, while Left Alt is held and while the phone controls are shown.
    bool CapturesPointer() const;

    // Where a hint goes on a screen of that size: its plate and its text size.
    struct HintPlace {
        engine::Rect plate;
        int fontSize = 0;
    };
    static HintPlace PlaceHint(const std::string& text, float width, float height);
    // Where a unit's label or bar goes during the close-up of a unit knocked over: where it
    // is when it stays clear of the close-up's subject (`shot`, on screen), else lifted just
    // over it, or put just under it when there is no room over it.
    static engine::Rect ClearOfShot(engine::Rect label, engine::Rect shot);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void CopyAuthored(const engine::Component& source) override;

  protected:
    // In a close-up the followed unit's own name and bars keep off it too.
    engine::Rect PlaceLabel(engine::Rect block) const override;

  private:
    // One press of each key since the last physics step.
    struct Presses {
        bool target = false, changeRole = false, key1 = false, key2 = false;
        bool dodgeLeft = false, dodgeRight = false, attack = false;
        float wheel = 0;
    };

    void ApplyPointerCapture() const;
    void DriveSelectedUnit();
    void CinematicStep();
    void FollowStep(float dt);
    void FreeFlightStep(float dt);
    void DrawUnitLabels(engine::Camera& camera);
    // The close-up's subject on screen: the rectangle round its parts; false outside a
    // close-up or when it is out of sight.
    bool ShotRect(engine::Camera& camera, engine::Rect& out) const;
    void DrawHint(const std::string& text);
    void DrawEnemyArrow(engine::Camera& camera);
    engine::Camera* lens() const;
    bool GameEnded() const;

    Presses presses_;
    const BattleState* battleState_ = nullptr;
    BehaviourOrders ownOrders_;
    UnitOrders* orders_ = &ownOrders_;
    // The view the cinematic shot looks along when no unit is left to look at.
    engine::Quaternion shotLook_;
    // The battle is over; the camera holds its shot.
    bool resultSeen_ = false;
    bool holdingEnd_ = false;
    // Game time of the player's last steer, bite or side-step with the followed unit.
    float steeredAt_ = -std::numeric_limits<float>::infinity();
    // The player has the followed unit in hand (its AI is off).
    bool driving_ = false;
    engine::GUIStyle nameStyle_;
    EdgeArrowLook arrowLook_;
};

}  // namespace zarnoth
