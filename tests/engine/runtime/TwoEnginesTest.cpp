/*
 * Plays a scripted headless game under two different plans, first each alone on the main thread,
 * then both at once on two threads, and compares the text records in full. Play gives a run its
 * own data folder, seed and engine; RunOn installs the runtime, registers the two scenes, steps
 * the frames and reads back the settings it made. The behaviours, the button handler and RunOn all
 * append to the run's one Record and draw from one random stream, so a change in the order of
 * events shows in the text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <barrier>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

// Two whole headless runs at once, one per thread, each stepping frames in step with the
// other, must each end exactly as the same run ends alone on the main thread.
namespace {

namespace fs = std::filesystem;

// At 1/60 second a frame this is 6 seconds of game time. The Dropper's twelve random waits take
// about 3 seconds at most and its last wait 1 more, which leaves room for the field scene and for
// the second click at frame 250 or 300.
constexpr int kFrames = 360;
// Both runs name the same layer, each after itself.
constexpr int kLayer = 9;

// What sets one run apart from the other: each reads back what it set, so a value that
// leaked from the other run's thread shows in its record.
struct Plan {
    std::string name;
    uint32_t seed;
    float fogDensity;
    float volume;
    Color guiTint;
    // Decides bloom as well: RunOn turns it on for a level above 0.
    int quality;
    // The button's place on the canvas (from its centre) and the frames the script clicks it.
    Vector2 button;
    // Both must lie below kFrames, or the record has no "click 2" line and the test fails.
    int firstClick, secondClick;
};

// What a run did, in the order it did it.
struct Record {
    std::string name;
    std::ostringstream out;
    int clicks = 0;
};

// Hexadecimal floating point keeps every bit, so two floats that differ only in the last place
// give different text, which a rounded decimal could hide. 0.5f, for example, prints as 0x1p-1.
// The longest double takes 24 characters, so 32 are enough.
std::string Bits(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
    return text;
}
std::string Bits(Vector3 v) {
    return Bits(v.x) + " " + Bits(v.y) + " " + Bits(v.z);
}
std::string Bits(Quaternion q) {
    return Bits(q.x) + " " + Bits(q.y) + " " + Bits(q.z) + " " + Bits(q.w);
}

// Lists bodies in the order FindObjectsOfType returns them, so that order has to repeat between
// runs just as the positions do.
void RecordBodies(Record& record) {
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>())
        record.out << body->gameObject()->name() << " " << Bits(body->position()) << " | "
                   << Bits(body->rotation()) << "\n";
}

// Drops crates from random places at random intervals, then moves the run to the field.
class Dropper : public Behaviour {
  public:
    Record* record = nullptr;
    const Template* crate = nullptr;

    void Start() override { StartCoroutine(Drop()); }

  private:
    Routine Drop() {
        for (int i = 0; i < 12; ++i) {
            co_await WaitForSeconds{Random::Range(0.05f, 0.25f)};
            // Braces evaluate their arguments from left to right, which fixes which draw becomes
            // x, y and z. Plain call parentheses would leave that order to the compiler.
            const Vector3 at{Random::Range(-4.0f, 4.0f), Random::Range(3.0f, 8.0f),
                             Random::Range(-4.0f, 4.0f)};
            GameObject* c =
                Instantiate(*crate, at, Quaternion::Euler(0, Random::Range(0.0f, 90.0f), 0));
            c->SetName("crate" + std::to_string(i));
            record->out << "drop " << i << " frame " << Time::frameCount() << "\n";
            Log::Info(record->name + ": crate " + std::to_string(i));
            // Puts a physics step between one drop and the next random wait, so the loop depends
            // on the fixed clock as well as on frame time.
            co_await WaitForFixedUpdate{};
        }
        co_await WaitForSeconds{1.0f};
        // The crates are written down here because the yard's objects go with the scene; the call
        // at the end of RunOn sees the field's balls instead.
        RecordBodies(*record);
        Engine::Current().LoadSceneAsync("field");
    }
};

// Kicks the field's balls now and then, at random.
class Kicker : public Behaviour {
  public:
    void Update() override {
        // The frame count is common to all balls, so the four of them kick in the same frame and
        // take their draws in the order their Updates run.
        if (Time::frameCount() % 9 != 0) return;
        if (auto* body = GetComponent<Rigidbody>())
            body->AddForce({Random::Range(-1.0f, 1.0f), 0, Random::Range(-0.5f, 0.5f)},
                           ForceMode::Impulse);
    }
};

// Survives the change of scene; draws every few frames and shows the clicks in the overlay.
class Keeper : public Behaviour {
  public:
    Record* record = nullptr;

    void Update() override {
        // Shares the random stream with the drops, kicks and clicks, so one extra or missing draw
        // elsewhere changes the numbers logged here from then on.
        if (Time::frameCount() % 7 == 0) record->out << "draw " << Random::Range(0, 100) << "\n";
    }
    void OnGUI() override {
        GUI::Label({10, 10, 300, 30}, record->name + " clicks " + std::to_string(record->clicks));
    }
};

// The canvas takes the plan's name, which makes the button's path "north/go" or "south/go", as the
// test expects for the selected object. Its reference size of 1280 by 720 is what the click
// position in RunOn is worked out from.
std::string Layout(const Plan& plan) {
    std::ostringstream json;
    json << R"({"format": 1, "root": {"name": ")" << plan.name << R"(", "type": "Canvas",)"
         << R"( "referenceResolution": [1280, 720], "children": [)"
         << R"({"name": "go", "type": "Button", "text": "Go", "onClick": "run.go", "rect":)"
         << R"( {"anchor": "center", "size": [160, 60], "position": [)" << plan.button.x << ", "
         << plan.button.y << "]}}]}}";
    return json.str();
}

// The box is 1 high and centred at y -0.5, so its top lies at y 0. It reaches 20 units each way
// from the middle, well beyond the 4 within which crates land and the 3 within which balls start.
GameObject* Ground() {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    return ground;
}

// Each scene calls this for its own camera; the expected "drawn 1" counts that single camera.
void Look() {
    GameObject* eye = GameObject::Create("Eye");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 6, -14});
    eye->transform()->SetEulerAngles({20, 0, 0});
    eye->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
}

// One whole headless run on `engine`, on the calling thread; `afterFrame` runs after each frame.
std::string RunOn(Engine& engine, const Plan& plan, const std::function<void()>& afterFrame) {
    // The button handler, both scene callbacks and the behaviours hold references or pointers to
    // locals of this function, such as record, crate and plan. Frames may therefore be stepped
    // only while this call is running.
    Record record;
    record.name = plan.name;
    const fs::path script = DataFolder::Path() / "run.script";
    // Half of 1280 by 720 is the canvas centre, to which the button's offset is added: north
    // clicks at 640, 360 and south, with 300 and -200, at 940, 160.
    const Vector2 click{640 + plan.button.x, 360 + plan.button.y};
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before InstallRuntime is given its path.
    std::ofstream(script) << plan.firstClick << " pointer-click " << click.x << " " << click.y
                          << "\n"
                          << plan.secondClick << " pointer-click " << click.x << " " << click.y
                          << "\n+5 select go\n";
    Runtime runtime;
    RuntimeOptions options;
    options.script = script;
    std::string error;
    // The error text becomes the whole record. It holds none of the lines the test looks for, so a
    // failed install cannot pass as a match.
    if (!InstallRuntime(engine, options, runtime, error)) return "cannot install: " + error;

    // Each click touches four things at once: the count, a preference, the random stream and the
    // log. The text "click 2" is what the test searches for.
    UiHandlers::Register("run.go", [&record](const UiEventArgs&) {
        ++record.clicks;
        Preferences::SetInt("clicks", record.clicks);
        record.out << "click " << record.clicks << " frame " << Time::frameCount() << " draw "
                   << Random::Range(0, 1000) << "\n";
        Log::Info(record.name + ": click");
    });
    AudioListener::SetVolume(plan.volume);
    Preferences::SetString("run", plan.name);
    GUI::SetColor(plan.guiTint);
    QualitySettings::SetQualityLevel(plan.quality);
    PostProcessProfile::SetOn(PostStage::Bloom, plan.quality > 0);
    SystemInfo::SetPlatform(plan.name);
    auto badge = std::make_shared<Sprite>();
    badge->name = "badge";
    // The width carries the seed, 11 or 29, so reading "badge" back tells which run's sprite is
    // found under the name both runs use.
    badge->size = {static_cast<float>(plan.seed), 1};
    SpriteRegistry::Register(badge);
    // One material serves the crates and the balls. With the shared sphere mesh it lets the four
    // balls go out as one draw call of four instances, the "drawn 1 1 4" of the test.
    const auto material = std::make_shared<Material>(Shader::Find("Standard"));
    const Template crate("crate", [material](GameObject& root) {
        root.AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        root.AddComponent<Rigidbody>()->SetMass(Random::Range(1.0f, 5.0f));
        root.AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Shared(Mesh::Primitive::Box));
        root.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    });
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Keeper>()->record = &record;
    // Keeper is made before any scene is loaded and has to go on drawing numbers after the change
    // from yard to field.
    DontDestroyOnLoad(keeper);

    engine.RegisterScene("yard", [&] {
        LayerMask::SetLayerName(kLayer, plan.name);
        Ground();
        Look();
        auto* dropper = GameObject::Create("Dropper")->AddComponent<Dropper>();
        dropper->record = &record;
        dropper->crate = &crate;
        UiLayout::LoadString(Layout(plan), plan.name + " layout");
    });
    engine.RegisterScene("field", [&] {
        RenderSettings::Current().fog = true;
        RenderSettings::Current().fogDensity = plan.fogDensity;
        Ground();
        Look();
        for (int i = 0; i < 4; ++i) {
            GameObject* ball = GameObject::Create("ball" + std::to_string(i));
            ball->transform()->SetPosition({Random::Range(-3.0f, 3.0f), 1, 0});
            ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
            ball->AddComponent<Rigidbody>();
            ball->AddComponent<Kicker>();
            ball->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Shared(Mesh::Primitive::Sphere));
            ball->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        }
        GameObject* flag = GameObject::Create("Flag");
        auto clip = std::make_shared<AnimationClip>("wave", WrapMode::Loop);
        clip->SetCurve("", AnimatedProperty::LocalPositionX,
                       AnimationCurve::Linear(0, 0, Random::Range(1.0f, 2.0f), 3));
        clip->SetCurve("", AnimatedProperty::LocalEulerY, AnimationCurve::Linear(0, 0, 1, 90));
        auto* animation = flag->AddComponent<Animation>();
        animation->AddClip(clip);
        animation->Play("wave");
        auto* speaker = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        speaker->SetPlayOnAwake(false);
        speaker->SetLoop(true);
        // 132300 samples at 44100 a second make 3 seconds of sound. Looping keeps it playing up to
        // the last frame, and its position is then part of the record.
        speaker->SetClip(
            AudioClip::FromFloat("hum", std::vector<float>(44100 * 3, 0.25f), 1, 44100));
        speaker->Play();
        UiLayout::LoadString(Layout(plan), plan.name + " layout");
    });
    // Both scenes must be registered by now, since the Dropper later asks for "field" by name from
    // inside a frame.
    engine.LoadSceneAsync("yard");
    for (int frame = 0; frame < kFrames; ++frame) {
        engine.Frame(1.0 / 60.0);
        // The default is an empty function, and calling that would throw, so a run played alone
        // skips it.
        if (afterFrame) afterFrame();
    }

    record.out << "scene " << engine.activeSceneName() << " frames " << Time::frameCount()
               << " time " << Bits(Time::time()) << "\n";
    RecordBodies(record);
    // When the field never loaded there is no flag, and the line is left out rather than a null
    // pointer followed.
    if (GameObject* flag = GameObject::Find("Flag"))
        record.out << "flag " << Bits(flag->transform()->localPosition()) << "\n";
    if (GameObject* speaker = GameObject::Find("Speaker"))
        record.out << "speaker " << speaker->GetComponent<AudioSource>()->isPlaying() << " "
                   << Bits(speaker->GetComponent<AudioSource>()->time()) << "\n";
    record.out << "selectables " << Selectable::allSelectables().size() << " badge "
               << Bits(SpriteRegistry::Find("badge")->size.x) << " tint " << Bits(GUI::color().g)
               << "\n";
    record.out << "quality " << QualitySettings::qualityLevel() << " bloom "
               << PostProcessProfile::IsOn(PostStage::Bloom) << " platform "
               << SystemInfo::Platform() << "\n";
    const GameObject* selected = EventSystem::current()->currentSelectedGameObject();
    record.out << "selected " << (selected ? UiSystem::PathOf(*selected) : std::string("none"))
               << "\n";
    const RenderStats& stats = runtime.render->stats();
    record.out << "drawn " << stats.cameras << " " << stats.drawCalls << " " << stats.instances
               << " " << stats.triangles << " " << stats.overlayItems << "\n";
    record.out << "fog " << Bits(RenderSettings::Current().fogDensity) << " volume "
               << Bits(AudioListener::volume()) << " layer " << LayerMask::LayerToName(kLayer)
               << "\n";

    // The fallbacks "?" and -1 are values no run sets, so a lost preference cannot look like a
    // stored one.
    record.out << "preferences " << Preferences::GetString("run", "?") << " "
               << Preferences::GetInt("clicks", -1) << " saved " << Preferences::Save();
    // Reading again after Save and Reload takes the values through storage in the run's own
    // folder; both readings must agree, as in "north 2 saved 1 read north 2".
    Preferences::Reload();
    record.out << " read " << Preferences::GetString("run", "?") << " "
               << Preferences::GetInt("clicks", -1) << "\n";

    // Each message starts with its run's name. A crate or click message without this run's prefix
    // came from the other run and counts as foreign; engine messages count as neither.
    int own = 0, foreign = 0;
    for (const Log::Entry& e : Log::Captured())
        if (e.message.starts_with(plan.name + ": "))
            ++own;
        else if (e.message.find(": crate") != std::string::npos ||
                 e.message.find(": click") != std::string::npos)
            ++foreign;
    record.out << "log own " << own << " foreign " << foreign << "\n";
    // The final draw shows where the random stream stands: any draw too many or too few during the
    // run would change it.
    record.out << "last draw " << Random::Range(0, 1 << 30) << "\n";
    return record.out.str();
}

// Sets up a run on the calling thread as the test fixture does, plays it, and clears up.
std::string Play(const Plan& plan, const std::string& tag,
                 const std::function<void()>& afterFrame = {}) {
    // Process id, plan and tag keep apart the folders of the two threads, of the lone and joint
    // runs, and of test processes running side by side.
    const fs::path folder =
        fs::temp_directory_path() /
        ("zarnoth-two-engines-" + std::to_string(::getpid()) + "-" + plan.name + "-" + tag);
    std::error_code ec;
    fs::remove_all(folder, ec);
    // Comes before everything that touches files, since the preferences and the script are to live
    // in this folder.
    DataFolder::Override(folder);
    Preferences::Reload();
    SystemInfo::Reset();
    SystemInfo::SetLocale("");
    Random::InitState(plan.seed);
    Log::ClearCapture();
    std::string record;
    {
        // The inner block destroys the engine while the folder and its override are still in
        // place; the clean-up follows only after that.
        Engine engine;
        record = RunOn(engine, plan, afterFrame);
    }
    Preferences::Reload();
    DataFolder::ClearOverride();
    fs::remove_all(folder, ec);
    return record;
}

// The two plans differ in every field, so no setting can leak from one run to the other without
// changing a record.
const Plan kNorth{"north", 11, 0.02f, 0.5f, {1, 0.9f, 0.8f, 1}, 0, {0, 0}, 20, 250};
const Plan kSouth{"south", 29, 0.05f, 0.8f, {0.7f, 0.6f, 1, 1}, 2, {300, -200}, 27, 300};

TEST(TwoEnginesTest, RunsOnTwoThreadsAtOnceEachGiveWhatTheyGiveAlone) {
    const std::string northAlone = Play(kNorth, "alone");
    const std::string southAlone = Play(kSouth, "alone");
    ASSERT_NE(northAlone, southAlone) << "the two runs must differ for the test to tell them apart";
    // The expected lines follow from the plan: "drop 11" is the last of twelve crates counted from
    // 0, and 14 own log lines are twelve crates and two clicks.
    for (const auto& [plan, alone] :
         {std::pair{&kNorth, &northAlone}, std::pair{&kSouth, &southAlone}}) {
        // The run did what it was built to do, so that the comparison below means something.
        for (const std::string& line :
             {std::string("drop 11 "), std::string("click 2 "), std::string("scene field "),
              std::string("drawn 1 1 4 "), "selected " + plan->name + "/go\n",
              "preferences " + plan->name + " 2 saved 1 read " + plan->name + " 2\n",
              std::string("log own 14 foreign 0\n")})
            EXPECT_NE(alone->find(line), std::string::npos) << line << " in\n" << *alone;
    }

    // Both threads step the same frame before either goes on, so the runs overlap all along.
    std::barrier frames(2);
    std::string north, south;
    auto play = [&frames](const Plan& plan, std::string& out) {
        out = Play(plan, "together", [&frames] { frames.arrive_and_wait(); });
        // Leaves the barrier for good. If one run ended early, say on a failed install, the other
        // would otherwise wait for it forever at its next frame.
        frames.arrive_and_drop();
    };
    // A thread copies its arguments, so std::ref is needed for the result to land in north and
    // south. The main thread reads them only after both joins.
    std::thread a(play, std::cref(kNorth), std::ref(north));
    std::thread b(play, std::cref(kSouth), std::ref(south));
    a.join();
    b.join();
    EXPECT_EQ(north, northAlone);
    EXPECT_EQ(south, southAlone);
}

}  // namespace
