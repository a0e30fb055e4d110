/*
 * Runs the player's camera in a battle: key presses are gathered each frame, the selected unit is
 * steered and the camera moved in the physics step, and labels are drawn over the picture. Update
 * adds to presses_, and FixedUpdate uses and clears it after taking one course: holding a
 * close-up, starting one, following a living unit or flying free. The selected unit, the marked
 * enemy and restorePending link the two halves, since OnGUI reads them to place labels and the
 * hint around the shot that FixedUpdate set up.
 */
#include "camera/GameplayCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "army/BattleState.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalBodyView.h"
#include "battle/AnimalHead.h"
#include "battle/BattleRun.h"
#include "battle/UnitShape.h"
#include "core/ContextServices.h"
#include "core/ContextState.h"
#include "core/OverlayDrawing.h"
#include "core/SessionPart.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "input/ControllersManager.h"
#include "localisation/Language.h"
#include "render/QualityManager.h"

namespace zarnoth {

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFollowFieldOfView = 55;
constexpr float kScrollThreshold = 0.2f;
constexpr float kStickThreshold = 0.2f;
constexpr float kAutoSelectPeriod = 0.5f;
constexpr float kShotSeconds = 3.3f;
constexpr float kSlowMotionSeconds = 1.6f;
constexpr float kSlowMotionScale = 0.3f;
// Seconds without a steer or a bite after which the followed unit goes back to its AI.
constexpr float kLetGoSeconds = 1.5f;
// Minus infinity makes the time since the last steer infinite, so a unit just taken over can't
// count as in hand, even at time zero.
constexpr float kNeverSteered = -std::numeric_limits<float>::infinity();
// The battle's hints: text size at 720 lines, and the plate behind them.
constexpr float kHintFontSize = 26;
constexpr engine::Color kHintPlate{0.06f, 0.08f, 0.11f, 0.85f};
// The arrow toward the enemies when none is on screen: its size and its distance from the
// screen's edge, at 720 lines.
constexpr float kArrowSize = 56;
constexpr float kArrowMargin = 48;
// Units nearer than this to the followed one get their names shown.
constexpr float kNameDistance = 6;

// Dropping the height before normalising keeps the length at 1, so a camera tilted down still
// trails its unit, or flies forward, as far as a level one.
Vector3 Flat(Vector3 v) {
    return Vector3{v.x, 0, v.z}.normalized();
}

// An angle read from Euler angles (0..360) as a signed one, so that looking up
// a little reads as a small negative pitch.
float Signed(float degrees) {
    // For example 350 becomes -10, which can be blended toward 6 or clamped to -80..80 without
    // going the long way round.
    return engine::Mathf::DeltaAngle(0, degrees);
}

bool Animated(const AnimalBody& unit) {
    return unit.LifeState == LifeStateType::animated;
}

// Accepts null, so callers may pass list entries and search results unchecked.
bool Living(const AnimalBody* unit, factionType faction) {
    return unit && unit->alive() && unit->isAlive() && unit->faction == faction;
}

// A unit without a head point is labelled and pointed to at its own origin.
Vector3 HeadPosition(const AnimalBody& unit) {
    return unit.headPosition ? unit.headPosition->position() : unit.transform()->position();
}

// How many times the usual distance the camera keeps behind a unit of this weight.
int SizeFactor(int weight) {
    // The division is whole, so 199 gives 1 and 250 gives 2. The result is 1 or 2 whatever the
    // weight, and FollowStep scales both its distance and its height by it.
    if (weight < 100) return 1;
    if (weight < 300) return weight / 100;
    return 2;
}

}  // namespace

// The driver is shared by the session, not owned by this camera. Its autopilot flag makes
// DriveSelectedUnit ignore the player, leaves the pointer free and moves on to another ally once a
// close-up is over.
CameraDriver& GameplayCamera::driver() {
    return SessionPart<CameraDriver>();
}

// --- set-up --------------------------------------------------------------------------

void GameplayCamera::Awake() {
    Player::Awake();
    // A battle map starts unpaused, with the fight not started and empty unit lists.
    QualityManager::SetsavedGraphicSetting();
}

void GameplayCamera::Start() {
    // The state is fetched once, so it must have been provided before Start. Without it GameEnded
    // stays false and the camera keeps working as in a running battle.
    battleState_ = BattleState::current();
    if (!battleState_)
        engine::Log::Error(
            "GameplayCamera: no battle state handed down (the placer that makes the camera "
            "provides itself, BattleState::Provide); the camera never sees the battle end");
    // Free flight turns from these two angles, so taking them from the placed camera keeps the
    // view from jumping at the first step.
    const Vector3 angles = transform()->eulerAngles();
    pitch = Signed(angles.x);
    yaw = angles.y;
    Input::SetCursorVisible(true);
    Input::SetCursorLockState(engine::CursorLockMode::None);
}

