#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace physics_detail {
class Scene;
struct BodyState;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // metres per second squared, over the next step, mass ignored
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, mass ignored
};

// Axes a body may not move along or turn about, in world space. Bit values.
namespace RigidbodyConstraints {
inline constexpr unsigned None = 0;
inline constexpr unsigned FreezePositionX = 1u << 1;
inline constexpr unsigned FreezePositionY = 1u << 2;
inline constexpr unsigned FreezePositionZ = 1u << 3;
inline constexpr unsigned FreezeRotationX = 1u << 4;
inline constexpr unsigned FreezeRotationY = 1u << 5;
inline constexpr unsigned FreezeRotationZ = 1u << 6;
inline constexpr unsigned FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr unsigned FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr unsigned FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// A simulated body. Its shape is its own colliders and those of its children down to
// the next child with a body of its own; its centre of mass is their volume-weighted
// centre. Needs the physics world (engine::physics::Install).
//
// Drag: at the start of every physics step of length dt, unless a next-position move
// drives the body in that step,
//     velocity        *= 1 / (1 + drag * dt)
//     angularVelocity *= 1 / (1 + angularDrag * dt)
// so drag 3 at a 0.02 s step keeps 94.3 % of the speed per step (about 5 % left after
// one second).
//
// A body whose height and tilt are both frozen (FreezePositionY, FreezeRotationX and Z)
// ignores static and kinematic objects it stands on, those whose top is at most 0.1
// above its bottom: they could only push it upwards, and it glides over them without
// friction. It still meets everything that rises above that.
class Rigidbody : public Behaviour {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Clamped to [1e-7, 1e9].
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned constraints);
    // Off: the body passes through everything (queries still find it).
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool value);
    // Bodies of the crowd do not collide with each other (whoever keeps them apart does it
    // with Push, which spares the physics world a contact for every pair of neighbours);
    // they still meet everything else.
    bool inCrowd() const { return inCrowd_; }
    void SetInCrowd(bool value);

    // Of the centre of mass, metres per second; frozen components read and stay 0.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);

    // The pose of the body's transform (where the last step left it, or where code has
    // moved it since); setting one teleports the body at the next step.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 worldCenterOfMass() const;

    // Moves the body to `position` during the next physics step, colliding on the way
    // (frozen axes stay). A kinematic body is carried there and pushes what it meets.
    void MovePosition(Vector3 position);
    // Where the next physics step's move takes the body: the last MovePosition's position,
    // or the body's position when nothing moves it.
    Vector3 nextPosition() const;
    // Moves a dynamic body by `offset` over the next physics step, on top of its own move
    // or velocity, as a push from outside: what it meets on the way stops it, and it keeps
    // no speed from the push after the step. Pushes of one step add up.
    void Push(Vector3 offset);
    // Turns the body to `rotation` at the start of the next physics step.
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

    // A body at rest for two seconds falls asleep until something touches or drives it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void CopyAuthored(const Component& source) override;

  private:
    friend class physics_detail::Scene;
    bool poseFromSimulation() const;
    // Kept while the body is outside the world and handed to it on entry.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    unsigned constraints_ = RigidbodyConstraints::None;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    bool inCrowd_ = false;
    std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace engine
