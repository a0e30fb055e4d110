// Music and interface sounds, and the sound assets the context reads at start.

#include <chrono>
#include <cmath>
#include <exception>
#include <future>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "battle/AnimalDeternalBuff.h"
#include "battle/SpeciesTemplates.h"
#include "camera/GameplayCamera.h"
#include "catalogue/SpeciesCatalogue.h"
#include "context/CTools.h"

#include "battle/AnimalDeternalBuff.h"
#include "core/CToolsUi.h"
#include "core/ContentPaths.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Texture.h"
#include "engine/ui/Slider.h"
#include "modes/MapScenes.h"
#include "persistence/PersistenData.h"
#include "render/Effects.h"
#include "render/SpeciesIcons.h"

namespace zarnoth {

namespace {

// The sounds are made by the synthesiser from the recipes in content/sounds; rendering
// them takes a while, so it happens once per process and every context shares them.
struct ContextSounds {
    // The battle tracks take most of the rendering, and no menu plays them: they render
    // on their own thread while the menu comes up.
    std::shared_future<std::vector<BattleTrack>> musics;
    // The menu's loop too: the menu comes up first and its music joins a moment later.
    std::shared_future<engine::AudioClipPtr> menuMusic;
    // A clip stays null when its recipe is missing or when RenderSounds fails before reaching it,
    // so code that plays one tests the pointer first.
    engine::AudioClipPtr click_forward, click_backward, skip_cutscene, smashedCutsceneSound,
        win_battle_sound, lose_battle_sound;
};

// The interface sounds, by recipe name.
constexpr std::pair<const char*, engine::AudioClipPtr ContextSounds::*> kInterfaceSounds[] = {
    {"click_forward", &ContextSounds::click_forward},
    {"click_backward", &ContextSounds::click_backward},
    {"skip_cutscene", &ContextSounds::skip_cutscene},
    {"smashedCutsceneSound", &ContextSounds::smashedCutsceneSound},
    {"win_battle_sound", &ContextSounds::win_battle_sound},
    {"lose_battle_sound", &ContextSounds::lose_battle_sound},
};

// Runs on its own thread with a SoundLibrary of its own, so it shares no library object with the
// menu or interface rendering. It keeps the music whose name starts with "battle_". A
// std::exception is logged here and becomes an empty list, so a later get() on the future returns
// no tracks instead of rethrowing in the middle of the game.
std::vector<BattleTrack> RenderBattleTracks() try {
    engine::SoundLibrary library = engine::SoundLibrary::LoadFolder(ContentDir() / "sounds");
    std::vector<std::string> tracks;
    for (const std::string& name : library.names())
        if (library.IsMusic(name) && name.starts_with("battle_")) tracks.push_back(name);
    library.Prepare(tracks);
    std::vector<BattleTrack> musics;
    for (const std::string& name : tracks)
        musics.push_back({library.Get(name), library.title(name)});
    return musics;
} catch (const std::exception& e) {
    engine::Log::Error(std::string("Error: ") + e.what());
    return {};
}

// Gives null both for a missing recipe and for a std::exception. A future that is ready can
// therefore still hold a null clip, and menuSound passes that null on to its caller.
engine::AudioClipPtr RenderMenuMusic() try {
    engine::SoundLibrary library = engine::SoundLibrary::LoadFolder(ContentDir() / "sounds");
    if (library.Has("menuSound")) return library.Get("menuSound");
    engine::Log::Warning("Sound 'menuSound' is missing from the content");
    return nullptr;
} catch (const std::exception& e) {
    engine::Log::Error(std::string("Error: ") + e.what());
    return nullptr;
}

// Starts the two music tasks first, then renders the short interface sounds on the calling thread,
// so these are done when it returns while the music may still be rendering.
ContextSounds RenderSounds() {
    ContextSounds sounds;
    try {
        // The futures must be kept: the last future of a std::async task waits for that task in
        // its destructor, so dropping one here would make the caller sit through the rendering. If
        // starting a task throws, its future stays empty, which is why the readers ask valid()
        // before using it.
        sounds.menuMusic = std::async(std::launch::async, RenderMenuMusic).share();
        sounds.musics = std::async(std::launch::async, RenderBattleTracks).share();
        engine::SoundLibrary library = engine::SoundLibrary::LoadFolder(ContentDir() / "sounds");
        std::vector<std::string> wanted;
        for (const auto& [name, member] : kInterfaceSounds) wanted.push_back(name);
        library.Prepare(wanted);
        // Get is called just for names the library has; a missing one costs a warning and leaves
        // its member null, and the loop goes on to the next sound.
        for (const auto& [name, member] : kInterfaceSounds) {
            if (library.Has(name))
                sounds.*member = library.Get(name);
            else
                engine::Log::Warning(std::string("Sound '") + name +
                                     "' is missing from the content");
        }
    } catch (const std::exception& e) {
        // The exception ends here, so the static in Sounds() counts as initialised: what was
        // filled before the failure is kept for the rest of the process and the rendering is not
        // tried again.
        engine::Log::Error(std::string("Error: ") + e.what());
    }
    return sounds;
}

// The first caller pays for RenderSounds; a caller on another thread waits until that
// initialisation is done. The object then lives until the process ends, so references to its
// futures stay valid across a coroutine's suspensions.
const ContextSounds& Sounds() {
    static const ContextSounds sounds = RenderSounds();
    return sounds;
}

// Read afresh at each use, so a slider moved during a fade takes effect on the fade's next step.
// Without a settings record the fallback volume applies.
float SettingsMusicVolume() {
    const std::optional<SavedSettings>& settings = PersistenData::records().settings;
    return settings ? settings->musicVolume : kFallbackMusicVolume;
}

}  // namespace

namespace {
// The marker over enemies: a red arrow pointing down at the unit, with a dark rim.
std::shared_ptr<engine::Texture> MakeEnemyIcon() {
    constexpr int kSize = 32;
    auto texture = std::make_shared<engine::Texture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        // Row y from the bottom: the arrow's half-width grows towards the top.
        const float half = static_cast<float>(y) * 0.5f;
        for (int x = 0; x < kSize; ++x) {
            // Distance from the centre line at 15.5, between the two middle columns, so the arrow
            // is symmetric. Row 0 has half = 0 and the smallest dx is 0.5, so it stays empty; row
            // 31 has half = 15.5 and fills the full width.
            const float dx = std::fabs(static_cast<float>(x) - (kSize - 1) * 0.5f);
            if (dx > half) continue;
            // The rim is the outer two units of each side plus the top two rows, 30 and 31. In row
            // 10 half is 5, so columns 11 to 20 are drawn and the two outermost on each side, with
            // dx 3.5 and 4.5, are dark. Rows 1 to 4 are too narrow for a fill and come out dark
            // throughout.
            const bool rim = dx > half - 2.0f || y > kSize - 3;
            texture->SetPixel(x, y,
                              rim ? engine::Color{0.25f, 0.02f, 0.02f, 1}
                                  : engine::Color{0.92f, 0.16f, 0.12f, 1});
        }
    }
    texture->Apply();
    return texture;
}
}  // namespace

