#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
class Scene;
struct JointState;
}  // namespace physics_detail

// Angles in degrees, from -180 to 180. Bounciness 0..1 is how much of the speed that
// runs into a limit comes back.
struct JointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;
};

// Joins the Rigidbody on this object to `connectedBody` (or to the world when there is
// none) so that they turn about one axis through the anchor. The angle is 0 in the pose
// the two had when the joint first took hold. Limits are soft: a body driven hard
// against one overshoots a little and is pulled back. The joined bodies do not collide
// with each other.
class HingeJoint : public Behaviour {
  public:
    HingeJoint();
    ~HingeJoint() override;

    // In this object's space.
    Vector3 axis() const { return axis_; }
    void SetAxis(Vector3 axis);
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(Vector3 anchor);
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);

    JointLimits limits() const { return limits_; }
    void SetLimits(JointLimits limits);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool value);

    // How far this body has turned about the axis relative to the connected body, in
    // degrees; 0 while the joint is not in the world.
    float angle() const;

    void OnEnable() override;
    void OnDisable() override;
    void CopyAuthored(const Component& source) override;

  private:
    friend class physics_detail::Scene;
    void Changed(bool framesToo);

    Vector3 axis_{1, 0, 0};
    Vector3 anchor_{};
    Ref<Rigidbody> connectedBody_;
    JointLimits limits_;
    bool useLimits_ = false;
    std::unique_ptr<physics_detail::JointState> state_;
};

}  // namespace engine
