#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/AnimalHead.h"
#include "battle/AnimalPart.h"
#include "battle/UnitShape.h"
#include "catalogue/PowerData.h"
#include "core/EventManager.h"
#include "core/GameTypes.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace zarnoth {

enum class LifeStateType { animated = 0, ragdolled = 1, blendToAnim = 2 };

// What a unit shows of itself: the floating texts it announces and its outline in its
// side's colour. Its view (AnimalBodyView) implements it and hands itself to the body; a
// unit without one shows nothing and fights the same.
class UnitLook {
  public:
    virtual void ShowText(std::string text, engine::Color color, float seconds, int font) = 0;
    virtual void SideChanged() = 0;
    // A blow landed: the unit flashes, the brighter the harder (`strength`: damage per kg).
    virtual void HitTaken(float strength) = 0;

  protected:
    ~UnitLook() = default;
};

// A battle unit: the body of one species with the head of another attached. It
// knows its side and name, takes hits, dies, and is flung away as a ragdoll.
class AnimalBody : public AnimalPart {
  public:
    // --- authored on the species' template ---
    float scale = 1;
    engine::AnimationClipPtr anim_idle, anim_walk, anim_attack, anim_jink;
    std::shared_ptr<engine::Material> mainBodyMaterial;
    MaterialType animalType = MaterialType::none;
    int mass = 70;
    int moveSpeed = 50;
    int rotateSpeed = 50;
    // The pace of the body's species: its walk cycle and side-step, and the wind-up its own
    // attack clip is timed to (the attack itself follows the head).
    SpeciesMoves moves;
    engine::Ref<engine::Transform> headPosition;
    bool AlreadyEnable = true;

    // --- run-time state ---
    engine::Ref<AnimalHead> selected_head;
    int currentpartlife = 100;
    LifeStateType LifeState = LifeStateType::animated;
    factionType faction = factionType::none;
    std::string AnimalName;
    // Follows languageUpdated: the name is read again in the new language.
    Event<>::Subscription callbackAction;
    std::vector<engine::Ref<engine::Collider>> currentColliders;
    engine::Ref<engine::Rigidbody> ragdollRB;
    // Cache of the catalogue head of this body's own species.
    engine::Ref<AnimalHead> animalHead;
    // Used by movement and attack: the enemy in contact, the random spread of the
    // re-targeting times and the height the unit runs at.
    engine::Ref<AnimalBody> enemyInContact;
    int randoma = 0;
    int randomb = 0;
    float posy = 0;
    // The unit's behaviour, once AnimalBodyBehaviour::Of has found it.
    engine::Ref<engine::Behaviour> behaviourComponent;

    // --- properties ---
    bool isAlive() const { return currentpartlife > 0; }
    int life() const { return currentpartlife; }
    int lifePerc() const;
    bool readyToFight() const;

    // --- life and death ---
    int injure(AnimalBody& attacker);
    void GetKilled(AnimalBody& attacker);
    // Loses life to the sudden death, with nobody credited; falls as a killed unit does.
    void Wither(int amount);
    void DoFlyAfterGetKilled(engine::Vector3 _pos, float force);
    // The game's name for it: with `flag` the unit stops animating and becomes a ragdoll.
    void EnableAnimationAndPlayIdle(bool flag) override;
    // True once the unit no longer runs on its animation (a ragdoll, or blending back).
    bool GetLifeState() const { return LifeState != LifeStateType::animated; }

    // --- sides ---
    // Whether this unit (on a side, with a head, animated and alive) can fight `other`, who
    // is not on its side.
    bool IsReadyFight(const AnimalBody& other) const;
    // Whether `other` is on a side and not on ours: an enemy.
    bool IsJoinfaction(const AnimalBody& other) const;
    void Setfaction(factionType type);
    engine::Color GetColorByFactionType() const;
    engine::Color GetSubColorByFactionType() const;

    // --- head ---
    bool IsSelectHead() const { return static_cast<bool>(selected_head); }
    AnimalHead* GetSelectHead() const { return selected_head.get(); }
    void Meger(AnimalHead& head);
    // The catalogue head of this body's own species.
    AnimalHead* GetAnimalHead();
    powerData GetpowerData(const AnimalHead* head);
    MaterialType GetAnimalType() const { return animalType; }
    engine::Color GetColorByMaterialTypeWithGetAnimalType() const;
    static engine::Color GetColorByMaterialType(MaterialType type);

