/*
 * Plays a text script of timed UI input against the running engine. Parse turns the text into
 * commands whose frames never decrease, and rejects the whole script at the first bad line.
 * OnFrameBegin then runs what is due, going through the hooks where they are set and otherwise
 * feeding the UiSystem directly. Taps and pointer clicks are split over two frames: the press runs
 * at once and the release waits in pending_. A command that fails while running is counted and
 * logged, and the script carries on.
 */
#include "engine/ui/ScriptPlayer.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/OutsideFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Splits a line into words; "double quotes" keep spaces, with \" and \\ inside.
bool Tokenise(std::string_view line, std::vector<std::string>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        // A quote is special just at the start of a word, so a"b stays one word with the quote in
        // it. An empty pair of quotes gives an empty word, which is how type can be given an empty
        // text.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash takes whichever character follows it literally, so an escaped quote
                // does not end the word.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return true;
}

// The whole word has to be a number, so "12px" fails. from_chars also accepts "inf" and "nan",
// which the finite check turns away.
bool ParseNumber(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// The numbers are used as indexes into the button arrays of UiInput when Button feeds the UI
// directly.
bool ParseButton(const std::string& s, int& out) {
    if (s == "left")
        out = 0;
    else if (s == "right")
        out = 1;
    else if (s == "middle")
        out = 2;
    else
        return false;
    return true;
}
}  // namespace

bool ScriptPlayer::IsKnownKey(std::string_view name) {
    return ParseKeyCode(name).has_value();
}

bool ScriptPlayer::Parse(std::string_view text, std::string_view sourceName,
                         std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    // Starts at 0, so "+5" on the first command means frame 5.
    long long previous = 0;
    int lineNo = 0;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the carriage return of a CRLF line in place, where it would become part
        // of the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Emptying out makes a failed parse leave no half-read script behind.
        auto bad = [&](const std::string& what) {
            error = std::string(sourceName) + ":" + std::to_string(lineNo) + ": " + what;
            out.clear();
            return false;
        };
        const size_t first = line.find_first_not_of(" \t");
        // A # counts as a comment just at the start of a line; after a command it would be read as
        // an extra argument. Having a non-blank character also guarantees at least one word, which
        // the access to w[0] needs.
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> w;
        std::string why;
        if (!Tokenise(line, w, why)) return bad(why);
        ScriptCommand c;
        c.line = lineNo;
        // The frame: N, or +N frames after the previous line's frame.
        const bool relative = w[0][0] == '+';
        const std::string digits = relative ? w[0].substr(1) : w[0];
        long long frame = 0;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
        // from_chars may stop early or read a minus sign, hence the checks for the end of the word
        // and for a negative value. "10x", "+" and "-3" are all refused.
        if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || frame < 0)
            return bad("expected a frame number (N or +N) first, got '" + w[0] + "'");
        // Checked before the addition, because signed overflow would be undefined.
        if (relative && frame > std::numeric_limits<long long>::max() - previous)
            return bad("frame " + std::to_string(previous) + " + " + digits +
                       " is beyond the last frame a script can name");
        // After a command on frame 10, "+5" gives frame 15.
        c.frame = relative ? previous + frame : frame;
        // OnFrameBegin walks the list once from the front, so a step back in time would run late,
        // not at its stated frame.
        if (!relative && c.frame < previous)
            return bad("frame " + std::to_string(c.frame) +
                       " comes before the previous line's frame " + std::to_string(previous));
        if (w.size() < 2) return bad("a command is missing after the frame");
        const std::string& verb = w[1];
        const size_t argc = w.size() - 2;
        // Both bounds are inclusive and count the words after the verb.
        auto args = [&](size_t lo, size_t hi) { return argc >= lo && argc <= hi; };
        // Reads w[at] and w[at + 1], so callers test the argument count first and rely on || to
        // stop there.
        auto position = [&](size_t at) {
            return ParseNumber(w[at], c.position.x) && ParseNumber(w[at + 1], c.position.y);
        };
        using K = ScriptCommand::Kind;
        if (verb == "press" || verb == "release" || verb == "tap") {
            if (!args(1, 1)) return bad(verb + " takes one key name");
            // Checking names here makes a misspelt key fail when the script is loaded, not in the
            // middle of a run.
            if (!IsKnownKey(w[2])) return bad("unknown key '" + w[2] + "'");
            c.kind = verb == "press" ? K::Press : verb == "release" ? K::Release : K::Tap;
            c.argument = w[2];
        } else if (verb == "pointer") {
            if (!args(2, 2) || !position(2)) return bad("pointer takes X Y (screen pixels)");
            c.kind = K::Pointer;
        } else if (verb == "pointer-down" || verb == "pointer-up") {
            if (!args(0, 1) || (argc == 1 && !ParseButton(w[2], c.button)))
                return bad(verb + " takes an optional button: left, right or middle");
            c.kind = verb == "pointer-down" ? K::PointerDown : K::PointerUp;
        } else if (verb == "pointer-click") {
            // The optional button is the third argument, after X and Y, and so sits at w[4].
            if (!args(2, 3) || !position(2) || (argc == 3 && !ParseButton(w[4], c.button)))
                return bad("pointer-click takes X Y and an optional button");
            c.kind = K::PointerClick;
        } else if (verb == "click" || verb == "select") {
            if (!args(1, 1)) return bad(verb + " takes one element path");
            c.kind = verb == "click" ? K::Click : K::Select;
            c.argument = w[2];
        } else if (verb == "type") {
            if (!args(2, 2)) return bad("type takes an element path and one (quoted) text");
            c.kind = K::Type;
            c.argument = w[2];
            c.text = w[3];
        } else if (verb == "screenshot") {
            if (!args(1, 1)) return bad("screenshot takes one file name");
            c.kind = K::Screenshot;
            c.argument = w[2];
        } else if (verb == "quit") {
            if (!args(0, 0)) return bad("quit takes nothing");
            c.kind = K::Quit;
        } else {
            return bad("unknown command '" + verb + "'");
        }
        previous = c.frame;
        out.push_back(std::move(c));
    }
    return true;
}