void GameplayCamera::CopyAuthored(const engine::Component& source) {
    Player::CopyAuthored(source);
    // The cast is unchecked: the source has to be a GameplayCamera.
    const auto& from = static_cast<const GameplayCamera&>(source);
    speedKey = from.speedKey;
    speedMouse = from.speedMouse;
}

// Null when the object has no camera component, so the callers test it before touching the field
// of view.
engine::Camera* GameplayCamera::lens() const {
    return GetComponent<engine::Camera>();
}

bool GameplayCamera::GameEnded() const {
    return battleState_ && battleState_->GameEnded();
}

// --- units ---------------------------------------------------------------------------

AnimalBody* GameplayCamera::NextUnit(factionType faction, const AnimalBody* unit) {
    // Looks behind the unit first, then from the start of the list, so the choice goes round. With
    // allies A and B and an enemy between them, B leads back to A. A null or unlisted unit gives
    // the first match, and a sole survivor gives itself.
    const std::vector<AnimalBody*>& list = BattleRun::current().aliveAnimals;
    const auto at = std::find(list.begin(), list.end(), unit);
    if (at != list.end())
        for (auto it = at + 1; it != list.end(); ++it)
            if (Living(*it, faction)) return *it;
    for (AnimalBody* candidate : list)
        if (Living(candidate, faction)) return candidate;
    return nullptr;
}

AnimalBody* GameplayCamera::PreviousUnit(factionType faction, const AnimalBody* unit) {
    // The same walk as NextUnit on reverse iterators, where `at + 1` is the entry before the unit.
    // Without a start the last match in the list is taken.
    const std::vector<AnimalBody*>& list = BattleRun::current().aliveAnimals;
    const auto at = std::find(list.rbegin(), list.rend(), unit);
    if (at != list.rend())
        for (auto it = at + 1; it != list.rend(); ++it)
            if (Living(*it, faction)) return *it;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (Living(*it, faction)) return *it;
    return nullptr;
}

void GameplayCamera::SelectUnit(AnimalBody* unit) {
    // A search that found nobody ends here and leaves the present selection as it was, even if
    // that unit is dead.
    if (!unit) return;
    // Both units go on as they were: the one left behind under its AI, the one taken over
    // under its own until the player steers it. (Stopping them here held the army's units
    // still until their AI's next look round, the followed side's alone.)
    if (AnimalBody* previous = _animalSelected.untilFreed()) {
        // Only a unit in the player's hand still carries the player's last movement order, so only
        // that one is stopped before its AI goes on.
        if (driving_) orders_->StopMoving(*previous);
        orders_->SetAIEnabled(*previous, true);
    }
    UpdateSelectedAnimalBody(unit);
    // A unit taken over fights on by itself until the player steers it.
    steeredAt_ = kNeverSteered;
    // With the hand-over already done above, DriveSelectedUnit must not take the new unit for one
    // it was driving. A stick still held takes the new unit in hand within the same step.
    driving_ = false;
}

void GameplayCamera::SelectFirstAlly() {
    for (AnimalBody* unit : BattleRun::current().aliveAnimals)
        if (Living(unit, factionType::ally)) {
            SelectUnit(unit);
            return;
        }
}

void GameplayCamera::ChangeRole() {
    SelectUnit(NextUnit(factionType::ally, _animalSelected.untilFreed()));
}

void GameplayCamera::Attack() {
    // Whether the fight has started is not tested here; DriveSelectedUnit does that before it
    // calls.
    if (AnimalBody* unit = _animalSelected.untilFreed()) orders_->Attack(*unit);
}

void GameplayCamera::OnUnitHit(AnimalBody& victim, AnimalBody& attacker) {
    // The second test matters because SetCurrentAnimalBody works as a toggle: without it every
    // further bite at the marked victim would switch its mark off and on again.
    if (&attacker == _animalSelected.untilFreed() && &victim != currentAnimalBody.untilFreed())
        SetCurrentAnimalBody(&victim);
}

bool GameplayCamera::SetCurrentAnimalBody(AnimalBody* u) {
    // Only a living unit that is no ally can be marked; anything else is treated as a request to
    // clear the mark.
    if (u && (u->faction == factionType::ally || !u->isAlive())) u = nullptr;
    if (AnimalBody* marked = currentAnimalBody.untilFreed()) {
        if (AnimalBodyView* view = AnimalBodyView::Of(*marked)) view->SetOutlineState(false);
        // Marking the marked unit again takes the mark off, and false tells the caller so. The
        // outline has already been switched off above, so no path leaves two units outlined.
        if (marked == u) {
            currentAnimalBody = nullptr;
            return false;
        }
    }
    currentAnimalBody = u;
    if (AnimalBodyView* view = u ? AnimalBodyView::Of(*u) : nullptr) view->SetOutlineState(true);
    return true;
}

