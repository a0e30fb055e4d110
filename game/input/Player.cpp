/*
 * Turns the pointer into what the player points at and uses, and draws the label of the selected
 * unit. Each Update that is neither paused nor loading casts one ray and refreshes the hit point,
 * the unit under the pointer and the hovered usable. The selection is kept apart from these:
 * picking only clears it, when a usable is clicked, and UpdateSelectedAnimalBody is the way to set
 * it. OnGUI reads the selection, not the unit under the pointer.
 */
#include "input/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/AnimalBody.h"
#include "battle/AnimalBodyView.h"
#include "battle/AnimalDeternalBuff.h"
#include "core/ContextServices.h"
#include "core/ContextState.h"
#include "core/OverlayDrawing.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "input/ControllersManager.h"
#include "input/Usable.h"

namespace zarnoth {

namespace {

constexpr float kPointerRayLength = 100;
// Clicking the ground this close to a unit counts as clicking the unit.
constexpr float kClickNearRadius = 0.8f;
// Interactive objects farther than this cannot be worked.
constexpr float kUseDistance = 12;

// The collider may sit on any child of a unit, so the unit is looked for on the root of the
// hierarchy; one placed below another object would not be found.
AnimalBody* UnitOnRoot(const engine::Collider& collider) {
    return collider.transform()->root()->gameObject()->GetComponent<AnimalBody>();
}

// Where a unit's labels hang: its head anchor, or the unit itself without one.
engine::Vector3 HeadPosition(const AnimalBody& unit) {
    return unit.headPosition ? unit.headPosition->position() : unit.transform()->position();
}

}  // namespace

PlayerSeat& Player::seat() {
    return SessionPart<PlayerSeat>();
}

// Null both when the session has no player and when nothing is selected.
AnimalBody* Player::animalSelected() {
    Player* player = seat().instance.untilFreed();
    return player ? player->_animalSelected.untilFreed() : nullptr;
}

// Tells whether the selection changed. The old unit's outline goes off before the new one's goes
// on, so at most these two views are touched; null just clears the selection.
bool Player::UpdateSelectedAnimalBody(AnimalBody* unit) {
    if (_animalSelected.untilFreed() == unit) return false;
    if (AnimalBody* previous = _animalSelected.untilFreed())
        if (AnimalBodyView* view = AnimalBodyView::Of(*previous)) view->SetOutlineState(false);
    _animalSelected = unit;
    if (AnimalBodyView* view = unit ? AnimalBodyView::Of(*unit) : nullptr)
        view->SetOutlineState(true);
    return true;
}

AnimalBody* Player::GetCurrentPlayerAnimalBody() const {
    return _animalSelected.untilFreed();
}

void Player::Awake() {
    seat().instance = this;
    // A close lens for the battle's close-ups, left switched off.
    engine::PostProcessProfile::DepthOfField& lens = engine::PostProcessProfile::depthOfField();
    lens.focusDistance = 0.1f;
    lens.aperture = 0.9f;
    lens.focalLength = 45.0f;
    lens.enabled = false;
    labelStyle_.fontSize = 22;
    labelStyle_.alignment = engine::TextAnchor::MiddleLeft;
    labelStyle_.normal.textColor = engine::Color::white();
}

void Player::Update() {
    if (ControllersManager::IsPausePressed())
        ContextServices::Get().setPauseLCLState(!ContextState::current().isPaused);
    // While paused or loading the pointer works only the menus. Return reaches the
    // focused control through the UI's event system, which hands it the submit of
    // every frame (a button clicks, a dropdown opens, a toggle flips).
    if (ContextState::current().isPaused || ContextState::isloading()) return;
    PickUnderPointer();
}

void Player::PickUnderPointer() {
    // Cleared first, so a ray that misses or a frame without a camera leaves no unit from the
    // frame before. pointerHitPoint keeps its old value then and counts only while hasPointerHit
    // is true.
    currentPlayerAnimalBody = nullptr;
    hasPointerHit = false;
    Usable* candidate = nullptr;
    const bool clicked = engine::Input::GetMouseButtonDown(0);
    if (engine::Camera* camera = ContextState::mainCamera()) {
        // A captured pointer aims from the middle of the screen.
        const engine::Vector3 pointer =
            engine::Input::cursorLockState() == engine::CursorLockMode::Locked
                ? engine::Vector3{static_cast<float>(engine::Screen::width()) / 2,
                                  static_cast<float>(engine::Screen::height()) / 2, 0}
                : engine::Input::mousePosition();
        const engine::Ray ray = camera->ScreenPointToRay(pointer);
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(ray.origin, ray.direction, hit, kPointerRayLength) &&
            hit.collider) {
            hasPointerHit = true;
            pointerHitPoint = hit.point;
            AnimalBody* unit = UnitOnRoot(*hit.collider);
            // The wider search runs only on a click whose ray hit something other than a unit. It
            // takes the first unit in the list the sphere returns, which need not be the nearest.
            if (!unit && clicked)
                for (engine::Collider* near :
                     engine::Physics::OverlapSphere(hit.point, kClickNearRadius))
                    if ((unit = UnitOnRoot(*near))) break;
            currentPlayerAnimalBody = unit;
            // The distance runs along the ray from its start at the camera, not from a unit. The
            // Usable must sit on the very object that was hit, while units are found through the
            // root.
            if (hit.distance < kUseDistance)
                candidate = hit.collider->gameObject()->GetComponent<Usable>();
        }
    }
    // Called with null as well, so the text of an object the pointer has left is cleared.
    SetHovered(candidate);
    if (clicked && hoveredUsable) {
        // Cleared before Use, so a selection made while the object is used would stand.
        UpdateSelectedAnimalBody(nullptr);
        hoveredUsable->Use();
    }
}