// Returns null with error set when the file cannot be read or parsed. The file name is kept as the
// source name that prefixes messages from both Parse and Fail.
std::unique_ptr<ScriptPlayer> ScriptPlayer::Load(const std::filesystem::path& file, Hooks hooks,
                                                 std::string& error) {
    std::string text;
    if (!ReadOutsideFile(file, kScriptFile, text, error)) return nullptr;
    std::vector<ScriptCommand> commands;
    if (!Parse(text, file.string(), commands, error)) return nullptr;
    return std::make_unique<ScriptPlayer>(std::move(commands), file.string(), std::move(hooks));
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::string sourceName, Hooks hooks)
    : commands_(std::move(commands)), source_(std::move(sourceName)), hooks_(std::move(hooks)) {}

void ScriptPlayer::OnFrameBegin() {
    const long long frame = Time::frameCount();
    std::vector<ScriptCommand> due;
    // Swapped out first, because Run can add to pending_; what it adds now waits for the next
    // frame. The releases held over from the last frame run before new commands, so a key is let
    // go before the script can press it again.
    due.swap(pending_);
    for (const ScriptCommand& c : due) Run(c);
    while (next_ < commands_.size() && commands_[next_].frame <= frame) Run(commands_[next_++]);
}

// Does not stop the script; later commands still run.
void ScriptPlayer::Fail(const ScriptCommand& c, const std::string& what) {
    ++failures_;
    Log::Error(source_ + ":" + std::to_string(c.line) + ": " + what);
}

namespace {
// Null when there is no current engine or it has no UiSystem, so callers must check.
UiSystem* Ui() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<UiSystem>() : nullptr;
}
}  // namespace

void ScriptPlayer::Key(const std::string& key, bool down) {
    // A hook replaces the direct path completely and receives releases as well as presses.
    if (hooks_.key) {
        hooks_.key(key, down);
        return;
    }
    UiSystem* ui = Ui();
    const std::optional<KeyCode> code = ParseKeyCode(key);
    // Without a hook just presses reach the UI, so the release half of a tap has no effect on this
    // path.
    if (!ui || !down || !code) return;
    UiInput in;
    in.up = *code == KeyCode::UpArrow;
    in.down = *code == KeyCode::DownArrow;
    in.left = *code == KeyCode::LeftArrow;
    in.right = *code == KeyCode::RightArrow;
    in.submit = *code == KeyCode::Return;
    in.cancel = *code == KeyCode::Escape;
    in.backspace = *code == KeyCode::Backspace;
    in.deleteForward = *code == KeyCode::Delete;
    in.home = *code == KeyCode::Home;
    in.end = *code == KeyCode::End;
    ui->Feed(in);
}