// --- input -----------------------------------------------------------------------------

bool GameplayCamera::CapturesPointer() const {
    // The pointer is locked only while there is a unit for the player to steer; each later test
    // gives it back when something on screen has to be clicked.
    if (driver().autopilot || !_animalSelected.untilFreed()) return false;
    if (ContextState::current().isPaused || ContextState::isloading() || GameEnded()) return false;
    // Left Alt frees it for the battle panel's buttons; the phone controls want it free.
    if (Input::GetKey(KeyCode::LeftAlt)) return false;
    const TouchStick* stick = ControllersManager::touchStick();
    return !(stick && stick->StickValue());
}

void GameplayCamera::ApplyPointerCapture() const {
    // Worked out afresh every frame, so pausing, losing the unit or holding Left Alt takes effect
    // without any event having to report it.
    const bool capture = CapturesPointer();
    Input::SetCursorVisible(!capture);
    Input::SetCursorLockState(capture ? engine::CursorLockMode::Locked
                                      : engine::CursorLockMode::None);
}

void GameplayCamera::OnDisable() {
    // Update no longer runs on a disabled camera, so a locked, hidden pointer would stay that way
    // without this.
    Input::SetCursorVisible(true);
    Input::SetCursorLockState(engine::CursorLockMode::None);
}

void GameplayCamera::Update() {
    Player::Update();
    ApplyPointerCapture();
    if (ContextState::current().isPaused) {
        // Presses made before the pause are dropped, so they don't act when the game goes on.
        presses_ = {};
        return;
    }
    // A frame may see no physics step or several. Each press is therefore kept until FixedUpdate
    // has used it, where asking the input there directly could miss it or act on it twice.
    presses_.target = presses_.target || ControllersManager::IsTargetPressed();
    presses_.changeRole = presses_.changeRole || ControllersManager::IsChangeRolePressed();
    presses_.key1 = presses_.key1 || Input::GetKeyDown(KeyCode::Alpha1);
    presses_.key2 = presses_.key2 || Input::GetKeyDown(KeyCode::Alpha2);
    presses_.dodgeLeft = presses_.dodgeLeft || ControllersManager::IsDodgeLeftPressed();
    presses_.dodgeRight = presses_.dodgeRight || ControllersManager::IsDodgeRightPressed();
    presses_.attack = presses_.attack || ControllersManager::IsAttackPressed();
    // Turns add up between steps: three frames of 0.1 make 0.3, which passes the threshold of 0.2
    // that none of them reaches alone.
    presses_.wheel += Input::GetAxis("Mouse ScrollWheel");
    // The result is watched at ×1.
    if (ControllersManager::IsFastForwardPressed() && !GameEnded())
        ContextServices::Get().CycleBattleSpeed();
}

