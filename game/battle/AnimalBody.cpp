/*
 * Takes a unit from animated life to a resting corpse. While it is animated, one box on the unit
 * collides for it, fitted by FitUnitShape from the part shapes that SetCollider measured. A death
 * goes through DoFlyAfterGetKilled, which turns the parts into a jointed ragdoll and pushes it,
 * and LayToRest later freezes the bones. The measured shapes also feed ShapesForQueries and
 * BitePoint, so SetCollider must run again when parts change, as Meger does. Steps that change
 * what queries find also invalidate UnitGrid.
 */
#include "battle/AnimalBody.h"

#include <algorithm>
#include <cmath>

#include "battle/AnimalDeternalBuff.h"
#include "battle/AnimationManager.h"
#include "battle/SpeciesUnits.h"
#include "battle/UnitCrowd.h"
#include "battle/UnitServices.h"
#include "catalogue/FusedName.h"
#include "catalogue/FusionRules.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "localisation/Language.h"

namespace zarnoth {

// --- creation and destruction ---

void AnimalBody::Awake() {
    AnimalPart::Awake();
    // The rigidbody has to exist before SetCollider, because FitUnitShape does nothing without
    // one. The fit inside EnableRigidbody comes before this Awake has measured the parts; the one
    // at the end of SetCollider gives the box its real size.
    if (AlreadyEnable) EnableRigidbody();
    SetCollider();
    currentpartlife = SpeciesUnits::GetPartLife(this, selected_head.get());
    if (AnimationManager* driver = animationManager.get()) {
        driver->AddAnimationClip(anim_walk);
        if (anim_walk) {
            if (engine::AnimationState* walk = driver->anim()->GetState(anim_walk->name()))
                walk->SetSpeed(UnitServices::Get().IsOnMenu() ? 1.0f : 1.3f);
        }
        driver->AddAnimationClip(anim_idle);
        driver->AddAnimationClip(anim_attack);
        driver->AddAnimationClip(anim_jink);
    }
    UnitServices::Get().RegisterAlive(*this);
    // Lets OnDestroy take off the list only a body that was put on it.
    registered_ = true;
    UnitGrid::Invalidate();
    randoma = engine::Random::Range(3, 10);
    randomb = engine::Random::Range(randoma, 10 * randoma);
    posy = transform()->position().y;
    // The name is cached, so a change of language has to rebuild it. The callback holds this
    // object, which is why OnDestroy drops the subscription.
    callbackAction =
        EventManager::Listen(&EventManager::languageUpdated, [this] { RenewAnimalName(); });
}

void AnimalBody::Start() {
    if (AnimationManager* driver = animationManager.get()) driver->PlayAnimation(anim_idle);
}

void AnimalBody::OnDestroy() {
    if (registered_) UnitServices::Get().UnregisterAlive(*this);
    registered_ = false;
    UnitGrid::Invalidate();
    callbackAction.Reset();
}

// Copies settings, not the state of a fight: life, faction and the measured shapes are left out
// here. AlreadyEnable is copied and decides whether the copy's Awake gives it a rigidbody.
void AnimalBody::CopyAuthored(const engine::Component& source) {
    AnimalPart::CopyAuthored(source);
    const auto& from = static_cast<const AnimalBody&>(source);
    scale = from.scale;
    anim_idle = from.anim_idle;
    anim_walk = from.anim_walk;
    anim_attack = from.anim_attack;
    anim_jink = from.anim_jink;
    mainBodyMaterial = from.mainBodyMaterial;
    animalType = from.animalType;
    mass = from.mass;
    moveSpeed = from.moveSpeed;
    rotateSpeed = from.rotateSpeed;
    moves = from.moves;
    AlreadyEnable = from.AlreadyEnable;
}

// --- properties ---

int AnimalBody::lifePerc() const {
    // Full life depends on the head as well as the body. The percentage is cut, not rounded: 199
    // of 200 gives 99, and 1 of 200 gives 0 although the unit still lives.
    const int full = SpeciesUnits::GetPartLife(this, selected_head.get());
    if (full <= 0) return 0;
    return static_cast<int>(static_cast<float>(currentpartlife) / static_cast<float>(full) *
                            100.0f);
}

bool AnimalBody::readyToFight() const {
    return faction != factionType::none && selected_head && LifeState == LifeStateType::animated &&
           isAlive();
}

bool AnimalBody::IsReadyFight(const AnimalBody& other) const {
    // Life and state are tested for this unit alone. Of the other only the side counts, and a side
    // of none passes as different.
    return faction != factionType::none && faction != other.faction && selected_head &&
           LifeState == LifeStateType::animated && isAlive();
}

bool AnimalBody::IsJoinfaction(const AnimalBody& other) const {
    // Here it is the other unit that must have a side; this one's may be none.
    return other.faction != factionType::none && other.faction != faction;
}

// --- life and death ---

int AnimalBody::injure(AnimalBody& attacker) {
    // A unit with the buff or without life takes no damage, so one death is not handled twice. The
    // value returned is the damage rolled, not the life lost: with 10 life left, a blow of 25
    // leaves 0 and returns 25.
    if (GetComponent<AnimalDeternalBuff>() || currentpartlife <= 0) return 0;
    const int damage =
        attacker.GetpowerData(attacker.selected_head.get()).GetPowerRandom(animalType);
    currentpartlife = std::max(0, currentpartlife - damage);
    UnitServices& services = UnitServices::Get();
    if (services.IsPlayerUnit(*this))
        services.DamageFlash();
    else if (services.IsPlayerUnit(attacker))
        services.Rumble(0.15f);
    if (currentpartlife <= 0) GetKilled(attacker);
    // Comes last, when both the life and a possible death are settled.
    services.RefreshArmyLife();
    return damage;
}

void AnimalBody::GetKilled(AnimalBody& attacker) {
    currentpartlife = 0;
    if (AnimalHead* head = selected_head.get()) head->PlayDieAudio();
    // The vector runs from the attacker to this unit, so the corpse flies away from the blow.
    DoFlyAfterGetKilled(transform()->position() - attacker.transform()->position(), 12);
    AddKillText(Language::GetKillMessage(GetAnimalName(), attacker.GetAnimalName()), 17);
    if (attacker.faction == factionType::ally) UnitServices::Get().CountAllyKill();
}

// Loss of life without an attacker: a death here shows no kill text and counts no ally kill. The
// corpse is thrown backwards, with half the force GetKilled uses.
void AnimalBody::Wither(int amount) {
    if (currentpartlife <= 0 || amount <= 0) return;
    currentpartlife = std::max(0, currentpartlife - amount);
    if (currentpartlife <= 0) {
        if (AnimalHead* head = selected_head.get()) head->PlayDieAudio();
        DoFlyAfterGetKilled(-transform()->forward(), 6);
    }
    UnitServices::Get().RefreshArmyLife();
}

void AnimalBody::DoFlyAfterGetKilled(engine::Vector3 _pos, float force) {
    EventManager::Raise(&EventManager::lookSmashed);
    // Must come before the push, since the change to a ragdoll is what sets ragdollRB. A unit
    // without bones has none, and the function ends without a push.
    EnableAnimationAndPlayIdle(true);
    engine::Rigidbody* root = ragdollRB.get();
    if (!root) return;
    const engine::Vector3 d = engine::Vector3{_pos.x, 0, _pos.z}.normalized();
    // The throw is steeper than it is long: a force of 12 gives an impulse of 120 along the ground
    // and 222 upwards.
    root->AddForce((d * force + engine::Vector3::up() * force * 1.85f) * 10.0f,
                   engine::ForceMode::Impulse);
    // A roll of 0 counts as plus, so each axis gets the full torque one way or the other and none
    // is left still.
    auto sign = [] { return engine::Random::Range(-10, 11) >= 0 ? 1.0f : -1.0f; };
    const float s1 = sign(), s2 = sign(), s3 = sign();
    root->AddTorque(engine::Vector3{s1, s2, s3} * force, engine::ForceMode::Impulse);
}

namespace {
// The nearest collider above `part` in the hierarchy.
engine::Collider* ParentCollider(const engine::Transform& part) {
    // The walk starts above the part, so a bone cannot find its own collider. Transforms without a
    // collider are passed over.
    for (engine::Transform* t = part.parent(); t; t = t->parent())
        if (auto* collider = t->gameObject()->GetComponent<engine::Collider>()) return collider;
    return nullptr;
}
}  // namespace

// Makes the ragdoll, once: a further call only clears the contact. The steps build on each other:
// the rest pose is restored, the running box removed, the bones switched on, then given bodies,
// then joined.
void AnimalBody::EnableAnimationAndPlayIdle(bool flag) {
    if (!flag) return;
    enemyInContact.reset();
    if (LifeState == LifeStateType::ragdolled) return;
    EnableanimationManager(false);
    if (AnimalHead* head = selected_head.get()) head->EnableAnimationAndPlayIdle(true);
    LifeState = LifeStateType::ragdolled;
    UnitGrid::Invalidate();

    // The corpse starts from the pose physics knew, whatever the animation showed; the
    // parts that are no bones of the species hang on the bone above them.
    for (const RestPose& rest : restPoses_) {
        if (engine::Transform* t = rest.part.get()) {
            t->SetLocalPosition(rest.localPosition);
            t->SetLocalRotation(rest.localRotation);
        }
    }
    // Off the running body's box first, so that it is no bone's parent.
    if (engine::BoxCollider* shape = unitShape_.get()) engine::Destroy(shape);
    unitShape_.reset();
    std::vector<engine::Collider*> parts;
    for (const auto& ref : currentColliders) {
        engine::Collider* c = ref.get();
        if (!c) continue;
        // Only colliders marked with a RagdollBone are simulated. The rest are destroyed, so their
        // parts simply follow the transform they hang on.
        if (c->GetComponent<RagdollBone>()) {
            c->SetEnabled(true);
            parts.push_back(c);
        } else {
            engine::Destroy(c);
        }
    }
    // From here the list holds bones only; DestoryRigidbody switches on what is in it, and
    // LayToRest lays it down.
    currentColliders.assign(parts.begin(), parts.end());
    if (parts.empty()) {
        DestoryRigidbody();
        return;
    }
    // Every bone weighs its share of the species; a bone never weighs nothing.
    const float partMass = static_cast<float>(std::max(1, mass / static_cast<int>(parts.size())));
    // Bodies are added in a pass of their own because a joint needs the body of the bone above,
    // which may come later in the list. The share is a whole-number division: a mass of 100 over 8
    // bones gives 12 each, while 5 over 8 gives 0 and is raised to 1.
    for (engine::Collider* part : parts) {
        engine::GameObject* go = part->gameObject();
        if (!go->GetComponent<engine::Rigidbody>())
            go->AddComponent<engine::Rigidbody>()->SetMass(partMass);
    }
    for (engine::Collider* part : parts) {
        engine::GameObject* go = part->gameObject();
        auto* body = go->GetComponent<engine::Rigidbody>();
        body->SetIsKinematic(false);
        engine::Collider* above = ParentCollider(*go->transform());
        engine::Rigidbody* aboveBody =
            above ? above->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
        // A bone with no body above it is the root that takes the push and is watched by
        // LayToRest. If several qualify, the last one in the list is kept.
        if (!aboveBody) {
            ragdollRB = body;
        } else if (!go->GetComponent<engine::HingeJoint>()) {
            auto* joint = go->AddComponent<engine::HingeJoint>();
            engine::JointLimits limits = joint->limits();
            // The hinge bends to one side only, from 0 up to 50.
            limits.min = 0;
            limits.max = 50;
            joint->SetLimits(limits);
            joint->SetUseLimits(true);
            joint->SetConnectedBody(aboveBody);
        }
    }
    DestoryRigidbody();
    StartCoroutine(LayToRest());
}

// A corpse lies where it fell for the rest of the battle. Once it has come to rest (or
// at the latest kLayToRestLatest seconds after the death) its bones are laid down for
// good: they stop being simulated (static, where they lie, without their joints) and
// move to a layer that collides with nothing. Otherwise the living keep pushing the
// growing piles about and keep them awake, and every death costs physics for the rest
// of the battle. Queries still find the bones, so the living still walk round a corpse.
engine::Routine AnimalBody::LayToRest() {
    constexpr float kEarliest = 0.75f, kPoll = 0.25f, kRestSpeed = 0.3f, kRestSpin = 1.0f;
    co_await engine::WaitForSeconds{kEarliest};
    // Checks every 0.25 s, beginning 0.75 s after the death. Both speed and spin must be low,
    // because a corpse at the top of its flight can be slow while it still turns. Running out of
    // time counts as rest too.
    for (float waited = kEarliest; waited < kLayToRestLatest; waited += kPoll) {
        const engine::Rigidbody* root = ragdollRB.get();
        if (!root) co_return;
        if (root->velocity().magnitude() < kRestSpeed &&
            root->angularVelocity().magnitude() < kRestSpin)
            break;
        co_await engine::WaitForSeconds{kPoll};
    }
    const int layer = CorpseLayer();
    // Without a layer of their own the bones stay simulated, and queries go on measuring their
    // colliders.
    if (layer < 0) co_return;
    restingShapes_.clear();
    for (const auto& ref : currentColliders) {
        engine::Collider* part = ref.get();
        if (!part) continue;
        engine::GameObject* go = part->gameObject();
        // The joint acts on the body beside it, so it is removed before that body.
        if (auto* joint = go->GetComponent<engine::HingeJoint>()) engine::Destroy(joint);
        if (auto* body = go->GetComponent<engine::Rigidbody>()) engine::Destroy(body);
        go->SetLayer(layer);
        // Measured without a root, so in world space: the bones will not move again and
        // ShapesForQueries can hand these shapes out as they are. laidToRest_ is set only after
        // the loop, when the list is complete.
        PartShape shape;
        if (PartShape::Of(*part, nullptr, shape)) restingShapes_.push_back(shape);
    }
    ragdollRB.reset();
    laidToRest_ = true;
    UnitGrid::Invalidate();
}

int AnimalBody::CorpseLayer() {
    constexpr int kPreferred = 9;
    int layer = engine::LayerMask::NameToLayer(kCorpseLayerName);
    // Skipped when a layer already has the name. Otherwise 9 to 31 are tried first and then 1 to
    // 8: candidate 32 gives 1 + 31 % 31 = 1, and 39 gives 8. Layer 0 is not tried.
    for (int candidate = kPreferred; layer < 0 && candidate < kPreferred + 31; ++candidate) {
        const int index = 1 + (candidate - 1) % 31;
        if (engine::LayerMask::LayerToName(index).empty() &&
            engine::LayerMask::SetLayerName(index, kCorpseLayerName))
            layer = index;
    }
    if (layer < 0) {
        engine::Log::Error("No free physics layer for corpses; the dead stay in play");
        return -1;
    }
    // The loop includes the layer itself, so corpses do not push each other either. It runs for
    // each corpse, and repeating it changes nothing.
    for (int other = 0; other < 32; ++other) engine::Physics::IgnoreLayerCollision(layer, other);
    return layer;
}

// --- sides ---

void AnimalBody::Setfaction(factionType type) {
    faction = type;
    if (look_) look_->SideChanged();
}

engine::Color AnimalBody::GetColorByFactionType() const {
    switch (faction) {
        case factionType::enemy:
            return engine::Color::red();
        case factionType::ally:
            return engine::Color::green();
        default:
            return engine::Color::cyan();
    }
}

// The two side colours swapped. AddKillText uses it, so the death of an ally is shown in red and
// that of an enemy in green.
engine::Color AnimalBody::GetSubColorByFactionType() const {
    switch (faction) {
        case factionType::enemy:
            return engine::Color::green();
        case factionType::ally:
            return engine::Color::red();
        default:
            return engine::Color::cyan();
    }
}

// --- head ---

void AnimalBody::Meger(AnimalHead& head) {
    selected_head = &head;
    engine::Transform* anchor = headPosition ? headPosition.get() : transform();
    engine::Transform* t = head.transform();
    t->SetParent(anchor, false);
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    // The head is sized by the difference of the two scales: a body of 1.2 with a head of 1.5
    // gives 0.7, and equal scales give 1.
    t->SetLocalScale(engine::Vector3::one() * (scale + 1.0f - head.scale()));
    // Only a head of another species takes on the body's material; a head of its own species keeps
    // its look.
    if (mainBodyMaterial && head.animal != animal) head.SetM(mainBodyMaterial);
    // The head now hangs under the unit, so its colliders and its attack point have to be measured
    // with the rest.
    SetCollider();
    // Another head means another full life, and the unit starts at it: earlier damage does not
    // carry over.
    currentpartlife = SpeciesUnits::GetPartLife(this, &head);
    AnimalName.clear();
}

AnimalHead* AnimalBody::GetAnimalHead() {
    // Finds the catalogue head of the body's own species, which may differ from the head it wears.
    // A hit is kept for later calls, while a miss is searched for again.
    if (!animalHead) {
        for (const AnimalStruct& row : SpeciesUnits::rows().animals) {
            AnimalHead* head = row.head ? row.head->root()->GetComponent<AnimalHead>() : nullptr;
            if (head && head->animal == animal) {
                animalHead = head;
                break;
            }
        }
    }
    return animalHead.get();
}

powerData AnimalBody::GetpowerData(const AnimalHead* head) {
    // Combines the power of the given head with that of the body's own species. A missing head
    // counts as a default powerData, and the flag says whether both are of one species.
    const powerData own = head ? head->powerAgainst : powerData{};
    const AnimalHead* ownSpecies = GetAnimalHead();
    const powerData pd = ownSpecies ? ownSpecies->powerAgainst : powerData{};
    return own.GetpowerData(pd, head && head->animal == animal);
}

engine::Color AnimalBody::GetColorByMaterialType(MaterialType type) {
    return ::zarnoth::GetColorByMaterialType(type);
}

engine::Color AnimalBody::GetColorByMaterialTypeWithGetAnimalType() const {
    return GetColorByMaterialType(animalType);
}

// --- names ---

const std::string& AnimalBody::GetAnimalName() {
    // Built on demand and kept until Meger or RenewAnimalName clears it. With a head the name
    // comes from both species, without one from the body alone.
    if (AnimalName.empty()) {
        const auto body = static_cast<animalName>(animal);
        if (const AnimalHead* head = selected_head.get())
            AnimalName = GetNewName(body, static_cast<animalName>(head->animal));
        else
            AnimalName = Language::GetAnimalName(body);
    }
    return AnimalName;
}

void AnimalBody::RenewAnimalName() {
    AnimalName.clear();
    GetAnimalName();
}

// --- floating texts ---

void AnimalBody::AddDanmageTextList(std::string _text, engine::Color _color, int _duration,
                                    int _font) {
    if (look_) look_->ShowText(std::move(_text), _color, static_cast<float>(_duration), _font);
}

void AnimalBody::AddKillText(std::string text, int font) {
    AddDanmageTextList(std::move(text), GetSubColorByFactionType(), 4, font);
}

// --- the running body ---

void AnimalBody::FixedUpdate() {
    // A unit without the running box, such as a corpse or one after Init, does not start the crowd
    // step.
    if (unitShape_) UnitCrowd::SeparateOncePerStep();
}

void AnimalBody::EnableRigidbody() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) body = gameObject()->AddComponent<engine::Rigidbody>();
    body->SetMass(static_cast<float>(mass));
    // The frozen height takes the place of gravity, and with rotation frozen as well, physics can
    // only slide the unit over the ground.
    body->SetUseGravity(false);
    body->SetConstraints(engine::RigidbodyConstraints::FreezePositionY |
                         engine::RigidbodyConstraints::FreezeRotation);
    body->SetDrag(3);
    body->SetInCrowd(true);
    FitUnitShape();
}

