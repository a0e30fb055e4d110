#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animation;

// Advances and evaluates every enabled Animation once a frame, at the render point
// (after LateUpdate; install it before the renderer so the world is drawn in this
// frame's pose), with the frame's scaled game time.
class AnimationSystem : public EngineSystem {
  public:
    // Whether an object is seen by some camera, asked for players that cull based on
    // renderers. The renderer provides it; until then every object counts as seen.
    using VisibilityTest = std::function<bool(const GameObject&)>;
    void SetVisibilityTest(VisibilityTest test) { visible_ = std::move(test); }
    // Off: the players keep their time, fades and ends but no pose is ever applied (a
    // run that nobody watches). On by default.
    void SetPosing(bool value) { posing_ = value; }
    bool posing() const { return posing_; }

    void OnAnimate() override;
    // Advances every player by dt seconds and poses it (what OnAnimate does with the
    // frame's game time).
    void Advance(float dt);

    int playerCount() const;

  private:
    friend class Animation;
    void Add(Animation& animation);
    void Remove(Animation& animation);

    std::vector<Animation*> players_;
    VisibilityTest visible_;
    bool iterating_ = false;
    bool holes_ = false;
    bool posing_ = true;
};

namespace animation {
// Adds the AnimationSystem to the engine (once) and returns it.
AnimationSystem* Install(Engine& engine);
}  // namespace animation

}  // namespace engine