void GameplayCamera::DriveSelectedUnit() {
    AnimalBody* unit = _animalSelected.untilFreed();
    if (!unit) return;
    // A dead enemy loses its mark before the autopilot check, so this also holds when nobody
    // plays. It comes before the keys too, so they start from a valid mark or from none.
    if (AnimalBody* marked = currentAnimalBody.untilFreed(); marked && !marked->isAlive())
        SetCurrentAnimalBody(nullptr);
    if (driver().autopilot) return;

    const float wheel = presses_.wheel;
    bool acted = false;
    // At most one entry of this chain acts per step, the earlier ones first. The attack is tested
    // separately below and may go with any of them.
    if (presses_.target) {
        // The latch holds back the wheel alone; the change-role key switches whatever the wheel is
        // doing.
        SetCurrentAnimalBody(currentPlayerAnimalBody.untilFreed());
    } else if ((wheel > kScrollThreshold && !scrollLatch) || presses_.changeRole) {
        SelectUnit(NextUnit(factionType::ally, unit));
    } else if (wheel < -kScrollThreshold && !scrollLatch) {
        scrollLatch = true;
        SelectUnit(PreviousUnit(factionType::ally, unit));
    } else if (presses_.key1) {
        // The search goes round, so with a single living enemy that is already marked it returns
        // that enemy, and the mark comes off.
        SetCurrentAnimalBody(PreviousUnit(factionType::enemy, currentAnimalBody.untilFreed()));
    } else if (presses_.key2) {
        SetCurrentAnimalBody(NextUnit(factionType::enemy, currentAnimalBody.untilFreed()));
    } else if (BattleRun::current().fightStarted && presses_.dodgeLeft) {
        if (Animated(*unit)) {
            orders_->JinkLeft(*unit);
            acted = true;
        }
    } else if (BattleRun::current().fightStarted && presses_.dodgeRight && Animated(*unit)) {
        orders_->JinkRight(*unit);
        acted = true;
    }
    // One turn of the wheel may span several steps but should switch once. The first step past the
    // threshold switches, the next ones are held back, and a step with no movement releases the
    // latch.
    scrollLatch = wheel != 0;
    if (presses_.attack && BattleRun::current().fightStarted) {
        Attack();
        acted = true;
    }

    // The unit may have changed above.
    unit = _animalSelected.untilFreed();
    if (!unit) return;
    const Vector3 position = unit->transform()->position();
    // With no steering the aim stays one unit ahead, so the heading is the way the unit already
    // faces and LookRotation gets a vector with length.
    Vector3 aim = position + unit->transform()->forward();
    float speedFactor = 0;
    const float h = ControllersManager::GetMouseMoveH();
    const float v = ControllersManager::GetMouseMove();
    if (Animated(*unit) && BattleRun::current().fightStarted &&
        (std::fabs(h) > kStickThreshold || std::fabs(v) > kStickThreshold)) {
        aim = position + transform()->forward() * v + transform()->right() * h;
        // The camera looks down at the unit, so its forward axis has a downward part; levelling
        // the aim keeps the heading on the ground plane.
        aim.y = position.y;
        speedFactor = 1;
        acted = true;
    }
    // The unit is the player's from the first steer or bite until the player has let go
    // for a moment; before and after, it fights under its own AI.
    const float now = engine::Time::time();
    if (acted && unit == _animalSelected.untilFreed()) steeredAt_ = now;
    // Let go at 10.0 s, the unit is still in hand at 11.4 and gets steps of speed 0, so it stands
    // still; at 11.5 it is no longer in hand.
    const bool inHand = now - steeredAt_ < kLetGoSeconds;
    if (inHand) {
        orders_->SetAIEnabled(*unit, false);
        orders_->MoveStep(*unit, speedFactor, Quaternion::LookRotation(aim - position));
    } else if (driving_) {
        // Reached once per release, because driving_ is false from the next step on. A unit that
        // was never in hand gets no AI orders here.
        orders_->SetAIEnabled(*unit, true);
    }
    driving_ = inHand;
}

// --- the physics step ----------------------------------------------------------------

void GameplayCamera::FixedUpdate() {
    if (ContextState::current().isPaused) return;
    const float dt = engine::Time::fixedDeltaTime();
    AnimalBody* selected = _animalSelected.untilFreed();
    const bool ended = GameEnded();
    // After the battle's end a shot has no time limit. A living selected unit rules it out in both
    // cases, so picking one during a close-up brings the camera back to following in the next
    // step.
    const bool shot =
        (ended || engine::Time::time() <= shotEndTime) && (!selected || !Animated(*selected));
    if (ended && !resultSeen_) {
        // No close-up goes on in slow motion behind the result.
        resultSeen_ = true;
        ContextServices::Get().SetTime();
    }
    if (shot && ended && !holdingEnd_) {
        // The battle is over: the camera stays where it is, or on the shot it is in.
        holdingEnd_ = true;
        // With restorePending set, LookSmashed has already placed the shot and that place is kept.
        // Otherwise the present view becomes the shot, since CinematicStep sets the camera from
        // these two fields.
        if (!restorePending) {
            shotPosition = transform()->position();
            shotLook_ = transform()->rotation();
        }
    }
    if (shot) {
        CinematicStep();
    } else {
        // Remembered before the flag is cleared, because the autopilot switch below has to tell
        // the end of a close-up from a unit that has only just fallen.
        const bool shotEnded = restorePending;
        if (restorePending) {
            restorePending = false;
            // The old view returns before anything else moves the camera, so following goes on
            // from where it broke off and a new close-up saves this pose, not the last shot's.
            transform()->SetPositionAndRotation(savedPosition, savedRotation);
        }
        if (driver().autopilot && selected && !Animated(*selected) && shotEnded) {
            // With no living ally left this changes nothing, and another close-up of the same unit
            // begins below.
            SelectUnit(NextUnit(factionType::ally, selected));
            selected = _animalSelected.untilFreed();
        }
        if (selected) {
            // A fallen unit that stays selected gets a new close-up each time one runs out, as
            // nothing but a switch to another unit ends the series.
            if (!Animated(*selected))
                LookSmashed(*selected);
            else
                FollowStep(dt);
        } else {
            FreeFlightStep(dt);
        }
        // Outside a held shot the lens closes a share of the gap each step: at 0.02 s a tenth, so
        // 45 going to 55 reads 46 after one step. CinematicStep leaves it alone.
        if (engine::Camera* camera = lens())
            camera->fieldOfView =
                engine::Mathf::Lerp(camera->fieldOfView, targetFieldOfView, dt * 5);
    }
    // Cleared at the end, so a second physics step in the same frame doesn't repeat the presses.
    presses_ = {};
}

