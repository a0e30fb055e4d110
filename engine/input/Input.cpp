/*
 * Turns queued device events into the per-frame state that the static queries read. Post only
 * queues. OnFrameBegin clears the one-frame values, takes the queue or a replay's frame, hands it
 * to the recorder, applies each event in order and then moves the key axes, so key, pointer and
 * touch state holds still until the next frame begins. The static queries go through the current
 * engine's Input and fall back to neutral values when there is none. Cursor settings travel the
 * other way: they are stored at once and reach the backend in OnFrameEnd.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Utf8.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kStickDeadZone = 0.19f;
constexpr float kKeySensitivity = 3.0f;
constexpr float kKeyGravity = 3.0f;
constexpr float kPointerAxisScale = 0.1f;
constexpr float kWheelAxisScale = 0.1f;

// inputString and lastRumble return references, so their fallbacks must outlive the call.
const std::string kNoText;
const RumbleRequest kNoRumble{};

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// NaN and both infinities give 0, so an infinite strength does not become full strength.
float Clamp01OrZero(float v) {
    return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
}

struct VirtualButton {
    std::string_view name;
    KeyCode keys[3];
};

constexpr VirtualButton kButtons[] = {
    {"Submit", {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::GamepadA}},
    {"Cancel", {KeyCode::Escape, KeyCode::GamepadB, KeyCode::None}},
    {"Jump", {KeyCode::Space, KeyCode::None, KeyCode::None}},
    {"Fire1", {KeyCode::Mouse0, KeyCode::LeftControl, KeyCode::None}},
    {"Fire2", {KeyCode::Mouse1, KeyCode::LeftAlt, KeyCode::None}},
};

}  // namespace

Input* Input::current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<Input>() : nullptr;
}

void Input::Post(InputEvent event) {
    pending_.push_back(std::move(event));
}

void Input::OnFrameBegin() {
    // Only the edges are cleared; `held` lasts until a release, a lost focus or, for pad keys, a
    // disconnect.
    for (ButtonState& k : keys_) k.down = k.up = false;
    pointerDelta_ = {};
    scroll_ = {};
    text_.clear();
    StartTouchFrame();

    // Events posted while applying (none today) wait for the next frame.
    std::vector<InputEvent> events;
    events.swap(pending_);
    // While replaying, events posted live are dropped: the swap has already emptied the queue.
    if (replay_) events = replay_->TakeFrame();
    const float dt = Engine::HasCurrent() ? Engine::Current().time().unscaledDeltaTime : 0.0f;
    // Recorded before they are applied and after the replay's swap, so the recorder gets exactly
    // what this frame acts on.
    if (recorder_) recorder_->OnFrameInput(dt, events);
    for (const InputEvent& e : events) std::visit([this](const auto& ev) { Apply(ev); }, e);

    // Runs after the events, so a key pressed this frame already moves its axis this frame.
    UpdateAxes(dt);
}

void Input::OnFrameEnd() {
    if (!backend_.applyCursor) return;
    // The backend is called only on a change; `cursorApplied_` makes the first frame pass the
    // initial state on as well.
    if (cursorApplied_ && appliedVisible_ == cursorVisible_ && appliedLock_ == cursorLock_) return;
    backend_.applyCursor(cursorVisible_, cursorLock_);
    cursorApplied_ = true;
    appliedVisible_ = cursorVisible_;
    appliedLock_ = cursorLock_;
}

void Input::Press(KeyCode key) {
    ButtonState& k = keys_[static_cast<std::size_t>(key)];
    // A second press of a held key gives no new `down`.
    if (k.held) return;
    k.held = true;
    k.down = true;
}

// A key pressed and released within one frame ends with `held` false but both `down` and `up`
// true, so polling once a frame still sees the tap.
void Input::Release(KeyCode key) {
    ButtonState& k = keys_[static_cast<std::size_t>(key)];
    if (!k.held) return;
    k.held = false;
    k.up = true;
}

void Input::Apply(const input_event::Key& e) {
    if (e.key == KeyCode::None || e.key >= KeyCode::Count) return;
    if (e.down) {
        // These keys go into the text as control characters, in order with typed text. Repeats
        // count here, so holding Backspace keeps deleting, but they never reach Press.
        if (e.key == KeyCode::Backspace) text_ += '\b';
        if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter) text_ += '\n';
        if (!e.repeat) Press(e.key);
    } else {
        Release(e.key);
    }
}

void Input::Apply(const input_event::PointerMoved& e) {
    // The position carries over between frames, so one NaN let in here would spoil later positions
    // and deltas too.
    if ((e.position && !Finite(*e.position)) || (e.delta && !Finite(*e.delta))) return;
    if (e.position && e.delta) {
        pointerDelta_ += *e.delta;
        pointer_ = *e.position;
    } else if (e.position) {
        // Without a reported delta, the movement is the distance from the last position. Moves add
        // up: from x = 10 to 14 and then to 20 in one frame gives 4 + 6 = 10.
        pointerDelta_ += *e.position - pointer_;
        pointer_ = *e.position;
    } else if (e.delta) {
        pointerDelta_ += *e.delta;
        pointer_ += *e.delta;
    }
}

void Input::Apply(const input_event::Scroll& e) {
    if (Finite(e.delta)) scroll_ += e.delta;
}

void Input::Apply(const input_event::Text& e) {
    text_ += SanitiseUtf8(e.utf8);
}

// Touches live one frame past their end so that Ended is seen once; a touch that
// began and ended between two frames reads Began, then Ended in the frame after.
void Input::StartTouchFrame() {
    std::erase_if(touches_,
                  [](const TouchRecord& r) { return r.touch.phase == TouchPhase::Ended; });
    for (TouchRecord& r : touches_) {
        // Deltas are measured from where the touch stood at the start of the frame.
        r.previous = r.touch.position;
        r.touch.deltaPosition = {};
        r.touch.phase = r.endNextFrame ? TouchPhase::Ended : TouchPhase::Stationary;
        r.endNextFrame = false;
    }
}

void Input::Apply(const input_event::Touch& e) {
    if (e.position && !Finite(*e.position)) return;
    // A touch that has ended or is due to end is no match, so a finger that lifts and lands again
    // within a frame gets a record of its own.
    auto live = std::find_if(touches_.begin(), touches_.end(), [&](const TouchRecord& r) {
        return r.finger == e.finger && r.touch.phase != TouchPhase::Ended && !r.endNextFrame;
    });
    using Kind = input_event::Touch::Kind;
    if (e.kind == Kind::Down) {
        if (live == touches_.end()) {
            // Takes the lowest id not in use; a touch in its Ended frame still holds its own. With
            // 0 and 2 taken, the new touch gets 1.
            int id = 0;
            while (std::any_of(touches_.begin(), touches_.end(),
                               [&](const TouchRecord& r) { return r.touch.fingerId == id; }))
                ++id;
            TouchRecord r;
            r.finger = e.finger;
            r.touch.fingerId = id;
            touches_.push_back(r);
            // push_back may move the records, so the iterator is taken again.
            live = touches_.end() - 1;
        }
        // A second touch-down of a finger already down (a lost release) starts it anew.
        live->touch.phase = TouchPhase::Began;
        live->touch.deltaPosition = {};
        if (e.position) live->touch.position = *e.position;
        live->previous = live->touch.position;
        return;
    }
    if (live == touches_.end()) return;
    Touch& t = live->touch;
    if (e.position) t.position = *e.position;
    // Set, not added: several moves in one frame leave the whole distance from `previous`. A touch
    // that began this frame keeps a zero delta.
    if (t.phase != TouchPhase::Began) t.deltaPosition = t.position - live->previous;
    if (e.kind == Kind::Moved) {
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    } else if (t.phase == TouchPhase::Began) {
        // Ending it now would hide Began, so StartTouchFrame turns it into Ended next frame.
        live->endNextFrame = true;
    } else {
        t.phase = TouchPhase::Ended;
    }
}

void Input::Apply(const input_event::GamepadAxisMoved& e) {
    const auto i = static_cast<std::size_t>(e.axis);
    if (i >= gamepadAxes_.size() || !std::isfinite(e.value)) return;
    // Triggers run from 0 to 1, the other axes from -1 to 1.
    const bool trigger = e.axis == GamepadAxis::LeftTrigger || e.axis == GamepadAxis::RightTrigger;
    gamepadAxes_[i] = Mathf::Clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::Apply(const input_event::GamepadConnection& e) {
    if (e.connected) {
        ++gamepads_;
        return;
    }
    gamepads_ = std::max(0, gamepads_ - 1);
    // A pad pulled out mid-press must not leave buttons held or a stick pushed.
    for (std::size_t i = 0; i < kKeyCodeCount; ++i)
        if (IsGamepadKey(static_cast<KeyCode>(i))) Release(static_cast<KeyCode>(i));
    gamepadAxes_.fill(0.0f);
}

// Ends whatever is held, as if let go: held keys report `up` this frame, and touches that began
// this frame still show Began before Ended. Release ignores keys that were not held.
void Input::Apply(const input_event::FocusLost&) {
    for (std::size_t i = 0; i < kKeyCodeCount; ++i) Release(static_cast<KeyCode>(i));
    gamepadAxes_.fill(0.0f);
    for (TouchRecord& r : touches_) {
        if (r.touch.phase == TouchPhase::Began)
            r.endNextFrame = true;
        else if (r.touch.phase != TouchPhase::Ended)
            r.touch.phase = TouchPhase::Ended;
    }
}

// Opposite keys held together cancel to 0; two keys for the same direction count once.
float Input::KeyValue(const KeyAxis& axis) const {
    const auto any = [this](const KeyCode(&keys)[2]) {
        return state(keys[0]).held || state(keys[1]).held;
    };
    return (any(axis.positive) ? 1.0f : 0.0f) - (any(axis.negative) ? 1.0f : 0.0f);
}

// Rescales what lies beyond the dead zone so the value grows from 0 instead of jumping at its
// edge: 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and copysign puts the direction back.
float Input::StickValue(GamepadAxis axis) const {
    const float v = gamepadAxes_[static_cast<std::size_t>(axis)];
    const float magnitude = std::fabs(v);
    if (magnitude < kStickDeadZone) return 0.0f;
    return std::copysign(std::min(1.0f, (magnitude - kStickDeadZone) / (1.0f - kStickDeadZone)), v);
}

void Input::UpdateAxes(float dt) {
    for (KeyAxis* axis : {&horizontal_, &vertical_}) {
        const float target = KeyValue(*axis);
        // On a reversal the value drops to 0 first, so the old direction does not linger: at 0.8
        // with the opposite key down and dt 0.1, it becomes 0 and then -0.3.
        if (target != 0.0f && axis->smoothed != 0.0f && (target > 0) != (axis->smoothed > 0))
            axis->smoothed = 0.0f;
        const float rate = target == 0.0f ? kKeyGravity : kKeySensitivity;
        axis->smoothed = Mathf::MoveTowards(axis->smoothed, target, rate * dt);
    }
}

// Returns false for an unknown name and leaves `out` alone, so callers set it beforehand.
bool Input::ReadAxis(std::string_view name, bool raw, float& out) const {
    if (name == "Horizontal" || name == "Vertical") {
        const KeyAxis& axis = name == "Horizontal" ? horizontal_ : vertical_;
        const float keys = raw ? KeyValue(axis) : axis.smoothed;
        // Keys and stick add up before the clamp: a held key (1) with the stick at 0.5 still reads
        // 1.
        out = Mathf::Clamp(keys + StickValue(axis.stick), -1.0f, 1.0f);
        return true;
    }
    if (name == "Mouse X") {
        // Not clamped: a 25 pixel move reads 2.5 before the stick is added.
        out = pointerDelta_.x * kPointerAxisScale + StickValue(GamepadAxis::RightX);
        return true;
    }
    if (name == "Mouse Y") {
        out = pointerDelta_.y * kPointerAxisScale + StickValue(GamepadAxis::RightY);
        return true;
    }
    if (name == "Mouse ScrollWheel") {
        out = scroll_.y * kWheelAxisScale;
        return true;
    }
    return false;
}

// `field` selects held, down or up, so one search serves all three queries. With `down`, a second
// key of the same button fires again even while the first is held.
bool Input::ReadButton(std::string_view name, bool ButtonState::*field) const {
    for (const VirtualButton& b : kButtons) {
        if (b.name != name) continue;
        return std::any_of(std::begin(b.keys), std::end(b.keys),
                           [&](KeyCode k) { return k != KeyCode::None && state(k).*field; });
    }
    ReportUnknown("button", name);
    return false;
}

void Input::ReportUnknown(std::string_view kind, std::string_view name) const {
    // Logged once per name; a script asking every frame would otherwise flood the log.
    if (reportedNames_.find(name) != reportedNames_.end()) return;
    reportedNames_.emplace(name);
    Log::Error("Input " + std::string(kind) + " \"" + std::string(name) + "\" is not set up");
}

namespace {
// Returns by value, with the type taken from the fallback.
template <class F, class R>
R Read(F&& f, R fallback) {
    const Input* in = Input::current();
    return in ? f(*in) : fallback;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    // Checked first because the key is used as an index.
    if (key >= KeyCode::Count) return false;
    return Read([&](const Input& in) { return in.state(key).held; }, false);
}
bool Input::GetKeyDown(KeyCode key) {
    if (key >= KeyCode::Count) return false;
    return Read([&](const Input& in) { return in.state(key).down; }, false);
}
bool Input::GetKeyUp(KeyCode key) {
    if (key >= KeyCode::Count) return false;
    return Read([&](const Input& in) { return in.state(key).up; }, false);
}
bool Input::GetMouseButton(int button) {
    const KeyCode key = MouseButtonKey(button);
    return key != KeyCode::None && GetKey(key);
}
bool Input::GetMouseButtonDown(int button) {
    const KeyCode key = MouseButtonKey(button);
    return key != KeyCode::None && GetKeyDown(key);
}
bool Input::GetMouseButtonUp(int button) {
    const KeyCode key = MouseButtonKey(button);
    return key != KeyCode::None && GetKeyUp(key);
}
bool Input::GetButton(std::string_view name) {
    return Read([&](const Input& in) { return in.ReadButton(name, &ButtonState::held); }, false);
}
bool Input::GetButtonDown(std::string_view name) {
    return Read([&](const Input& in) { return in.ReadButton(name, &ButtonState::down); }, false);
}
bool Input::GetButtonUp(std::string_view name) {
    return Read([&](const Input& in) { return in.ReadButton(name, &ButtonState::up); }, false);
}
float Input::GetAxis(std::string_view name) {
    return Read(
        [&](const Input& in) {
            float v = 0;
            if (!in.ReadAxis(name, false, v)) in.ReportUnknown("axis", name);
            return v;
        },
        0.0f);
}
float Input::GetAxisRaw(std::string_view name) {
    return Read(
        [&](const Input& in) {
            float v = 0;
            if (!in.ReadAxis(name, true, v)) in.ReportUnknown("axis", name);
            return v;
        },
        0.0f);
}
// The stored value without the dead zone, unlike the sticks read through GetAxis.
float Input::GetGamepadAxis(GamepadAxis axis) {
    const auto i = static_cast<std::size_t>(axis);
    return Read(
        [&](const Input& in) { return i < in.gamepadAxes_.size() ? in.gamepadAxes_[i] : 0.0f; },
        0.0f);
}
Vector3 Input::mousePosition() {
    return Read([](const Input& in) { return Vector3(in.pointer_.x, in.pointer_.y, 0); },
                Vector3{});
}
Vector2 Input::mouseDelta() {
    return Read([](const Input& in) { return in.pointerDelta_; }, Vector2{});
}
Vector2 Input::mouseScrollDelta() {
    return Read([](const Input& in) { return in.scroll_; }, Vector2{});
}
// Mouse and gamepad buttons are key codes too, so they count.
bool Input::anyKey() {
    return Read(
        [](const Input& in) {
            return std::any_of(in.keys_.begin(), in.keys_.end(),
                               [](const ButtonState& k) { return k.held; });
        },
        false);
}
bool Input::anyKeyDown() {
    return Read(
        [](const Input& in) {
            return std::any_of(in.keys_.begin(), in.keys_.end(),
                               [](const ButtonState& k) { return k.down; });
        },
        false);
}
// The reference shows the live text, which the next OnFrameBegin clears; copy it to keep it
// longer.
const std::string& Input::inputString() {
    const Input* in = current();
    return in ? in->text_ : kNoText;
}
int Input::touchCount() {
    return Read([](const Input& in) { return static_cast<int>(in.touches_.size()); }, 0);
}
// `index` is a place in the list, not a fingerId, and places shift when ended touches are removed.
Touch Input::GetTouch(int index) {
    const Input* in = current();
    if (!in || index < 0 || index >= static_cast<int>(in->touches_.size())) {
        Log::Error("Input.GetTouch: no touch " + std::to_string(index) + " (there are " +
                   std::to_string(in ? in->touches_.size() : 0) + ")");
        return {};
    }
    return in->touches_[static_cast<std::size_t>(index)].touch;
}
int Input::gamepadCount() {
    return Read([](const Input& in) { return in.gamepads_; }, 0);
}
bool Input::cursorVisible() {
    return Read([](const Input& in) { return in.cursorVisible_; }, true);
}
void Input::SetCursorVisible(bool visible) {
    if (Input* in = current()) in->cursorVisible_ = visible;
}
CursorLockMode Input::cursorLockState() {
    return Read([](const Input& in) { return in.cursorLock_; }, CursorLockMode::None);
}
void Input::SetCursorLockState(CursorLockMode mode) {
    if (Input* in = current()) in->cursorLock_ = mode;
}
void Input::Rumble(float lowFrequency, float highFrequency, float seconds) {
    Input* in = current();
    if (!in) return;
    RumbleRequest r;
    r.lowFrequency = Clamp01OrZero(lowFrequency);
    r.highFrequency = Clamp01OrZero(highFrequency);
    r.seconds = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    // Engine::Current can be used here because current() has already found an engine.
    r.requestedAt = Engine::Current().time().unscaledTime;
    // Stored and counted even when the backend has no rumble, so requests can be checked without a
    // device.
    in->lastRumble_ = r;
    ++in->rumbleCount_;
    if (in->backend_.rumble) in->backend_.rumble(r);
}
const RumbleRequest& Input::lastRumble() {
    const Input* in = current();
    return in ? in->lastRumble_ : kNoRumble;
}
int Input::rumbleCount() {
    return Read([](const Input& in) { return in.rumbleCount_; }, 0);
}

}  // namespace engine