void CTools::LoadAssets() {
    maps = MapSceneNames();
    enemyIcon = MakeEnemyIcon();
    gameCameraTemplate_ =
        std::make_unique<engine::Template>("GameCamera", [](engine::GameObject& root) {
            root.SetTag("MainCamera");
            root.AddComponent<engine::Camera>();
            root.AddComponent<engine::PostProcessLayer>();
            root.AddComponent<GameplayCamera>();
        });
    // Borrowed from gameCameraTemplate_, as the effect pointers below are from effects_. Whoever
    // replaces an owner must set its pointers again, or they point at a destroyed object.
    gameCamera = gameCameraTemplate_.get();
    effects_ = std::make_unique<EffectLibrary>();
    hitEffect = &effects_->hitEffect();
    breathEffect = &effects_->breathEffect();
    spawnEffectFire = &effects_->spawnEffectFire();
    spawnEffectWater = &effects_->spawnEffectWater();
    spawnEffectRock = &effects_->spawnEffectRock();
    spawnEffectAir = &effects_->spawnEffectAir();
    removeEffect = &effects_->removeEffect();
    // The invincibility's shimmer, for the buffs of this run's units.
    AnimalDeternalBuff::look().effectResource = effects_->Load(kDeternalEffectPath);
    weak_fire = effects_->ElementIcon(MaterialType::fire);
    weak_water = effects_->ElementIcon(MaterialType::water);
    weak_rock = effects_->ElementIcon(MaterialType::rock);
    weak_air = effects_->ElementIcon(MaterialType::air);
    effects_->RegisterElementIcons();
    // Rows that are already filled are reused, so a later context on the same data skips the
    // costly build. If a failure left them empty, the next LoadAssets tries again.
    if (SpeciesUnits::rows().animals.empty()) {
        // The species' attack and die sounds render when first played; the library caches
        // what it renders, so each thread's run keeps its own.
        static thread_local engine::SoundLibrary speciesSounds =
            engine::SoundLibrary::LoadFolder(ContentDir() / "sounds");
        try {
            // The library is handed over by address, and its sounds are rendered long after this
            // call; being static thread_local, it outlives LoadAssets.
            BuildSpeciesTemplates(LoadSpeciesCatalogue(ContentDir() / "species.json"),
                                  &speciesSounds);
            SpeciesIcons::RenderAll();
        } catch (const std::exception& e) {
            // A broken catalogue is logged and loading goes on, so the context still gets its
            // interface sounds below. The icons are skipped as well when the templates fail, since
            // both steps share one try.
            engine::Log::Error(std::string("Error: ") + e.what());
        }
    }
    // This can be the call that triggers the rendering; contexts loaded afterwards just copy the
    // finished clips.
    const ContextSounds& sounds = Sounds();
    click_forward = sounds.click_forward;
    click_backward = sounds.click_backward;
    skip_cutscene = sounds.skip_cutscene;
    smashedCutsceneSound = sounds.smashedCutsceneSound;
    win_battle_sound = sounds.win_battle_sound;
    lose_battle_sound = sounds.lose_battle_sound;
}