void AnimalBody::DestoryRigidbody() {
    if (auto* body = GetComponent<engine::Rigidbody>()) engine::Destroy(body);
    if (engine::BoxCollider* shape = unitShape_.get()) engine::Destroy(shape);
    unitShape_.reset();
    // FitUnitShape had switched the parts' colliders off in favour of the box. With the box gone
    // they must be on again, or nothing of the unit could be hit or found.
    for (const auto& ref : currentColliders)
        if (engine::Collider* c = ref.get()) c->SetEnabled(true);
    UnitGrid::Invalidate();
}

void AnimalBody::Init() {
    // The flag is cleared too, since a later Awake, or that of a copy made from this unit, would
    // otherwise add the rigidbody again.
    AlreadyEnable = false;
    DestoryRigidbody();
}

namespace {
void SetAxis(engine::Vector3& v, int axis, float value) {
    (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
}
}  // namespace

// Sets the parts as the clip has them at `time` without playing it, and notes each part's earlier
// pose in `undo`. An empty path means the root, and a path that is not found is skipped. A curve
// index below 0 leaves that axis as it is.
void AnimalBody::PoseAt(const engine::AnimationClip& clip, float time, engine::Transform& root,
                        std::vector<PoseUndo>& undo) {
    for (const engine::AnimationClip::Track& track : clip.tracks()) {
        engine::Transform* t = track.path.empty() ? &root : root.Find(track.path);
        if (!t) continue;
        undo.push_back({t, t->localPosition(), t->localRotation()});
        engine::Vector3 p = t->localPosition();
        for (int k = 0; k < 3; ++k)
            if (track.position[k] >= 0) SetAxis(p, k, clip.curve(track.position[k]).Evaluate(time));
        t->SetLocalPosition(p);
        if (!track.hasEuler()) continue;
        engine::Vector3 e = t->localEulerAngles();
        for (int k = 0; k < 3; ++k)
            if (track.euler[k] >= 0) SetAxis(e, k, clip.curve(track.euler[k]).Evaluate(time));
        t->SetLocalEulerAngles(e);
    }
}

// Measures the unit as its transforms stand now, so it has to run while the parts are in their
// rest pose. Colliders are listed in either state, but shapes and poses are taken only from an
// animated unit.
void AnimalBody::SetCollider() {
    currentColliders.clear();
    restParts_.clear();
    trunkPart_.clear();
    restPoses_.clear();
    const engine::Transform* root = transform();
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) {
        // The running box is no part: listed here, it would be measured into its own size and then
        // switched off by FitUnitShape.
        if (c == unitShape_.get()) continue;
        currentColliders.emplace_back(c);
        if (LifeState != LifeStateType::animated) continue;
        PartShape shape;
        engine::Transform* t = c->transform();
        if (PartShape::Of(*c, root, shape)) {
            restParts_.push_back(shape);
            // Kept in step with restParts_, one entry for each shape, because FitUnitShape reads
            // both by the same index.
            trunkPart_.push_back(t->parent() == root);
        }
        // The unit's own transform is left out, or the reset at death would throw the corpse back
        // to where the unit was measured.
        if (t != root) restPoses_.push_back({t, t->localPosition(), t->localRotation()});
    }
    hasBitePoint_ = false;
    if (AnimalHead* head = selected_head.get()) {
        // Where the attack point stands when the blow lands, at the wind-up of each
        // attack clip (the body's played to meet the head's), taken from the clips once
        // rather than from what is shown.
        std::vector<PoseUndo> undo;
        if (anim_attack) PoseAt(*anim_attack, moves.windUp, *transform(), undo);
        if (head->anim_attack)
            PoseAt(*head->anim_attack, head->moves.windUp, *head->transform(), undo);
        const engine::Transform* point = head->GetRealTransform();
        // Stored relative to the unit's position and rotation; BitePoint turns it back for
        // wherever the unit stands later. Scale is not taken out, so it is not applied again
        // there.
        bitePoint_ =
            engine::Quaternion::Inverse(root->rotation()) * (point->position() - root->position());
        hasBitePoint_ = true;
        // Undone backwards, because both clips may have moved the same part: its first note holds
        // the rest pose and must be the last one applied.
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
            it->part->SetLocalPosition(it->localPosition);
            it->part->SetLocalRotation(it->localRotation);
        }
    }
    FitUnitShape();
}