void ScriptPlayer::Move(Vector2 p) {
    if (hooks_.pointerMove) {
        hooks_.pointerMove(p);
        return;
    }
    if (UiSystem* ui = Ui()) {
        UiInput in;
        in.pointerPresent = true;
        in.pointerPosition = p;
        ui->Feed(in);
    }
}

void ScriptPlayer::Button(int button, bool down) {
    if (hooks_.pointerButton) {
        hooks_.pointerButton(button, down);
        return;
    }
    if (UiSystem* ui = Ui()) {
        UiInput in;
        (down ? in.buttonPressed : in.buttonReleased)[button] = true;
        ui->Feed(in);
    }
}

void ScriptPlayer::Run(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Press:
            Key(c.argument, true);
            return;
        case K::Release:
            Key(c.argument, false);
            return;
        case K::Tap: {
            Key(c.argument, true);
            // A copy of the command keeps its line number, so a failure would still point at the
            // script line. Tapping on frame 10 presses there and releases on the next call of
            // OnFrameBegin.
            ScriptCommand up = c;
            up.kind = K::Release;
            pending_.push_back(up);
            return;
        }
        case K::Pointer:
            Move(c.position);
            return;
        case K::PointerDown:
            Button(c.button, true);
            return;
        case K::PointerUp:
            Button(c.button, false);
            return;
        case K::PointerClick: {
            // The pointer has to arrive before the button goes down, so that the press happens at
            // the given position.
            Move(c.position);
            Button(c.button, true);
            ScriptCommand up = c;
            up.kind = K::PointerUp;
            pending_.push_back(up);
            return;
        }
        case K::Click:
        case K::Select:
        case K::Type: {
            UiSystem* ui = Ui();
            if (!ui) return Fail(c, "there is no UI to reach '" + c.argument + "'");
            // Earlier commands may have changed the UI in this same frame, so the layout is
            // refreshed before the element is looked up and used.
            ui->UpdateLayout();
            GameObject* element = UiSystem::FindElement(c.argument);
            if (!element) return Fail(c, "no UI element '" + c.argument + "'");
            std::string why;
            if (c.kind == K::Click) {
                // The reason in why is written to follow the word "it" in the message.
                if (!ui->eventSystem().ClickElement(*element, &why))
                    Fail(c, "click on '" + c.argument + "': it " + why);
            } else if (c.kind == K::Type) {
                if (!ui->eventSystem().TypeInto(*element, c.text, &why))
                    Fail(c, "type into '" + c.argument + "': it " + why);
            } else {
                if (!element->activeInHierarchy())
                    return Fail(c, "select '" + c.argument + "': it is not active");
                if (!element->GetComponent<Selectable>())
                    Fail(c, "select '" + c.argument + "': it is not a control");
                ui->eventSystem().SetSelectedGameObject(element);
            }
            return;
        }
        case K::Screenshot:
            // An absent hook and a hook that returns false are reported as different failures.
            if (!hooks_.screenshot)
                return Fail(c,
                            "no screenshot writer in this run; '" + c.argument + "' not written");
            if (!hooks_.screenshot(c.argument))
                Fail(c, "screenshot '" + c.argument + "' could not be written");
            return;
        case K::Quit:
            // A quit hook takes the place of the engine's own request. With neither a hook nor a
            // current engine the command does nothing.
            if (hooks_.quit)
                hooks_.quit();
            else if (Engine::HasCurrent())
                Engine::Current().QuitRequested(true);
            return;
    }
}

// Loads before touching the engine, so a bad script returns false with error set and adds no
// system. On success the engine takes ownership of the player.
bool InstallScriptPlayer(Engine& engine, const std::filesystem::path& file,
                         ScriptPlayer::Hooks hooks, std::string& error) {
    auto player = ScriptPlayer::Load(file, std::move(hooks), error);
    if (!player) return false;
    engine.AddSystemAs<ScriptPlayer>(std::move(player));
    return true;
}

}  // namespace engine
