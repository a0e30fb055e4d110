#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animation;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace zarnoth {

class AnimalBody;
class MixMachine;

// The fusion machine of the running menu scene and its two input slots, for a game session.
struct MixSlots {
    // The machine of the menu scene.
    engine::Ref<MixMachine> instance;
    // Catalogue body templates of the species in the first and the second input slot.
    engine::Ref<AnimalBody> animalBody1;
    // The game's name for the second slot's (not a body of its own).
    engine::Ref<AnimalBody> animalBody;
};

// The fusion machine of the menu scene: two input pads, each holding one pure species the
// player picked from the fusion list, and the output pod in which the fused animal is
// shown. The slots belong to the game session (MixSlots), so the experiments menu reads them
// wherever it runs.
// The machine's object carries the "mixMachine_output" clip and the machine's sound.
class MixMachine : public engine::Behaviour {
  public:
    // The machine and slots of the session the running engine belongs to.
    static MixSlots& slots();

    // Where the first input, the second input and the result stand.
    engine::Ref<engine::Transform> placeAnimal_1, placeAnimal_2, placeAnimal_final;
    // The menu camera's views of the two slots and of the output.
    engine::Ref<engine::Transform> camPos1, camPos2, camPosFinal;
    // The machine's smoke; it is still when the machine starts.
    engine::Ref<engine::ParticleSystem> smokeEffect;

    // Loads the species of `bodyTemplate` into a slot: the one there before goes and a
    // pure animal of that species stands on the slot's pad, out of play.
    static void MixFirstAnimalBody(AnimalBody* bodyTemplate);
    static void MixSecondAnimalBody(AnimalBody* bodyTemplate);
    // Empties a slot and removes the animal standing on its pad.
    static void DestroyFirstAnimalBody();
    static void DestroySecondAnimalBody();
    static void DestryAllAnimalBodyToMix();
    // How many slots (0 to 2) hold the species of `bodyTemplate`.
    static int CountInSlots(const AnimalBody* bodyTemplate);
    static bool IsInSlots(const AnimalBody* bodyTemplate);
    static AnimalBody* GetAnimalBody1();
    static AnimalBody* GetAnimalBody();

    // Puts the fused `unit` in the output pod (the one shown before goes) as a display
    // copy without a running body.
    static void InitNewAnimalObject(engine::GameObject* unit);
    // Removes the animal shown in the output pod.
    static void DestroyPreAnimalObject();
    // Closes the machine (the clip's start pose) and empties the output pod.
    static void PlayMixMachine_OutPutAnim();

    // The output show: the inputs are drawn in, the pod opens on `u`, and the routine ends
    // when the clip has played or the player holds the skip input, with the pod left open
    // and both input slots empty.
    engine::Routine DoMixAnimal(AnimalBody& u);
    void startSmoke();
    void stopSmoke();

    // The player of the machine's clip, or null.
    engine::Animation* machineAnimation() const;

    void Awake() override;
    void Start() override;
};

// The name of the machine's output clip.
inline constexpr const char* kMixMachineOutputClip = "mixMachine_output";

// Builds the machine at `anchor`, its front along the anchor's forward axis: the two input
// pads (the first on the anchor's +x side) with their beams, the output pod under a hood
// that lifts off, the output clip, sound and smoke, and the camera's three views.
MixMachine* BuildMixMachine(engine::Transform* anchor);

}  // namespace zarnoth