void GameplayCamera::CinematicStep() {
    // Keys still work during a shot, which is how the player leaves a fallen unit for another.
    DriveSelectedUnit();
    engine::Transform* t = transform();
    t->SetPosition(shotPosition);
    if (AnimalBody* unit = _animalSelected.untilFreed()) {
        const AnimalHead* head = unit->GetSelectHead();
        t->LookAt(head ? head->transform()->position() : unit->transform()->position());
        // Taken before the sway is added. If the unit is freed later, the camera can then keep to
        // the last clean view.
        shotLook_ = t->rotation();
    } else {
        // Nothing to look at: the sway moves about the last view, not on from it.
        t->SetRotation(shotLook_);
    }
    // The base view is set anew each step, so these turns never build up. The sway reaches 4
    // degrees either way, sideways in about 12.6 s and up and down in about 18.8 s; the roll stays
    // constant through the shot.
    const float time = engine::Time::time();
    t->SetRotation(Quaternion::AngleAxis(std::sin(time * 0.5f) * 4, Vector3::up()) * t->rotation());
    t->SetRotation(Quaternion::AngleAxis(std::sin(time / 3) * 4, t->right()) * t->rotation());
    t->SetRotation(Quaternion::AngleAxis(static_cast<float>(shotRoll), t->forward()) *
                   t->rotation());
}

void GameplayCamera::FollowStep(float dt) {
    DriveSelectedUnit();
    // Driving may have switched to another ally: follow that one.
    AnimalBody* followed = _animalSelected.untilFreed();
    if (!followed) return;
    engine::Transform* t = transform();
    const float d = static_cast<float>(SizeFactor(followed->GetUnitMass()));
    const Vector3 unitPosition = followed->transform()->position();
    // A unit of weight 250 has a factor of 2, so the camera aims for 7 behind it and 3.7 above.
    // Behind means opposite to the camera's own level heading, not the unit's.
    const Vector3 goal = unitPosition - Flat(t->forward()) * 3.5f * d + Vector3{0, 1.85f * d, 0};
    t->SetPosition(Vector3::Lerp(t->position(), goal, dt * 5));

    if (AnimalBody* marked = currentAnimalBody.untilFreed()) {
        const Quaternion look =
            Quaternion::LookRotation(marked->transform()->position() - t->position());
        t->SetRotation(Quaternion::Lerp(t->rotation(), look, dt * 5));
        // Kept up with the real view, so that losing the mark eases on from here and not from an
        // old angle.
        pitch = Signed(t->localEulerAngles().x);
    } else {
        // The base pitch settles at 6 degrees while the player's own tilt is kept apart in the
        // offset; adding it to pitch would let this line pull it away again.
        pitch = engine::Mathf::Lerp(pitch, 6, dt * 5);
        followPitchOffset = std::clamp(
            followPitchOffset + ControllersManager::GetMouseMoveY() * speedMouse * dt * -0.6f,
            -25.0f, 25.0f);
        const Vector3 local = t->localEulerAngles();
        t->SetLocalRotation(Quaternion::Lerp(
            t->localRotation(), Quaternion::Euler(pitch + followPitchOffset, local.y, local.z),
            dt * 8));
        // Turning round the unit moves the camera as well as its view, so the next goal lies
        // behind the new heading and the unit stays in the picture.
        t->RotateAround(unitPosition, Vector3::up(),
                        ControllersManager::GetMouseMoveX() * speedMouse * dt);
    }
    targetFieldOfView = kFollowFieldOfView;
}

