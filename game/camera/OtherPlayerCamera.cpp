/*
 * Marks another player's camera in the scene and draws that player's name above it. UpdatePose
 * stores each pose as a target, FixedUpdate closes the gap step by step, and OnGUI labels the
 * transform's current place, not the target. Until hasPose is set, FixedUpdate leaves the
 * transform at the hidden position.
 */
#include "camera/OtherPlayerCamera.h"

#include <utility>

#include "core/ContextState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace zarnoth {

namespace {
// Far below every scene, where no camera looks.
constexpr engine::Vector3 kHiddenPosition{0, -200, 0};
}  // namespace

void OtherPlayerCamera::Awake() {
    transform()->SetPosition(kHiddenPosition);
    nameStyle_.fontSize = 17;
    nameStyle_.alignment = engine::TextAnchor::MiddleCenter;
    nameStyle_.normal.textColor = engine::Color::red();
}

void OtherPlayerCamera::UpdatePose(engine::Vector3 position, engine::Quaternion rotation,
                                   std::string name) {
    // Must run before hasPose is set; otherwise the marker would glide up from the hidden
    // position.
    if (!hasPose) transform()->SetPositionAndRotation(position, rotation);
    hasPose = true;
    targetPosition = position;
    targetRotation = rotation;
    nick = std::move(name);
}

void OtherPlayerCamera::FixedUpdate() {
    if (!hasPose) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = transform();
    // Covers a share of the remaining gap: a 0.02 s step moves 5.6% and turns 10%.
    t->SetPosition(engine::Vector3::Lerp(t->position(), targetPosition, dt * 2.8f));
    t->SetRotation(engine::Quaternion::Lerp(t->rotation(), targetRotation, dt * 5));
}

void OtherPlayerCamera::OnGUI() {
    if (!ContextState::guiEnabled() || ContextState::current().isPaused) return;
    engine::Camera* camera = ContextState::mainCamera();
    const engine::Transform* t = transform();
    if (!camera || !ContextState::InverseTransformPoint(t->position())) return;
    const engine::Vector3 p = camera->WorldToScreenPoint(t->position() + t->up() * 0.7f);
    const float x = p.x;
    // Screen points count up from the bottom, the GUI down from the top.
    const float y = static_cast<float>(engine::Screen::height()) - p.y;
    engine::GUI::Label({x - 100, y - 80, 200, 120}, nick, nameStyle_);
}

}  // namespace zarnoth
