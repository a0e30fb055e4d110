#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ParticleShape { Sphere, Hemisphere, Cone };

// CPU particles in world space, drawn as camera-facing soft sprites. Emits a
// burst when it starts playing and `rateOverTime` particles a second while
// emitting; Stop ends the emission and lets the living particles finish.
class ParticleSystem : public Behaviour {
  public:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ~ParticleSystem() override;

    // Settings.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    Vector2 startLifetime{0.5f, 1.0f};  // min, max seconds
    Vector2 startSpeed{1.0f, 3.0f};
    Vector2 startSize{0.1f, 0.2f};
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};  // colour over life blends to this
    float endSizeFactor = 1.0f;  // size over life multiplies to this
    float gravityModifier = 0.0f;
    float drag = 0.0f;  // velocity lost per second, as a fraction
    float rateOverTime = 0.0f;
    int burstCount = 10;
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;  // degrees, around the object's up axis
    int maxParticles = 1000;
    bool additive = true;
    // Destroys the object once it stopped and the last particle died.
    bool destroyWhenDone = false;
    uint32_t seed = 1;

    void Play();
    void Stop();  // stops emitting
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    void CopyAuthored(const Component& source) override;

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age, lifetime, size;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    static const std::vector<ParticleSystem*>& All();

  private:
    float Rand01();
    void Simulate(float dt);
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float playTime_ = 0;
    float emitCarry_ = 0;
    uint32_t rng_ = 1;
};

}  // namespace engine