void GameplayCamera::FreeFlightStep(float dt) {
    const float now = engine::Time::time();
    // Looking for an ally twice a second is enough to catch units that appear later. One found now
    // is followed from the next step, as FixedUpdate has already chosen free flight for this one.
    if (now >= nextAutoSelectTime) {
        nextAutoSelectTime = now + kAutoSelectPeriod;
        SelectFirstAlly();
    }
    engine::Transform* t = transform();
    Vector3 position = t->position();
    position += Flat(t->forward()) * (dt * ControllersManager::GetMouseMove() * speedKey);
    position += t->right() * (dt * ControllersManager::GetMouseMoveH() * speedKey);
    // Climbing runs at a fifth of the flying speed and along the camera's own up axis; holding
    // both keys cancels out.
    const Vector3 climb = t->up() * (dt * speedKey / 5);
    if (ControllersManager::isSkip()) position += climb;
    if (Input::GetKey(KeyCode::LeftShift)) position -= climb;
    t->SetPosition(position);

    const float fieldOfView = lens() ? lens()->fieldOfView : kFollowFieldOfView;
    if (Input::GetMouseButton(1) || engine::SystemInfo::Platform() == "Switch") {
        // Turning slows as the lens narrows, so a zoomed view stays easy to aim: at a field of
        // view of 25 the same movement turns half as far as at 50.
        yaw += dt * ControllersManager::GetMouseMoveX() * speedMouse * (fieldOfView / 50);
        // The negative divisor flips the sign, so pushing the mouse up lowers the pitch and looks
        // up. The limit of 80 keeps the view short of straight up or down, where the heading is
        // lost.
        pitch = std::clamp(
            pitch + dt * ControllersManager::GetMouseMoveY() * speedMouse * (fieldOfView / -50),
            -80.0f, 80.0f);
    }
    t->SetRotation(Quaternion::Lerp(t->rotation(), Quaternion::Euler(pitch, yaw, 0), dt * 15));
    // No unit is selected in free flight, so the wheel is free to zoom: a turn of 0.1 narrows the
    // view by 3 degrees. FollowStep sets the target back to its own value.
    targetFieldOfView += presses_.wheel * -30;
}

// --- the close-up of a smashed unit ---------------------------------------------------

void GameplayCamera::LookSmashed(AnimalBody& u) {
    engine::Transform* t = transform();
    // A pose that still waits to be restored must not be overwritten, or the camera would come
    // back to a close-up instead of its usual place.
    if (!restorePending) {
        savedPosition = t->position();
        savedRotation = t->rotation();
    }
    ContextServices& context = ContextServices::Get();
    if (context.HasContext())
        context.StartRoutine(context.SetTimeScale(kSlowMotionSeconds, kSlowMotionScale));
    restorePending = true;
    // From the next step on this time keeps FixedUpdate in CinematicStep, which holds the position
    // and roll chosen below.
    shotEndTime = engine::Time::time() + kShotSeconds;

    const engine::Transform* ut = u.transform();
    const float h = engine::Random::Range(1.5f, 5.5f);
    const int f = engine::Random::Range(-10, 10);
    const int r = engine::Random::Range(-8, 9);
    // The offset is in the unit's own axes. With h = 2, f = 5 and r = -3 the camera stands 2 above
    // it, 5 along its facing and 3 to its left.
    shotPosition = ut->position() + Vector3{0, h, 0} + ut->forward() * static_cast<float>(f) +
                   ut->right() * static_cast<float>(r);
    if (engine::Camera* camera = lens())
        camera->fieldOfView = static_cast<float>(engine::Random::Range(40, 50));
    shotRoll = engine::Random::Range(-15, 16);

    context.PlayOneShot(ContextSound::smashedCutsceneSound);
}

// --- labels ------------------------------------------------------------------------------

void GameplayCamera::OnGUI() {
    if (ContextState::current().isPaused) return;
    engine::Camera* camera = ContextState::mainCamera();
    if (ContextState::guiEnabled() && camera) {
        DrawUnitLabels(*camera);
        // Drawn before the base class's overlays and the hint, so both of those cover it where
        // they meet.
        if (!GameEnded()) DrawEnemyArrow(*camera);
    }
    Player::OnGUI();
    // The result panel hides the overlays and then the battle is over; the hint would sit
    // behind the panel.
    if (restorePending && ContextState::guiEnabled() && !GameEnded())
        if (const std::string* hint = Language::GetText("tut_b3")) DrawHint(*hint);
}

GameplayCamera::HintPlace GameplayCamera::PlaceHint(const std::string& text, float width,
                                                    float height) {
    // Sized for 720 lines and grown with the screen; low in the middle, where the units'
    // names and markers seldom are.
    const float scale = std::max(1.0f, height / 720.0f);
    // At 1440 lines the scale is 2, which gives text of size 52 and a plate ending 220 pixels
    // above the bottom. Below 720 lines the scale stays 1 so the text remains readable.
    HintPlace place;
    place.fontSize = static_cast<int>(std::lround(kHintFontSize * scale));
    engine::GUIStyle style;
    style.fontSize = place.fontSize;
    const engine::Vector2 size = engine::GUI::CalcSize(text, style);
    // A long text can't push the plate off the screen: at least 8 pixels stay free on each side.
    const float plateWidth = std::min(width - 16, size.x + 48 * scale);
    const float plateHeight = size.y + 20 * scale;
    place.plate = {(width - plateWidth) / 2, height - 110 * scale - plateHeight, plateWidth,
                   plateHeight};
    return place;
}

