#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zarnoth {

class AnimalBody;
class AnimalBox;

// The box of a game session's menu scene.
struct AnimalBoxSlot {
    engine::Ref<AnimalBox> instance;
};

// The crate of the menu scene in which a newly obtained animal is shown: the crate opens
// (its model's clip and sound), the animal stands inside on `output_animal_pos`, and the
// menu camera looks on from `cameraPos`. The crate model is the box's first child.
class AnimalBox : public engine::Behaviour {
  public:
    // The box of the session the running engine belongs to.
    static AnimalBoxSlot& box();

    // Where the shown animal stands.
    engine::Ref<engine::Transform> output_animal_pos;
    // The menu camera's view of the box.
    engine::Ref<engine::Transform> cameraPos;

    // Puts `unit` in the box (the one shown before goes): a battle unit becomes a display
    // copy without a running body.
    static void Init(engine::GameObject* unit);
    // The show: the crate opens, the animal comes to life, and the routine ends when the
    // clip has played or the player holds the skip input, with the crate left open.
    engine::Routine Born(AnimalBody& u);
    // Hides the crate and the animal in it.
    static void Hide();
    // Removes the animal shown.
    static void HideBorn();

    // The crate model, or null.
    engine::GameObject* boxModel() const;

    void Awake() override;
};

// Builds the box at `anchor` (its front along the anchor's forward axis): the crate,
// with its lid and sides hinged and an opening clip and sound, hidden until a show; the
// animal's stand inside it; and the camera's view, a few units in front.
AnimalBox* BuildAnimalBox(engine::Transform* anchor);

}  // namespace zarnoth