    // --- names ---
    const std::string& GetAnimalName();
    // Forgets the name and takes it anew (in the new language).
    void RenewAnimalName();

    // --- floating texts: announced to the unit's look, which shows them ---
    void AddDanmageTextList(std::string _text, engine::Color _color, int _duration, int _font);
    void AddKillText(std::string text, int font);
    // A blow of `strength` (damage per kg) landed on the unit: shown by its look.
    void ShowHit(float strength) {
        if (look_) look_->HitTaken(strength);
    }
    // The view that shows the unit (null: none), set by the view itself.
    void SetLook(UnitLook* look) { look_ = look; }

    // --- running body ---
    void EnableRigidbody();
    void DestoryRigidbody();
    // Whether the unit runs on its own body (false for a display copy).
    bool GetRigidbodyState() const { return AlreadyEnable; }
    // A display copy: no running body.
    void Init();
    void SetCollider();
    int GetUnitMass() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Keeps the living apart before each physics step (UnitCrowd).
    void FixedUpdate() override;
    void CopyAuthored(const engine::Component& source) override;

    // Seconds after its death at which a corpse is laid to rest at the latest, and the
    // name of the physics layer of corpses at rest.
    static constexpr float kLayToRestLatest = 2.5f;
    static constexpr const char* kCorpseLayerName = "Corpse";
    // The layer of corpses at rest (named on first use); it collides with nothing.
    static int CorpseLayer();

    // What the probes and bites of other units meet of this one: its parts at rest
    // placed where it stands while it runs on its own body, else its colliders.
    void ShapesForQueries(std::vector<PartShape>& out) const;
    // The parts as they stand at rest, in the unit's frame.
    const std::vector<PartShape>& RestParts() const { return restParts_; }
    // The box round them while the unit runs on its own body (so queries meet its parts
    // at rest); null otherwise.
    const PartShape* QueryBox() const;
    // Where the head's attack point stands when a blow lands (as the attack clips pose
    // it then, whatever is shown), placed where the unit stands; false without a head.
    bool BitePoint(engine::Vector3& out) const;
    // How far the front of the unit's running shape stands ahead of its root (0 before
    // the shape is fitted).
    float FrontReach() const { return frontReach_; }
    // Where its rear stands along its forward axis (negative behind the root).
    float BackReach() const { return backReach_; }
    // How high the top of the unit's running shape stands over its root.
    float TopReach() const { return topReach_; }
    // The one shape the unit runs and collides with while alive; null otherwise.
    engine::BoxCollider* UnitShape() const { return unitShape_.get(); }
    // That shape in the unit's frame (a box, in world units).
    const PartShape& RunningBox() const { return runningBox_; }

  private:
    struct RestPose {
        engine::Ref<engine::Transform> part;
        engine::Vector3 localPosition;
        engine::Quaternion localRotation;
    };
    // The running body collides as one box round the parts; the parts leave the world.
    void FitUnitShape();
    std::vector<PartShape> restParts_;
    // Which of them stand straight under the unit (the trunk of the body).
    std::vector<bool> trunkPart_;
    // The box round all of them (what queries test first).
    PartShape restBox_;
    PartShape runningBox_;
    float frontReach_ = 0;
    float backReach_ = 0;
    float topReach_ = 0;
    std::vector<RestPose> restPoses_;
    struct PoseUndo {
        engine::Transform* part;
        engine::Vector3 localPosition;
        engine::Quaternion localRotation;
    };
    // Puts the tree under `root` in the pose of `clip` at `time`, noting what it moved.
    static void PoseAt(const engine::AnimationClip& clip, float time, engine::Transform& root,
                       std::vector<PoseUndo>& undo);
    engine::Vector3 bitePoint_;
    bool hasBitePoint_ = false;
    engine::Ref<engine::BoxCollider> unitShape_;
    // The bones of a corpse laid to rest, where they lie.
    std::vector<PartShape> restingShapes_;
    bool laidToRest_ = false;

    // Once the corpse has come to rest its bones stop being simulated.
    engine::Routine LayToRest();
    bool registered_ = false;
    UnitLook* look_ = nullptr;
};

}  // namespace zarnoth
