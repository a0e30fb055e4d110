// What the layers below the context ask of it (ContextServices), answered by the running
// context: the static calls as they are, the others on the context object of the scene.

#include "core/BattleSpeed.h"
#include "core/CTools.h"
#include "core/ContextServices.h"
#include "engine/audio/AudioSource.h"
#include "host/Advertisment.h"
#include "host/AndroidTool.h"

namespace zarnoth {

namespace {

// Shared by every run of the process: it holds nothing, each call finds the context of the
// session running on its thread.
class CToolsServices : public ContextServices {
  public:
    // Not a silent test: instance() may search the scene, and it logs an error when it finds no
    // context.
    bool HasContext() override { return CTools::instance() != nullptr; }
    void PlayOneShotforward() override { CTools::PlayOneShotforward(); }
    void PlayOneShotbackward() override { CTools::PlayOneShotbackward(); }
    // Stays silent when there is no context, when the chosen clip is empty or when there is no
    // effects source.
    void PlayOneShot(ContextSound sound) override {
        CTools* context = CTools::instance();
        if (!context) return;
        const engine::AudioClipPtr& clip = ClipOf(*context, sound);
        if (!clip) return;
        if (engine::AudioSource* effects = CTools::effectsSource()) effects->PlayOneShot(clip);
    }
    void PlayMusic(int length) override { CTools::PlayMusic(length); }
    void PlayMenuMusic() override { CTools::PlayMenuMusic(); }
    void SetMusicVolum(float volum) override { CTools::SetMusicVolum(volum); }
    const std::vector<BattleTrack>& musics() override { return CTools::musics(); }

    void StartLoading(const std::string& str) override { CTools::StartLoading(str); }
    void LoadingFinish() override { CTools::LoadingFinish(); }
    void LoadLevelAsync(const std::string& levelName) override {
        CTools::LoadLevelAsync(levelName);
    }
    // Unlike LoadLevelAsync above, this runs on the context object, so without one the request is
    // dropped and no level starts loading.
    void StartLoadLevelAsync(const std::string& levelname) override {
        if (CTools* context = CTools::instance()) context->StartLoadLevelAsync(levelname);
    }
    void FadeScreenByColor(engine::Color color) override { CTools::FadeScreenByColor(color); }
    // Without a context the caller receives an empty routine instead of a fade, as it also does
    // from SetTimeScale below.
    engine::Routine FadeScreen(engine::Color color1, engine::Color color2) override {
        CTools* context = CTools::instance();
        return context ? context->FadeScreen(color1, color2) : engine::Routine{};
    }
    engine::RoutineHandle ShowCutScene() override { return CTools::ShowCutScene(); }
    engine::RoutineHandle HideCutScene() override { return CTools::HideCutScene(); }

    void setPauseLCLState(bool setpause) override { CTools::setPauseLCLState(setpause); }
    void SetTime() override { CTools::SetTime(); }
    engine::Routine SetTimeScale(float float1, float float2) override {
        CTools* context = CTools::instance();
        return context ? context->SetTimeScale(float1, float2) : engine::Routine{};
    }
    void CycleBattleSpeed() override { BattleSpeed::Cycle(); }
    void ResetBattleSpeed() override { BattleSpeed::Reset(); }

    // The routine is started on the context object and not on whoever asked for it. Ownership
    // moves in with the argument; without a context it is never started, and the caller gets an
    // empty handle.
    engine::RoutineHandle StartRoutine(engine::Routine routine) override {
        CTools* context = CTools::instance();
        return context ? context->StartCoroutine(std::move(routine)) : engine::RoutineHandle{};
    }

    void ShowInsertAdWhileBtnMenuClicked() override {
        Advertisment::ShowInsertAdWhileBtnMenuClicked();
    }
    void Ad2Func() override { AndroidTool::single().Ad2Func(); }

    // Points into the context's own list, so it must not be kept beyond the life of that context.
    // Null means there is no context, which differs from an empty list.
    const std::vector<std::string>* maps() override {
        CTools* context = CTools::instance();
        return context ? &context->maps : nullptr;
    }
    const engine::Template* gameCamera() override {
        CTools* context = CTools::instance();
        return context ? context->gameCamera : nullptr;
    }
    // Returned as a shared pointer, so a caller that keeps it also keeps the texture alive, unlike
    // the plain pointers handed out by the neighbouring calls.
    std::shared_ptr<engine::Texture> enemyIcon() override {
        CTools* context = CTools::instance();
        return context ? context->enemyIcon : nullptr;
    }
    const engine::Template* removeEffect() override {
        CTools* context = CTools::instance();
        return context ? context->removeEffect : nullptr;
    }
    // Null can mean that there is no context, or that the context's own template for this type is
    // null, so callers need to check it either way.
    const engine::Template* GetSpawnEffectByMaterialType(MaterialType materialType) override {
        CTools* context = CTools::instance();
        return context ? context->GetSpawnEffectByMaterialType(materialType) : nullptr;
    }

  private:
    // Returns a reference to the context's member instead of a copy, so it is valid only as long
    // as that context exists.
    static const engine::AudioClipPtr& ClipOf(const CTools& context, ContextSound sound) {
        switch (sound) {
            case ContextSound::skip_cutscene:
                return context.skip_cutscene;
            case ContextSound::smashedCutsceneSound:
                return context.smashedCutsceneSound;
            case ContextSound::win_battle_sound:
                return context.win_battle_sound;
            // Leaves the switch for the return below, which also catches values outside the enum,
            // so the function ends in a valid reference for whatever it is given. With no default
            // case, a compiler can still warn about a sound added to the enum but not handled
            // here.
            case ContextSound::lose_battle_sound:
                break;
        }
        return context.lose_battle_sound;
    }
};

}  // namespace

// The object is created on the first call and the same one is returned afterwards. Its class is
// local to this source, so other code can reach it only through the ContextServices interface.
ContextServices& CTools::Services() {
    static CToolsServices services;
    return services;
}

}  // namespace zarnoth
