#pragma once

#include <filesystem>

#include "core/EventManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zarnoth {

class AnimalBody;
class AnimalHead;
class AnimalScrollViewItem;

// What a row of the animal list asks of the menu that lists it: the statistics panel.
// The menu that builds the rows hands it down (CreateAnimalRow or SetHost).
struct AnimalListHost {
    virtual ~AnimalListHost() = default;
    // Opens the statistics panel for the pair in place-animal mode; `body` and `head`
    // are species (`animalName` values).
    virtual void OpenStatistics(int body, int head, AnimalScrollViewItem& row) = 0;
    virtual void CloseStatistics() = 0;
};

// The row of the edit-army list whose statistics are open, for a game session.
struct AnimalListPick {
    engine::Ref<AnimalScrollViewItem> lastHitted;
    // Its itemId; -1 when none.
    int lastHittedID = -1;
};

// One row of the edit-army list: an owned pair with its icons, its fused name and the
// copies left to place. Its background turns dark red while the pair would make the
// army too heavy. Pressing it shows the pair's statistics; pressing it again hides them.
//
// Its children are found by name: "Name", "qnt", "bodyAnimal", "headAnimal", "plus" and
// "generic" (the one icon of a pure animal).
class AnimalScrollViewItem : public engine::Behaviour {
  public:
    // Catalogue templates of the row's body and head.
    engine::Ref<AnimalBody> body;
    engine::Ref<AnimalHead> head;
    // Copies still available for the army.
    int _count = 0;
    // Position in the list, -1 until set.
    int itemId = -1;

    // The open row of the session the running engine belongs to.
    static AnimalListPick& pick();

    void SetHost(AnimalListHost* host) { host_ = host; }

    void Setup(AnimalBody* bodyTemplate, AnimalHead* headTemplate, int count, int id);
    // The pair still fits in the army's weight limit.
    bool CanAdd() const;
    void RefreshColour();
    // Same body species and head species.
    bool Matches(const AnimalBody* bodyTemplate, const AnimalHead* headTemplate) const;
    // One copy placed; true when none is left (the menu then removes the row).
    bool TakeOne();
    // One copy back from the army.
    bool ReturnOne();
    // Adds copies without refreshing the count shown.
    void AddCount(int n);
    // The row's button.
    void pressButton();

    void Start() override;
    void OnDestroy() override;

  private:
    void ShowCount();

    AnimalListHost* host_ = nullptr;
    bool reportedNoHost_ = false;
    Event<>::Subscription weightUpdated_;
};

// content/ui/animal-row.json: the row's layout.
std::filesystem::path AnimalRowLayoutFile();
// The layout's component ("AnimalScrollViewItem") and button handler
// ("AnimalScrollViewItem.pressButton").
void RegisterAnimalRowUi();
// Builds the row layout under `parent` as an inactive template for CreateAnimalRow;
// null (and the error in the log) when the layout cannot be built.
engine::GameObject* LoadAnimalRowTemplate(engine::Transform* parent);
// An active copy of the row template under `content`, answering to `host`; call Setup
// on it. Null (and an error in the log) when the template carries no row.
AnimalScrollViewItem* CreateAnimalRow(const engine::GameObject& rowTemplate,
                                      engine::Transform* content, AnimalListHost* host);

}  // namespace zarnoth
