/*
 * Drives whole engine frames and compares the callbacks that ran with an expected list, to pin
 * down when behaviours wake, start, update and die. Recorder and Killer append text to one shared
 * journal; tests clear it after their set-up steps, so a comparison covers just the calls that
 * matter. Activation and AddComponent act at once, while Destroy marks its target as dying and
 * leaves OnDisable and OnDestroy to the end of the frame. Most checks therefore come in pairs, one
 * before the next frame and one after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

using namespace engine;

namespace {

// Holds entries in call order. It is a file-level variable and outlives each test, so the fixture
// has to empty it.
std::vector<std::string> journal;

// Writes every call it receives into the journal, tagged with its name.
class Recorder : public Behaviour {
  public:
    // Read at each call, so a tag set after AddComponent on an active object comes too late for
    // Awake and OnEnable, which are logged as "r".
    std::string tag = "r";
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void FixedUpdate() override { journal.push_back(tag + ".FixedUpdate"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void OnGUI() override { journal.push_back(tag + ".OnGUI"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

// Creates a new recorder during its first Update.
class Spawner : public Behaviour {
  public:
    void Update() override {
        // Without this guard the second frame would create another child and mix its Awake and
        // OnEnable into the entries that test checks.
        if (spawned) return;
        spawned = true;
        GameObject* child = GameObject::Create("child");
        // AddComponent on an active object runs Awake before it returns. Holding the child
        // inactive until the tag is set makes the journal read "c.Awake" and not "r.Awake".
        child->SetActive(false);
        child->AddComponent<Recorder>()->tag = "c";
        child->SetActive(true);
    }
    bool spawned = false;
};

// Leaves the journal alone, so it also serves as a neutral component for the find and destroy
// tests.
class Counter : public Behaviour {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Awake-time value authored on a template.
class Stats : public Behaviour {
  public:
    float mass = 1;
    // The cast is unchecked: src has to be a Stats. This copy is what carries a mass of 7 from a
    // template to an instance whose own default is 1.
    void CopyAuthored(const Component& src) override { mass = static_cast<const Stats&>(src).mass; }
};

class LifecycleTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, so anything it might log is cleared too.
        EngineTest::SetUp();
        journal.clear();
    }
};

TEST_F(LifecycleTest, FirstFrameRunsCallbacksInTheContractOrder) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    journal.clear();
    // 0.02 s at a 0.02 s step: one fixed step.
    engine->Frame(0.02);
    // Start comes ahead of the first FixedUpdate, within the same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update",
                                                 "r.LateUpdate", "r.OnGUI"}));
    journal.clear();
    Destroy(r->gameObject());
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    // No game time passes in this frame, yet it still carries out the pending destruction.
    engine->Frame(0.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}))
        << "a dying behaviour gets no more updates";
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    engine->Frame(0.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}))
        << "no LateUpdate before Start";
    journal.clear();
    engine->Frame(0.0);
    EXPECT_EQ(journal.front(), "c.Start");
    // With zero frame time no fixed step runs, so Update directly follows Start.
    EXPECT_EQ(journal[1], "c.Update");
}

TEST_F(LifecycleTest, StartWaitsForEnableAndAwakeForActivation) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    EXPECT_TRUE(journal.empty()) << "no Awake on an inactive object";
    r->SetEnabled(false);
    go->SetActive(true);
    // Activation wakes even a disabled behaviour, but holds back OnEnable.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake"}));
    Step();
    EXPECT_EQ(journal.size(), 1u) << "a disabled behaviour does not start";
    r->SetEnabled(true);
    Step();
    // Index 0 is still "r.Awake" from the activation: waking happens once, and enabling later adds
    // just OnEnable and then Start.
    EXPECT_EQ(journal[1], "r.OnEnable");
    EXPECT_EQ(journal[2], "r.Start");
}

TEST_F(LifecycleTest, ActivationCascadesThroughChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    auto* rc = child->AddComponent<Recorder>();
    rc->tag = "c";
    Step();
    journal.clear();
    parent->SetActive(false);
    // activeSelf is the object's own flag, untouched by the parent; activeInHierarchy also needs
    // the parents to be active.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(rc->isActiveAndEnabled());
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    Step();
    EXPECT_EQ(journal.size(), 1u) << "inactive objects get no Update";
    // Switched off while the parent is already off, so this changes the child's own flag without
    // changing its effective state.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy()) << "the child's own flag still holds it";
    child->SetActive(true);
    EXPECT_EQ(journal.back(), "c.OnEnable");
    EXPECT_EQ(GameObject::Find("p/c"), child);
    parent->SetActive(false);
    EXPECT_EQ(GameObject::Find("p/c"), nullptr) << "Find sees only active objects";
}

TEST_F(LifecycleTest, RefReadsNullFromDestroyOn) {
    GameObject* go = GameObject::Create("a");
    GameObject* kid = GameObject::Create("k", go->transform());
    auto* recorder = kid->AddComponent<Recorder>();
    // Both handles are made before Destroy, one to the root and one to a component on its child,
    // to show that the mark reaches down the tree.
    Ref<GameObject> ref(go);
    Ref<Recorder> rref(recorder);
    Step();
    journal.clear();
    Destroy(go);
    EXPECT_FALSE(ref) << "a dying object reads null at once";
    EXPECT_FALSE(rref) << "so do the components of its subtree";
    EXPECT_FALSE(Ref<Behaviour>(rref)) << "and every handle made from those";
    EXPECT_FALSE(Ref<GameObject>(go)) << "a handle made from a dying object reads null";
    EXPECT_EQ(ref, nullptr);
    EXPECT_FALSE(go->alive());
    EXPECT_FALSE(recorder->alive());
    EXPECT_EQ(go->name(), "a") << "plain pointers reach the object until the end of the frame";
    EXPECT_EQ(recorder->tag, "r");
    EXPECT_TRUE(journal.empty()) << "nothing is torn down before the end of the frame";
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(ref);
    // Destroying the parent removed the child object as well.
    EXPECT_EQ(engine->objectCount(), 0u);
}

// Kills its target in Update and looks at it again in LateUpdate of the same frame.
class Killer : public Behaviour {
  public:
    Ref<Recorder> target;
    Recorder* heldThisFrame = nullptr;
    void Update() override {
        // Fetched anew in each Update, so a pointer from an earlier frame, whose object may be
        // gone, is replaced before LateUpdate uses it.
        heldThisFrame = target.get();
        if (heldThisFrame) Destroy(heldThisFrame->gameObject());
    }
    void LateUpdate() override {
        journal.push_back(target ? "ref" : "no ref");
        if (heldThisFrame)
            journal.push_back(heldThisFrame->tag + (heldThisFrame->alive() ? "" : " dying"));
    }
};

TEST_F(LifecycleTest, AKilledObjectIsGoneForRefsAndThereForThePlainPointerOfItsFrame) {
    auto* victim = GameObject::Create("victim")->AddComponent<Recorder>();
    victim->tag = "v";
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    killer->target = victim;
    Step();
    // The last four entries skip the victim's earlier callbacks. They also show that no further
    // callback of the victim comes between Killer's LateUpdate and the teardown.
    EXPECT_EQ(std::vector<std::string>(journal.end() - 4, journal.end()),
              (std::vector<std::string>{"no ref", "v dying", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("a");
    auto* c = go->AddComponent<Counter>();
    Step();
    Destroy(c);
    // The lookup fails at once, before the next frame takes the component out of the object's
    // list.
    EXPECT_EQ(go->GetComponent<Counter>(), nullptr) << "a dying component is not found";
    Step();
    EXPECT_EQ(go->components().size(), 0u);
    EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(LifecycleTest, TimedDestroyWaitsForGameTime) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    Step(29);
    EXPECT_TRUE(ref);
    // Nothing is asserted after step 30, so the object may go on step 30 or 31, whichever way
    // rounding moves the deadline.
    Step(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveObjects) {
    GameObject* a = GameObject::Create("a");
    auto* ca = a->AddComponent<Counter>();
    GameObject* b = GameObject::Create("b");
    auto* cb = b->AddComponent<Counter>();
    // With two matches, the one created first is returned.
    EXPECT_EQ(FindObjectOfType<Counter>(), ca);
    a->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Counter>(), cb);
    EXPECT_EQ(FindObjectsOfType<Counter>().size(), 1u);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheLoopGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Added before the counter, and it throws in both steps; the counter must still reach 2.
    GameObject::Create("t")->AddComponent<Thrower>();
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    Step(2);
    EXPECT_EQ(c->updates, 2);
    EXPECT_TRUE(Log::Contains("Error: boom"));
}

TEST_F(LifecycleTest, InstantiateRebuildsTheTemplateWithItsAuthoredValues) {
    int built = 0;
    // The factory runs once for the template and once more for the instance, which is why built
    // ends at 2.
    Template tpl("unit", [&](GameObject& root) {
        ++built;
        root.AddComponent<Stats>();
        GameObject::Create("head", root.transform())->AddComponent<Recorder>();
    });
    EXPECT_TRUE(journal.empty()) << "templates are inactive: no Awake";
    EXPECT_EQ(FindObjectOfType<Stats>(), nullptr) << "templates are in no scene";
    // Both edits are made after the factory ran. An instance made by the factory alone would have
    // mass 1 and an unmoved head, so the later checks prove that authored values are copied.
    tpl->GetComponent<Stats>()->mass = 7;
    tpl->transform()->Find("head")->SetLocalPosition({0, 2, 0});

    GameObject* copy = Instantiate(tpl, Vector3{5, 0, 0}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->GetComponent<Stats>()->mass, 7);
    EXPECT_EQ(copy->transform()->position(), (Vector3{5, 0, 0}));
    Transform* head = copy->transform()->Find("head");
    ASSERT_NE(head, nullptr);
    // World position is the copy's (5, 0, 0) plus the head's local (0, 2, 0), with no rotation.
    EXPECT_EQ(head->position(), (Vector3{5, 2, 0}));
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

    // An object made directly has no factory to run again, so Instantiate returns null and logs
    // the reason.
    GameObject* plain = GameObject::Create("plain");
    EXPECT_EQ(Instantiate(*plain), nullptr);
    EXPECT_TRUE(Log::Contains("was not built by a factory"));
}

}  // namespace
