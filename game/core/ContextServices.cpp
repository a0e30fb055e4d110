#include "core/ContextServices.h"

#include "engine/core/Log.h"

namespace zarnoth {

namespace {

// A session whose context never started: nothing happens, no asset is found, and the
// first call of a session says which wire is missing. It holds nothing of its own, so one
// serves every session.
class Unwired : public ContextServices {
  public:
    // Even this probe triggers the report; false tells the caller that the calls needing a context
    // object will do nothing.
    bool HasContext() override {
        Report();
        return false;
    }
    void PlayOneShotforward() override { Report(); }
    void PlayOneShotbackward() override { Report(); }
    void PlayOneShot(ContextSound) override { Report(); }
    void PlayMusic(int) override { Report(); }
    void PlayMenuMusic() override { Report(); }
    void SetMusicVolum(float) override { Report(); }
    const std::vector<BattleTrack>& musics() override {
        Report();
        return noTracks_;
    }
    void StartLoading(const std::string&) override { Report(); }
    void LoadingFinish() override { Report(); }
    void LoadLevelAsync(const std::string&) override { Report(); }
    void StartLoadLevelAsync(const std::string&) override { Report(); }
    void FadeScreenByColor(engine::Color) override { Report(); }
    engine::Routine FadeScreen(engine::Color, engine::Color) override {
        Report();
        return {};
    }
    engine::RoutineHandle ShowCutScene() override {
        Report();
        return {};
    }
    engine::RoutineHandle HideCutScene() override {
        Report();
        return {};
    }
    void setPauseLCLState(bool) override { Report(); }
    void SetTime() override { Report(); }
    engine::Routine SetTimeScale(float, float) override {
        Report();
        return {};
    }
    void CycleBattleSpeed() override { Report(); }
    void ResetBattleSpeed() override { Report(); }
    engine::RoutineHandle StartRoutine(engine::Routine) override {
        Report();
        return {};
    }
    void ShowInsertAdWhileBtnMenuClicked() override { Report(); }
    void Ad2Func() override { Report(); }
    const std::vector<std::string>* maps() override {
        Report();
        return nullptr;
    }
    const engine::Template* gameCamera() override {
        Report();
        return nullptr;
    }
    std::shared_ptr<engine::Texture> enemyIcon() override {
        Report();
        return nullptr;
    }
    const engine::Template* removeEffect() override {
        Report();
        return nullptr;
    }
    const engine::Template* GetSpawnEffectByMaterialType(MaterialType) override {
        Report();
        return nullptr;
    }

  private:
    static void Report() {
        // Bound by reference to the session's wiring rather than kept as a static here: one
        // session logs once however many methods are called, and another session with its own
        // wiring reports again.
        bool& reported = ContextServices::wiring().reportedUnwired;
        if (!reported)
            engine::Log::Error(
                "Game context: no ContextServices handed down (the first game context provides "
                "them with ContextServices::Provide)");
        reported = true;
    }
    const std::vector<BattleTrack> noTracks_{};
};

Unwired& StandIn() {
    static Unwired unwired;
    return unwired;
}

}  // namespace

ContextServices& ContextServices::Get() {
    ContextServices* provided = wiring().provided;
    return provided ? *provided : StandIn();
}

}  // namespace zarnoth
