/*
 * Emits, moves and retires particles on the CPU. Play starts a run with a burst, and Update then
 * adds particles by rate, ages and moves them all, and ends the run once emission has stopped and
 * the last particle is gone. Enabled systems are listed in a registry, which the render queue
 * reads through All. Random draws come from a generator owned by the component, so a given seed
 * repeats the same effect for the same sequence of calls and frame times.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

using ParticleRegistry = detail::Registry<ParticleSystem>;

void ParticleSystem::Awake() {
    // A xorshift generator that holds zero stays at zero for good, so seed 0 becomes 1.
    rng_ = seed ? seed : 1;
}
// Code sets the look right after adding the component, so the first burst waits
// for Start.
void ParticleSystem::Start() {
    // If code has already called Play, starting again would fire the burst twice.
    if (playOnAwake && !playing_) Play();
}
void ParticleSystem::OnEnable() {
    ParticleRegistry::Add(this);
}
void ParticleSystem::OnDisable() {
    ParticleRegistry::Remove(this);
}
ParticleSystem::~ParticleSystem() {
    // Covers a component destroyed while still enabled. Removing one that is not listed does
    // nothing.
    ParticleRegistry::Remove(this);
}
const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return ParticleRegistry::List();
}

float ParticleSystem::Rand01() {
    // xorshift32: the particles' own stream, so effects never shift the game's draws.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Uses the top 24 bits, which a float holds exactly, so the result is at least 0 and always
    // below 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

// Restarts the clock and the burst but keeps particles that are still alive.
void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    playTime_ = 0;
    emitCarry_ = 0;
    Emit(burstCount);
}

// Living particles finish their lives; Update ends the run when none are left.
void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    const Vector3 origin = t->position();
    const Quaternion rot = t->rotation();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vector3 dir;
        if (shape == ParticleShape::Cone) {
            // The square root spreads directions evenly over the cone's opening; without it they
            // would crowd around the axis, which is the local up direction.
            float a = coneAngle * Mathf::Deg2Rad * std::sqrt(Rand01());
            float phi = 2.0f * Mathf::PI * Rand01();
            dir = rot *
                  Vector3{std::sin(a) * std::cos(phi), std::cos(a), std::sin(a) * std::sin(phi)};
        } else {
            // An even draw of height and an even draw of angle cover a sphere evenly. The
            // hemisphere folds the lower half up before rotating.
            float z = Rand01() * 2.0f - 1.0f, phi = 2.0f * Mathf::PI * Rand01();
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * std::cos(phi), z, r * std::sin(phi)};
            if (shape == ParticleShape::Hemisphere)
                dir = rot * Vector3{dir.x, std::fabs(dir.y), dir.z};
        }
        Particle p;
        // Each particle takes six draws in a fixed order. Adding or reordering one changes how
        // every existing seed looks.
        p.position = origin + dir * (shapeRadius * Rand01());
        p.velocity = dir * Mathf::LerpUnclamped(startSpeed.x, startSpeed.y, Rand01());
        p.age = 0;
        // The lower limit keeps the age / lifetime divisions below from dividing by zero.
        p.lifetime =
            std::max(0.01f, Mathf::LerpUnclamped(startLifetime.x, startLifetime.y, Rand01()));
        p.size = Mathf::LerpUnclamped(startSize.x, startSize.y, Rand01());
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    const Vector3 gravity = Vector3{0, -9.81f, 0} * gravityModifier;
    // Limited at zero so that strong drag or a long frame stops a particle instead of reversing
    // it. Drag 2 over 0.1 s keeps 0.8 of the speed.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    size_t w = 0;
    for (size_t r = 0; r < particles_.size(); ++r) {
        Particle p = particles_[r];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        // Survivors slide down over the dead in the same array, which keeps their order and needs
        // no second buffer.
        particles_[w++] = p;
    }
    particles_.resize(w);
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (playing_) {
        playTime_ += dt;
        if (emitting_ && rateOverTime > 0) {
            // Carries the fraction to the next frame. At 25 per second and 0.02 s frames, the sum
            // is 0.5 and then 1.0, so one particle appears every second frame. Without the carry
            // none ever would.
            emitCarry_ += rateOverTime * dt;
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (emitting_ && playTime_ >= duration) {
            if (looping) {
                playTime_ = 0;
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    // Runs even when not playing, so particles from a direct Emit call still move and die.
    Simulate(dt);
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
        if (destroyWhenDone) Destroy(gameObject());
    }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    return Color::Lerp(startColor, endColor, p.age / p.lifetime);
}

float ParticleSystem::SizeAt(const Particle& p) const {
    return p.size * Mathf::LerpUnclamped(1.0f, endSizeFactor, p.age / p.lifetime);
}

// Copies the settings but not the running state, such as living particles or the generator. The
// source must be a ParticleSystem, and a new setting has to be added here to survive copying.
void ParticleSystem::CopyAuthored(const Component& source) {
    const auto& s = static_cast<const ParticleSystem&>(source);
    duration = s.duration;
    looping = s.looping;
    playOnAwake = s.playOnAwake;
    startLifetime = s.startLifetime;
    startSpeed = s.startSpeed;
    startSize = s.startSize;
    startColor = s.startColor;
    endColor = s.endColor;
    endSizeFactor = s.endSizeFactor;
    gravityModifier = s.gravityModifier;
    drag = s.drag;
    rateOverTime = s.rateOverTime;
    burstCount = s.burstCount;
    shape = s.shape;
    shapeRadius = s.shapeRadius;
    coneAngle = s.coneAngle;
    maxParticles = s.maxParticles;
    additive = s.additive;
    destroyWhenDone = s.destroyWhenDone;
    seed = s.seed;
}

}  // namespace engine
