#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/gui/GUI.h"

namespace zarnoth {

class AnimalBody;
class AnimalDeternalBuff;
class Player;
class Usable;

// The player's hand of a game session.
struct PlayerSeat {
    // The most recently created one.
    engine::Ref<Player> instance;
};

// The player's hand in a scene, the base of the battle and menu cameras: what the
// pointer is on (a battle unit, an interactive object), the unit the player has
// selected with its outline, and the selected unit's name and life over it.
class Player : public engine::Behaviour {
  public:
    engine::Ref<AnimalBody> _animalSelected;
    // The unit under the pointer in this frame.
    engine::Ref<AnimalBody> currentPlayerAnimalBody;
    // The interactive object under the pointer.
    engine::Ref<Usable> hoveredUsable;
    // The last pointer hit: whether there was one and where.
    bool hasPointerHit = false;
    engine::Vector3 pointerHitPoint;

    // The hand of the session the running engine belongs to.
    static PlayerSeat& seat();
    // The current instance's selected unit, or null.
    static AnimalBody* animalSelected();

    // Selects `unit` (null: none) and moves the outline to it. False when it already is.
    bool UpdateSelectedAnimalBody(AnimalBody* unit);
    AnimalBody* GetCurrentPlayerAnimalBody() const;

    void Awake() override;
    void Update() override;
    void OnGUI() override;

  protected:
    // The selected unit's label would stand at `screenPoint` (pixels, origin bottom-left)
    // behind something that hides it; nothing does in the base.
    virtual bool LabelHidden(engine::Vector2 /*screenPoint*/) const { return false; }
    // Where the selected unit's name, life bar and invincibility go as one block (screen
    // pixels, origin top-left); where they are in the base.
    virtual engine::Rect PlaceLabel(engine::Rect block) const { return block; }

  private:
    void PickUnderPointer();
    void SetHovered(Usable* candidate);
    static void DrawInvincibility(const AnimalDeternalBuff& buff, const engine::Rect& rect);

    engine::GUIStyle labelStyle_;
};

}  // namespace zarnoth
