#pragma once

#include <memory>
#include <string_view>

#include "core/GameTypes.h"
#include "engine/core/Template.h"
#include "engine/ui/Sprite.h"

namespace engine {
class ParticleSystem;
class Texture;
}  // namespace engine

namespace zarnoth {

// The effect resource a unit made invincible by an advertisement carries.
inline constexpr const char* kDeternalEffectPath = "aaa/DeternalEffect";

// The battle effects, built from particle systems, and the element icons. Build
// one library after the engine exists and keep it as long as effects are
// instantiated (the templates live outside every scene).
//
// Every effect keeps emitting until StopEffectEmission is called on its copy,
// except `hitEffect`, a single burst; the game destroys each copy itself.
class EffectLibrary {
  public:
    EffectLibrary();
    ~EffectLibrary();
    EffectLibrary(const EffectLibrary&) = delete;
    EffectLibrary& operator=(const EffectLibrary&) = delete;

    // Sparks at the attack point of every hit.
    const engine::Template& hitEffect() const { return *hitEffect_; }
    // The flames of a breath, pouring along the copy's up axis in the breath's cone.
    const engine::Template& breathEffect() const { return *breathEffect_; }
    // The arrival flashes of units by element: embers, splash, dust, swirl.
    const engine::Template& spawnEffectFire() const { return *spawnEffectFire_; }
    const engine::Template& spawnEffectWater() const { return *spawnEffectWater_; }
    const engine::Template& spawnEffectRock() const { return *spawnEffectRock_; }
    const engine::Template& spawnEffectAir() const { return *spawnEffectAir_; }
    // The puff over a dead unit cleared away between waves.
    const engine::Template& removeEffect() const { return *removeEffect_; }
    // The golden aura of an invincible unit.
    const engine::Template& deternalEffect() const { return *deternalEffect_; }

    // The effect resources the game loads by path (kDeternalEffectPath); null for
    // an unknown path.
    const engine::Template* Load(std::string_view path) const;

    // The element icons `weak_fire`, `weak_water`, `weak_rock`, `weak_air`;
    // null for `none`.
    std::shared_ptr<const engine::Sprite> ElementIcon(MaterialType element) const;
    // Adds the four icons to the sprite registry under their names.
    void RegisterElementIcons() const;

  private:
    std::unique_ptr<engine::Template> hitEffect_, breathEffect_, spawnEffectFire_,
        spawnEffectWater_, spawnEffectRock_, spawnEffectAir_, removeEffect_, deternalEffect_;
    std::shared_ptr<const engine::Sprite> icons_[materialTypeCount];
};

// Stops every particle system of an effect copy; its particles fade out.
void StopEffectEmission(engine::GameObject& effect);
// True while any particle system of the copy still emits or shows particles.
bool EffectIsAlive(const engine::GameObject& effect);

// The particle looks the game's effects and maps are made of, set on a system.
void HitSparks(engine::ParticleSystem& ps);
// Coloured by the element; rock raises dust that falls, the others glow and rise.
void ArrivalFlash(engine::ParticleSystem& ps, MaterialType element);
void RemovalPuff(engine::ParticleSystem& ps);
void Smoke(engine::ParticleSystem& ps);

// A 32 x 32 picture of the element, drawn in code.
std::shared_ptr<engine::Texture> MakeElementIconTexture(MaterialType element);

}  // namespace zarnoth
