/*
 * Reads and adjusts the clock values of the current engine, and measures the time between frames.
 * Inside a fixed step, time() and deltaTime() report the fixed clock, so the same game code works
 * in both kinds of update.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
TimeState& T() {
    return Engine::Current().time();
}
}  // namespace

float Time::time() {
    const TimeState& t = T();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::deltaTime() {
    const TimeState& t = T();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(T().fixedTime);
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Values at or below the threshold are ignored and the old step stays.
    if (seconds > 0.0001f) T().fixedDeltaTime = seconds;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so game time can stop but not be set to run backwards.
    T().timeScale = scale < 0 ? 0 : scale;
}
float Time::maximumDeltaTime() {
    return T().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0) T().maximumDeltaTime = seconds;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(T().realtime);
}
long long Time::frameCount() {
    return T().frameCount;
}
bool Time::inFixedTimeStep() {
    return T().inFixedStep;
}

// The first call only sets the reference point and returns 0. A clock that steps back also yields
// 0 but still moves the reference: readings 5.0, 4.8, 5.0 give 0, 0, 0.2.
double FrameClock::Advance(double now) {
    if (!started_) {
        started_ = true;
        last_ = now;
        return 0.0;
    }
    double dt = now - last_;
    last_ = now;
    return dt > 0 ? dt : 0.0;
}

}  // namespace engine
