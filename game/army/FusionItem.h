#pragma once

#include <filesystem>

#include "army/AnimalBuyMixStateType.h"
#include "core/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zarnoth {

class AnimalBody;

// What a row of the fusion list asks of the experiments menu that lists it. The menu that
// builds the rows hands it down (CreateFusionRow or SetHost).
struct FusionListHost {
    virtual ~FusionListHost() = default;
    // The menu camera's view: it tells which machine slot a picked species goes into.
    virtual AnimalBuyMixStateType CurrentView() const = 0;
    // A row has loaded its species into the machine: the menu closes the list and moves on.
    virtual void FusionItemPicked() = 0;
};

// The presses of the fusion list of a game session.
struct FusionPresses {
    // While false no row takes presses: one species at a time goes into the machine.
    bool pressable = true;
};

// One row of the fusion list: an owned pure species with the copies free for the machine.
// Pressing it loads the species into the slot the camera is looking at. Its first child
// is the text, its second the icon.
class FusionItem : public engine::Behaviour {
  public:
    // The catalogue body template of the row's species.
    engine::Ref<AnimalBody> _animal;
    // Copies available.
    int qnt = 0;
    // The presses of the session the running engine belongs to.
    static FusionPresses& presses();

    void SetHost(FusionListHost* host) { host_ = host; }

    // False (and nothing shown) when `n` is 0 or less.
    bool Setup(AnimalBody* bodyTemplate, int n);
    void AddQuantity(int n);
    bool IsSpecies(animalName name) const;
    // `unknown` until Setup.
    animalName GetSpecies() const;
    // Greys the row out; it takes no more presses.
    void DisableItem();
    // The row's button.
    void pressButton();
    static void EnablePressing();

  private:
    FusionListHost* host_ = nullptr;
    bool reportedNoHost_ = false;
};

// content/ui/fusion-row.json: the row's layout.
std::filesystem::path FusionRowLayoutFile();
// The layout's component ("FusionItem") and button handler ("FusionItem.pressButton").
void RegisterFusionRowUi();
// Builds the row layout under `parent` as an inactive template for CreateFusionRow; null
// (and the error in the log) when the layout cannot be built.
engine::GameObject* LoadFusionRowTemplate(engine::Transform* parent);
// An active copy of the row template under `content`, answering to `host`; call Setup on
// it. Null (and an error in the log) when the template carries no row.
FusionItem* CreateFusionRow(const engine::GameObject& rowTemplate, engine::Transform* content,
                            FusionListHost* host);

}  // namespace zarnoth