// Creates the music source on first use and keeps it in the shared state, not in the context. When
// the reference tests empty, a new source is added to the current context's object. Without a
// context the result is null, so callers check it.
engine::AudioSource* CTools::audioSource() {
    engine::Ref<engine::AudioSource>& AudioSourceCom = state().AudioSourceCom;
    if (!AudioSourceCom) {
        CTools* context = instance();
        if (!context) return nullptr;
        auto* source = context->gameObject()->AddComponent<engine::AudioSource>();
        // Just a starting level: PlauMusicByClip sets the real volume before it plays.
        source->SetVolume(state().musicLimiter * 0.7f);
        source->SetPlayOnAwake(false);
        source->SetLoop(true);
        AudioSourceCom = source;
    }
    return AudioSourceCom.get();
}

// A second source, kept apart from the music so that Stop, the fades and the music slider, which
// act on audioSource(), leave the clicks alone. It is made on demand in the same way and keeps its
// fixed volume.
engine::AudioSource* CTools::effectsSource() {
    engine::Ref<engine::AudioSource>& effectAudioSource = state().effectAudioSource;
    if (!effectAudioSource) {
        CTools* context = instance();
        if (!context) return nullptr;
        auto* source = context->gameObject()->AddComponent<engine::AudioSource>();
        source->SetVolume(0.7f);
        source->SetPlayOnAwake(false);
        source->SetLoop(false);
        effectAudioSource = source;
    }
    return effectAudioSource.get();
}

// Stays silent when there is no context, no source or no rendered clip, so callers need no checks
// of their own.
void CTools::PlayOneShotforward() {
    CTools* context = instance();
    engine::AudioSource* source = effectsSource();
    if (context && source && context->click_forward) source->PlayOneShot(context->click_forward);
}

// Closing the pause panel plays this, and so does a scene change, because LoadLevel closes the
// panel through the same method.
void CTools::PlayOneShotbackward() {
    CTools* context = instance();
    engine::AudioSource* source = effectsSource();
    if (context && source && context->click_backward) source->PlayOneShot(context->click_backward);
}

// get() waits for the rendering, so an early call can stall the calling thread; PlayMenuMusic is
// the way to start the loop without waiting.
engine::AudioClipPtr CTools::menuSound() {
    const auto& music = Sounds().menuMusic;
    return music.valid() ? music.get() : nullptr;
}

void CTools::PlayMenuMusic() {
    const auto& music = Sounds().menuMusic;
    if (!music.valid()) return;
    // A zero wait just polls. The task was started with std::launch::async, so the status cannot
    // be deferred and does become ready in the end.
    if (music.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        PlauMusicByClip(music.get());
        return;
    }
    if (CTools* context = instance()) context->StartCoroutine(context->MenuMusicWhenReady());
}