void Player::SetHovered(Usable* candidate) {
    // The old text is wiped only when the target changes; the current target's text is fetched
    // again on each call, so it can change while hovered.
    if (Usable* previous = hoveredUsable.get(); previous && previous != candidate && previous->text)
        previous->text->text.clear();
    hoveredUsable = candidate;
    if (candidate && candidate->text) candidate->text->text = candidate->GetHoverText();
}

void Player::OnGUI() {
    if (ContextState::current().isPaused || !ContextState::guiEnabled()) return;
    AnimalBody* unit = _animalSelected.untilFreed();
    engine::Camera* camera = ContextState::mainCamera();
    if (!unit || !camera) return;
    const engine::Vector3 anchor = HeadPosition(*unit) + camera->transform()->right() * 0.4f;
    if (!ContextState::InverseTransformPoint(anchor)) return;
    const engine::Vector3 p = camera->WorldToScreenPoint(anchor);
    if (LabelHidden({p.x, p.y})) return;
    const float height = static_cast<float>(engine::Screen::height());
    // Sized for 720 lines and grown with the screen.
    const float s = std::max(1.0f, height / 720.0f);
    // Screen points count y from the bottom and the GUI from the top, hence height - p.y. With
    // 1080 lines s is 1.5, so a point at y 600 puts the top at 1080 - 600 - 45 = 435. PlaceLabel
    // may answer with another place, so the rows below start from the block it returns.
    const engine::Rect block = PlaceLabel({p.x + 2 * s, height - p.y - 30 * s, 150 * s, 66 * s});
    const float x = block.x, y = block.y;
    labelStyle_.fontSize = static_cast<int>(std::lround(22 * s));
    DrawGUI({x, y, 300 * s, 30 * s}, unit->GetAnimalName(), labelStyle_, 1);
    if (AnimalBodyView* view = AnimalBodyView::Of(*unit))
        view->DrawAnimalLifeBar({x, y + 25 * s, 150 * s, 21 * s});
    // The last row starts at 48 and is 18 high, which fills the block's 66; a taller row needs a
    // taller block above.
    if (const auto* buff = unit->GetComponent<AnimalDeternalBuff>())
        DrawInvincibility(*buff, {x, y + 48 * s, 150 * s, 18 * s});
}

void Player::DrawInvincibility(const AnimalDeternalBuff& buff, const engine::Rect& rect) {
    // The invincibility's time left as a golden bar that runs down, the seconds on it.
    const float left = buff.secondsLeft();
    // With 3 of 12 seconds left the share is 0.25, and in a bar 150 wide the gold part is (150 -
    // 4) * 0.25 = 36.5. A total of zero shows an empty bar instead of dividing by it.
    const float share =
        buff.time > 0 ? std::clamp(left / static_cast<float>(buff.time), 0.0f, 1.0f) : 0.0f;
    SetBackgroundColor(rect, engine::Color{0, 0, 0, 0.55f});
    SetBackgroundColor({rect.x + 2, rect.y + 2, (rect.width - 4) * share, rect.height - 4},
                       engine::Color{1.0f, 0.78f, 0.2f, 1});
    engine::GUIStyle style;
    // The font follows the bar's height: 14 at 18, 21 at 27.
    style.fontSize = static_cast<int>(std::lround(14 * rect.height / 18));
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.normal.textColor = engine::Color::white();
    // Rounded up, so 0.2 seconds still read as 1 and 0 appears only once the time is over.
    DrawGUI(rect, std::to_string(static_cast<int>(std::ceil(left))), style, 1);
}

}  // namespace zarnoth
