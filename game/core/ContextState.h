#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/ColorMess.h"
#include "core/GameTypes.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/gui/GUI.h"

namespace engine {
class AudioSource;
class Camera;
class GameObject;
class Texture;
}  // namespace engine

namespace zarnoth {

class CTools;

// The game context's state of a run: what the first context and its routines set and every
// scene reads (pause, loading, fades, the music's volume, the messages, the objects found
// once). One per game session; it outlives the scenes of the run. `ContextState::current()`
// (`CTools::state()` in the context's own code).
struct ContextState {
    // --- written before the game boots (command line, tools) ---------------------------
    // The language the first context starts in instead of the remembered one (--language).
    std::optional<LanguageType> startLanguage;
    // The graphics quality level the first context applies; -1: the remembered one, else
    // one for the graphics device (QualityManager::SetsavedGraphicSetting).
    int savedGraphicSetting = -1;

    // --- the run's flags ----------------------------------------------------------------
    int gameVersion = 4;
    bool isOnMenu = true;
    bool animationsON = true;
    bool loadingState = false;
    bool isLoading = false;
    bool isPaused = false;
    bool guiState = true;
    bool isFading = false;
    // The first context has settled; copies brought by later scenes destroy themselves.
    bool alreadyExists = false;
    // The physics step outside slow motion.
    float fixedScale = 0.02f;
    // Whole seconds of game time at the last settings save on resume.
    int currentTime = 0;
    // The volumes that save wrote (-1: none yet); a resume with others saves at once.
    float savedMusicVolume = -1;
    float savedAudioVolume = -1;
    // Game time until which the damage flash shows.
    float damagetime = 0;

    // --- music ----------------------------------------------------------------------------
    float musicLimiter = 0.7f;
    bool musicFading = false;
    float musicvolume = 1.0f;

    // --- on-screen messages and overlay drawing ------------------------------------------
    std::vector<ColorMess> ColorMessList;
    engine::GUIStyle labelGuiStyle;
    // The solid boxes: the shared box look with the 1x1 texture of the current colour.
    engine::GUIStyle solidBoxStyle;
    std::shared_ptr<engine::Texture> backgroundTex;
    engine::Color _currentColor = engine::Color::clear();

    // --- objects found once and kept while they live --------------------------------------
    engine::Ref<engine::AudioSource> AudioSourceCom;
    engine::Ref<engine::AudioSource> effectAudioSource;
    engine::Ref<engine::Camera> currentMainCamera;
    engine::Ref<CTools> _instance;
    engine::Ref<engine::GameObject> _canvas;

    // The context state of the session the running engine belongs to.
    static ContextState& current();

    // --- what every layer reads of it -------------------------------------------------
    static bool isloading() { return current().loadingState; }
    static bool guiEnabled() {
        const ContextState& s = current();
        return s.guiState && !s.loadingState;
    }
    // The UI root ("Canvas") of the scene, found once while it lives; null (with an error
    // logged) when the scene has none.
    static engine::GameObject* canvas();
    // The scene's main camera, found again when the kept one is gone or off.
    static engine::Camera* mainCamera();
    // The point is in front of the main camera.
    static bool InverseTransformPoint(engine::Vector3 point);
};

}  // namespace zarnoth