void GameplayCamera::DrawHint(const std::string& text) {
    // Drawn last, on a plate of its own, so nothing of the units' covers it or runs through it.
    const HintPlace place = PlaceHint(text, static_cast<float>(engine::Screen::width()),
                                      static_cast<float>(engine::Screen::height()));
    engine::GUIStyle style;
    style.fontSize = place.fontSize;
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.normal.textColor = engine::Color::white();
    SetBackgroundColor(place.plate, kHintPlate);
    DrawGUI(place.plate, text, style, 1);
}

void GameplayCamera::DrawEnemyArrow(engine::Camera& camera) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const AnimalBody* selected = _animalSelected.untilFreed();
    // Without a selected unit the nearest enemy is measured from the camera, so the arrow also
    // works in free flight.
    const Vector3 from =
        selected ? selected->transform()->position() : camera.transform()->position();
    const AnimalBody* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const AnimalBody* unit : BattleRun::current().aliveAnimals) {
        if (!Living(unit, factionType::enemy)) continue;
        // One enemy in sight is enough: the player sees where the fight is.
        if (OnScreen(camera, HeadPosition(*unit), width, height)) return;
        const float distance = Vector3::Distance(unit->transform()->position(), from);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = unit;
        }
    }
    // No living enemy is left to point to.
    if (!nearest) return;
    const float scale = std::max(1.0f, height / 720.0f);
    const std::optional<EdgeArrow> arrow =
        ArrowToward(camera, HeadPosition(*nearest), width, height, kArrowMargin * scale);
    if (!arrow) return;
    // The arrow's position is its centre, so half the size is taken off to get the corner that the
    // rectangle needs. The margin above grows by the same scale, which keeps the arrow whole
    // inside the edge.
    const float size = kArrowSize * scale;
    engine::GUI::DrawTexture(
        {arrow->position.x - size / 2, arrow->position.y - size / 2, size, size},
        arrowLook_.Picture(arrow->direction));
}

engine::Rect GameplayCamera::ClearOfShot(engine::Rect label, engine::Rect shot) {
    constexpr float kGap = 4;
    // Labels that only touch the shot's edge count as apart and stay put.
    const bool apart = label.xMax() <= shot.xMin() || label.xMin() >= shot.xMax() ||
                       label.yMax() <= shot.yMin() || label.yMin() >= shot.yMax();
    if (apart) return label;
    // Above the shot is tried first. A label 41 high over a shot from 100 to 300 goes to y = 55;
    // with the shot's top at 30 it would start at -15, so it goes below, to 304. Sideways it stays
    // where it was.
    const float over = shot.yMin() - kGap - label.height;
    label.y = over >= 0 ? over : shot.yMax() + kGap;
    return label;
}

engine::Rect GameplayCamera::PlaceLabel(engine::Rect block) const {
    engine::Camera* camera = ContextState::mainCamera();
    engine::Rect shot;
    // A block is returned as it came when there is no main camera or no close-up with its subject
    // in view.
    return camera && ShotRect(*camera, shot) ? ClearOfShot(block, shot) : block;
}

bool GameplayCamera::ShotRect(engine::Camera& camera, engine::Rect& out) const {
    const AnimalBody* subject = _animalSelected.untilFreed();
    // Outside a close-up, or with its subject gone, there is nothing to keep clear of, and `out`
    // is left untouched.
    if (!restorePending || !subject) return false;
    std::vector<PartShape> parts;
    subject->ShapesForQueries(parts);
    const float screenHeight = static_cast<float>(engine::Screen::height());
    // Pixels that a length of 1 covers at depth 1. At 720 lines and 90 degrees it is 360, so a
    // ball of radius 0.5 at depth 5 gets a radius of 36 pixels.
    const float focal =
        screenHeight / (2 * std::tan(camera.fieldOfView * 0.5f * engine::Mathf::Deg2Rad));
    const engine::Transform* lens = camera.transform();
    // The bounds start inside out, so the first part sets all four.
    float left = std::numeric_limits<float>::infinity(), top = left;
    float right = -left, bottom = -left;
    for (const PartShape& part : parts) {
        const float depth = Vector3::Dot(part.centre - lens->position(), lens->forward());
        // Parts beside or behind the lens are left out: dividing by a depth near zero or below
        // would blow up the rectangle or turn it over.
        if (depth <= 0.05f) continue;
        // Each part is taken as the ball round its centre that holds it, so its rotation doesn't
        // matter and the rectangle errs on the large side.
        const float reach = part.kind == PartShape::Kind::box       ? part.halfExtents.magnitude()
                            : part.kind == PartShape::Kind::capsule ? part.radius + part.halfLength
                                                                    : part.radius;
        const Vector3 p = camera.WorldToScreenPoint(part.centre);
        const float r = reach * focal / depth;
        left = std::min(left, p.x - r);
        right = std::max(right, p.x + r);
        // Screen points count up from the bottom and overlay rectangles down from the top, hence
        // the flip.
        top = std::min(top, screenHeight - p.y - r);
        bottom = std::max(bottom, screenHeight - p.y + r);
    }
    // Still inside out, so no part lay in front of the lens.
    if (left > right) return false;
    out = {left, top, right - left, bottom - top};
    return true;
}