engine::Routine CTools::MenuMusicWhenReady() {
    const auto& music = Sounds().menuMusic;
    co_await engine::WaitUntil{
        [&music] { return music.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    // Unless the player has already left for a battle, whose music then plays.
    if (state().isOnMenu) PlauMusicByClip(music.get());
}

// Blocks until the battle tracks are rendered if they are not ready yet. The reference points into
// the future's shared state, or to the static empty list, so it stays valid after the call.
const std::vector<BattleTrack>& CTools::musics() {
    static const std::vector<BattleTrack> none;
    const auto& tracks = Sounds().musics;
    return tracks.valid() ? tracks.get() : none;
}

// The argument is an index into musics(), and one out of range means a random track: with four
// tracks 0 to 3 pick one, while -1 or 4 go to PlayMusicRandom. With no tracks at all, that method
// logs the warning.
void CTools::PlayMusic(int length) {
    CTools* context = instance();
    if (!context) return;
    if (length < 0 || length >= static_cast<int>(musics().size())) {
        PlayMusicRandom();
        return;
    }
    PlauMusicByClip(musics()[length].clip);
}

void CTools::PlayMusicRandom() {
    CTools* context = instance();
    if (!context) return;
    if (musics().empty()) {
        engine::Log::Warning("There is no battle music to play");
        return;
    }
    const int index = engine::Random::Range(0, static_cast<int>(musics().size()));
    PlauMusicByClip(musics()[index].clip);
}

// Clearing musicFading comes first, so that a MusicFade still running leaves its loop at its next
// check and does not stop the new clip.
void CTools::PlauMusicByClip(const engine::AudioClipPtr& audioClip) {
    ContextState& context = state();
    context.musicFading = false;
    engine::AudioSource* source = audioSource();
    if (!source) return;
    source->Stop();
    source->SetClip(audioClip);
    // A fade leaves this factor near 0, so it must go back to 1 or the new clip would be almost
    // silent. The source gets the product of fade factor, music setting and limiter: 0.5 * 0.8 * 1
    // gives 0.4.
    context.musicvolume = 1;
    source->SetVolume(context.musicvolume * SettingsMusicVolume() * context.musicLimiter);
    source->Play();
}

// Despite its name, the argument is the length of a fade to silence in seconds, not a level;
// LoadLevel passes 1.
void CTools::SetMusicVolum(float volum) {
    if (CTools* context = instance()) context->StartCoroutine(context->MusicFade(volum));
}

engine::Routine CTools::MusicFade(float volum) {
    // The session outlives the routines of its engine's objects.
    ContextState& context = state();
    context.musicFading = true;
    // Fading from the present factor avoids a jump when an earlier fade was cut short. With volum
    // = 1 and a start of 1, the factor is 0.75 after 0.25 s. A volum of 0 skips the loop, and with
    // it the division, and stops the music at once.
    const float startValue = context.musicvolume;
    float elapsed = 0;
    while (elapsed < volum && context.musicFading) {
        context.musicvolume = engine::Mathf::Lerp(startValue, 0, elapsed / volum);
        if (engine::AudioSource* source = audioSource())
            source->SetVolume(context.musicvolume * SettingsMusicVolume() * context.musicLimiter);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // A clip started meanwhile cleared the flag: its music keeps playing.
    if (context.musicFading) {
        // The source stops but musicvolume keeps its last small value until PlauMusicByClip resets
        // it.
        if (engine::AudioSource* source = audioSource()) source->Stop();
        context.musicFading = false;
    }
}

// Copies both sliders into the settings record in memory; setPauseLCLState writes it out when the
// panel closes. The global volume goes to the listener, the music volume to the music source.
void CTools::UpdateAudioSettings() {
    std::optional<SavedSettings>& settings = PersistenData::records().settings;
    if (auto* global = context_ui::Component<engine::Slider>("PausePanel/SETTINGS/global_volume")) {
        engine::AudioListener::SetVolume(global->value());
        if (settings) settings->audioVolume = global->value();
    }
    if (auto* music = context_ui::Component<engine::Slider>("PausePanel/SETTINGS/music_volume")) {
        if (settings) settings->musicVolume = music->value();
        // Uses the slider's own value, so the change is heard even without a settings record, and
        // keeps the fade factor so that a running fade does not jump.
        const ContextState& context = state();
        if (engine::AudioSource* source = audioSource())
            source->SetVolume(context.musicvolume * music->value() * context.musicLimiter);
    }
}

}  // namespace zarnoth