void AnimalBody::FitUnitShape() {
    if (LifeState != LifeStateType::animated || !GetComponent<engine::Rigidbody>()) return;
    engine::BoxCollider* shape = unitShape_.get();
    if (!shape) {
        shape = gameObject()->AddComponent<engine::BoxCollider>();
        unitShape_ = shape;
    }
    restBox_ = BoxAround(restParts_);
    // The box runs round the trunk of the body (the parts straight under the unit) from
    // the ground up: neck, head, wings and tails reach over other units, as they did
    // when every part collided, and the probe in front still finds what stands there.
    std::vector<PartShape> trunk;
    for (size_t i = 0; i < restParts_.size() && i < trunkPart_.size(); ++i)
        if (trunkPart_[i]) trunk.push_back(restParts_[i]);
    // A unit with no part straight under it gets the box around all its parts.
    PartShape box = trunk.empty() ? restBox_ : BoxAround(trunk);
    // Never under the ground the unit stands on: a foot posed a little below it would
    // press the box into the ground, whose friction then holds the unit where it is.
    const float bottom = std::max(0.0f, restBox_.centre.y - restBox_.halfExtents.y);
    const float top = box.centre.y + box.halfExtents.y;
    // Only the height is stretched; width and length stay the trunk's. A trunk from 0.5 to 1.5
    // with a foot at -0.1 gets a bottom of 0, so the centre is 0.75 and the half height 0.75.
    box.centre.y = 0.5f * (bottom + top);
    box.halfExtents.y = 0.5f * (top - bottom);
    runningBox_ = box;
    frontReach_ = box.centre.z + box.halfExtents.z;
    backReach_ = box.centre.z - box.halfExtents.z;
    topReach_ = top;
    const engine::Vector3 scale = transform()->lossyScale();
    // The measured sizes already contain the scale, and the collider is scaled again by its
    // object: a length of 2 at scale 0.5 must be set as 4. A scale of almost 0 is not divided by.
    auto per = [](float v, float s) { return std::fabs(s) > 1e-6f ? v / std::fabs(s) : v; };
    shape->SetCenter(
        {per(box.centre.x, scale.x), per(box.centre.y, scale.y), per(box.centre.z, scale.z)});
    shape->SetSize({per(2 * box.halfExtents.x, scale.x), per(2 * box.halfExtents.y, scale.y),
                    per(2 * box.halfExtents.z, scale.z)});
    // The box now stands for the whole unit; parts left on would collide beside it.
    for (const auto& ref : currentColliders)
        if (engine::Collider* c = ref.get()) c->SetEnabled(false);
    UnitGrid::Invalidate();
}

