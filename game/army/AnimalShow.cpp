#include "army/AnimalShow.h"

#include <exception>
#include <mutex>

#include "battle/AnimalBody.h"
#include "battle/AnimationManager.h"
#include "core/ContentPaths.h"
#include "core/ContextServices.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "input/ControllersManager.h"
#include "input/GamepadRumble.h"

namespace zarnoth {

namespace {
// Before this the show cannot be skipped; the shown animal comes to life then. A skip that
// cuts off more than the margin is heard.
constexpr float kIdleDelay = 1.5f;
constexpr float kSkipSoundMargin = 1.5f;
constexpr float kRumbleSeconds = 0.2f;

// The animal standing on `stand`: its first child not already on its way out (Destroy
// waits for the frame's end); null when none.
engine::GameObject* StandingAt(const engine::Transform* stand) {
    if (!stand) return nullptr;
    for (engine::Transform* child : stand->children())
        if (child->gameObject()->alive()) return child->gameObject();
    return nullptr;
}
}  // namespace

void ClearStand(const engine::Transform* stand) {
    if (engine::GameObject* shown = StandingAt(stand)) engine::Destroy(shown);
}

engine::AudioClipPtr ShowSound(const std::string& name) {
    try {
        // One library of content sounds for every show of every session; a recipe renders
        // when first asked for, under the lock, as sessions on other threads share it.
        static std::mutex guard;
        const std::lock_guard<std::mutex> lock(guard);
        static engine::SoundLibrary library =
            engine::SoundLibrary::LoadFolder(ContentDir() / "sounds");
        if (library.Has(name)) return library.Get(name);
        engine::Log::Warning("Sound '" + name + "' is missing from the content");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error: ") + e.what());
    }
    return nullptr;
}

void PutOnStand(engine::GameObject* unit, engine::Transform* stand) {
    engine::Transform* t = unit->transform();
    t->SetParent(stand);
    if (auto* body = unit->GetComponent<AnimalBody>()) body->Init();
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
}

engine::Routine PlayAnimalShow(engine::Animation* animationPtr, std::string clip,
                               engine::AudioSource* soundPtr, AnimalBody& u,
                               float finalPoseBeforeEnd, bool throughEnd) {
    const engine::Ref<AnimalBody> unit(&u);
    const engine::Ref<engine::Animation> animation(animationPtr);
    const engine::Ref<engine::AudioSource> sound(soundPtr);
    float length = 0;
    if (animation) {
        animation->Stop();
        if (animation->Play(clip)) {
            engine::AnimationState* state = animation->GetState(clip);
            state->SetTime(0);
            state->SetSpeed(1);
            length = state->length();
        }
    }
    if (sound) sound->Play();
    const float endTime = engine::Time::time() + length;

    co_await engine::WaitForSeconds{kIdleDelay};
    if (AnimalBody* shown = unit.get(); shown && shown->anim_idle)
        if (AnimationManager* driver = shown->animationManager.get())
            driver->PlayAnimation(shown->anim_idle);

    auto running = [&] {
        const float now = engine::Time::time();
        return throughEnd ? now <= endTime : now < endTime;
    };
    while (running() && !ControllersManager::isSkip()) co_await engine::WaitForFixedUpdate{};

    if (sound) sound->Stop();
    if (engine::Time::time() < endTime - kSkipSoundMargin)
        ContextServices::Get().PlayOneShot(ContextSound::skip_cutscene);
    if (GamepadRumble* rumble = GamepadRumble::pad().instance.get())
        rumble->SetFrequency(GamepadRumble::FrequencyType::highFrequency, kRumbleSeconds);
    if (animation)
        if (engine::AnimationState* state = animation->GetState(clip)) {
            state->SetTime(state->length() - finalPoseBeforeEnd);
            state->SetSpeed(0);
        }
}

}  // namespace zarnoth