void GameplayCamera::DrawUnitLabels(engine::Camera& camera) {
    const AnimalBody* selected = _animalSelected.untilFreed();
    const AnimalBody* marked = currentAnimalBody.untilFreed();
    const float screenHeight = static_cast<float>(engine::Screen::height());
    // Sized for 720 lines and grown with the screen; in a close-up kept off its subject.
    const float s = std::max(1.0f, screenHeight / 720.0f);
    engine::Rect shot;
    // Worked out once for all labels, since it gathers and projects every part of the subject.
    const bool inShot = ShotRect(camera, shot);
    const auto clear = [&](engine::Rect r) { return inShot ? ClearOfShot(r, shot) : r; };
    // Raised along the camera's up axis, so that the label sits above the head in the picture even
    // when the view is tilted.
    const Vector3 up = camera.transform()->up() * 0.7f;
    const std::shared_ptr<engine::Texture> enemyIcon = ContextServices::Get().enemyIcon();
    // Drawing may change no list, but a copy keeps the walk safe all the same.
    const std::vector<AnimalBody*> units = BattleRun::current().aliveAnimals;
    for (AnimalBody* unit : units) {
        if (!unit || !unit->alive() || !unit->isAlive()) continue;
        const Vector3 anchor = HeadPosition(*unit) + up;
        if (!ContextState::InverseTransformPoint(anchor)) continue;
        const Vector3 p = camera.WorldToScreenPoint(anchor);
        const float x = p.x;
        const float y = screenHeight - p.y;
        const std::string& name = unit->GetAnimalName();
        if (unit == marked) {
            // nameStyle_ is shared by both kinds of name, so its size must be set before CalcSize
            // measures with it.
            nameStyle_.fontSize = static_cast<int>(std::lround(22 * s));
            nameStyle_.normal.textColor = engine::Color::red();
            // The name and the bar under it move as one.
            const engine::Vector2 text = engine::GUI::CalcSize(name, nameStyle_);
            // Covers what is really drawn: the bar runs from 50 to 200 right of the block's left
            // edge and ends 41 below its top, and a longer name widens the block. The rectangle
            // given to DrawGUI is far larger and would count as overlapping much too often.
            const engine::Rect block{x - 100 * s, y - 45 * s, std::max(text.x, 150 * s + 50 * s),
                                     41 * s};
            const engine::Rect placed = clear(block);
            // The shift found for the whole block is added to both the name and the bar, so the
            // bar can't end up on the other side of the shot.
            const float dx = placed.x - block.x, dy = placed.y - block.y;
            DrawGUI({x - 100 * s + dx, y - 45 * s + dy, 675 * s, 67.5f * s}, name, nameStyle_, 1);
            if (AnimalBodyView* view = AnimalBodyView::Of(*unit))
                view->DrawAnimalLifeBar({x - 50 * s + dx, y - 25 * s + dy, 150 * s, 21 * s});
            // The marked unit has its name and bar and gets neither the icon nor the small name
            // below.
            continue;
        }
        const bool enemy = unit->faction == factionType::enemy;
        if (enemy && enemyIcon)
            engine::GUI::DrawTexture(clear({x - 6 * s, y - 15 * s, 12 * s, 12 * s}), enemyIcon);
        // The distance is between the units in the world, not on screen, so a far unit that merely
        // appears beside the selected one stays unnamed.
        if (selected && unit != selected &&
            Vector3::Distance(unit->transform()->position(), selected->transform()->position()) <
                kNameDistance) {
            nameStyle_.fontSize = static_cast<int>(std::lround(16 * s));
            nameStyle_.normal.textColor =
                enemy ? engine::Color{0.8f, 0, 0, 0.7f} : engine::Color{0, 0.8f, 0, 0.7f};
            const engine::Vector2 text = engine::GUI::CalcSize(name, nameStyle_);
            // Only the measured text has to keep clear of the shot; the drawing rectangle below
            // takes over just its corner.
            const engine::Rect placed = clear({x - 100 * s, y - 40 * s, text.x, text.y});
            DrawGUI({placed.x, placed.y, 675 * s, 67.5f * s}, name, nameStyle_, 0.7f);
        }
    }
}

}  // namespace zarnoth