// Gives the box around all parts, not the trunk box that collides, so a query also reaches the
// neck, wings and tail. Null means that the unit has no running box in use.
const PartShape* AnimalBody::QueryBox() const {
    const engine::BoxCollider* shape = unitShape_.get();
    return shape && shape->enabled() ? &restBox_ : nullptr;
}

// The source depends on the state. A running unit places its rest shapes where it stands, whatever
// the animation shows, and a corpse laid to rest gives its stored shapes. In between, or after
// Init, the enabled colliders are measured at each call. Shapes are added to `out`, which is not
// cleared.
void AnimalBody::ShapesForQueries(std::vector<PartShape>& out) const {
    if (QueryBox()) {
        const engine::Transform* t = transform();
        const engine::Vector3 p = t->position();
        const engine::Quaternion q = t->rotation();
        for (const PartShape& part : restParts_) out.push_back(part.Placed(p, q));
        return;
    }
    if (laidToRest_) {
        out.insert(out.end(), restingShapes_.begin(), restingShapes_.end());
        return;
    }
    for (const auto& ref : currentColliders) {
        const engine::Collider* c = ref.get();
        if (!c || !c->enabled()) continue;
        PartShape part;
        if (PartShape::Of(*c, nullptr, part)) out.push_back(part);
    }
}

bool AnimalBody::BitePoint(engine::Vector3& out) const {
    // Without a head there is no attack point, and `out` is left as it was.
    if (!hasBitePoint_) return false;
    const engine::Transform* t = transform();
    out = t->position() + t->rotation() * bitePoint_;
    return true;
}

int AnimalBody::GetUnitMass() const {
    return SpeciesUnits::GetMass(this, selected_head.get());
}

}  // namespace zarnoth
