#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

// One line of a script (format in docs/script-commands.md).
struct ScriptCommand {
    enum class Kind {
        Press,
        Release,
        Tap,
        Pointer,
        PointerDown,
        PointerUp,
        PointerClick,
        Click,
        Select,
        Type,
        Screenshot,
        Quit
    };
    long long frame = 0;
    int line = 0;
    Kind kind = Kind::Quit;
    std::string argument;  // key name, element path or file
    std::string text;      // for Type
    Vector2 position{};
    int button = 0;
};

// Plays a script of timed commands (`--script FILE`): at the start of frame N
// (Time::frameCount() == N, the first frame being 1) it runs that frame's lines in
// file order. Keys, the pointer, screenshots and quitting go through the hooks;
// where a key or pointer hook is missing they go straight to the UI system, and a
// missing quit hook asks the engine to quit. UI-element commands run here: the
// element is found by name path and clicked, selected or typed into through the
// event system. A command that cannot run is logged as an error with its line.
class ScriptPlayer : public EngineSystem {
  public:
    struct Hooks {
        std::function<void(const std::string& key, bool down)> key;
        std::function<void(Vector2 position)> pointerMove;
        std::function<void(int button, bool down)> pointerButton;
        std::function<bool(const std::filesystem::path& file)> screenshot;
        std::function<void()> quit;
    };

    ScriptPlayer(std::vector<ScriptCommand> commands, std::string sourceName, Hooks hooks);

    // Parses a whole script; on the first bad line returns false with
    // "FILE:LINE: what was wrong" in `error`.
    static bool Parse(std::string_view text, std::string_view sourceName,
                      std::vector<ScriptCommand>& out, std::string& error);
    // Reads and parses a file; null with the error when it cannot.
    static std::unique_ptr<ScriptPlayer> Load(const std::filesystem::path& file, Hooks hooks,
                                              std::string& error);
    // The key names scripts may use.
    static bool IsKnownKey(std::string_view name);

    void OnFrameBegin() override;
    bool finished() const { return next_ >= commands_.size() && pending_.empty(); }
    // Commands that could not run.
    int failures() const { return failures_; }

  private:
    void Run(const ScriptCommand& c);
    void Fail(const ScriptCommand& c, const std::string& what);
    void Key(const std::string& key, bool down);
    void Button(int button, bool down);
    void Move(Vector2 position);
    std::vector<ScriptCommand> commands_;
    std::vector<ScriptCommand> pending_;  // releases due next frame (tap, click)
    std::string source_;
    Hooks hooks_;
    size_t next_ = 0;
    int failures_ = 0;
};

// Loads `file` and adds its player to the engine before any frame runs; false,
// with the file and line in `error`, when the script has a bad line. Add it before
// the input and UI systems so a line's keys count in its own frame.
bool InstallScriptPlayer(Engine& engine, const std::filesystem::path& file,
                         ScriptPlayer::Hooks hooks, std::string& error);

}  // namespace engine
