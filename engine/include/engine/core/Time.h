#pragma once

namespace engine {

// The frame clock of the running engine. Inside FixedUpdate and the physics step,
// time() and deltaTime() read the fixed-step values.
namespace Time {
float time();
float deltaTime();
float unscaledTime();
float unscaledDeltaTime();
float fixedTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float timeScale();
void SetTimeScale(float scale);
// The longest frame the game simulates; longer frames are cut to this (0.3333 s).
float maximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
float realtimeSinceStartup();
long long frameCount();
bool inFixedTimeStep();
}  // namespace Time

// Turns wall-clock readings into frame times: the first reading starts the clock,
// later ones give the time since the previous reading (never negative).
class FrameClock {
  public:
    double Advance(double nowSeconds);

  private:
    double last_ = 0;
    bool started_ = false;
};

}  // namespace engine
