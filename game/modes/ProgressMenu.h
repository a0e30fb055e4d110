#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace zarnoth {

struct ProgressSheet;

// The progress sheet of the main menu: the labels of its "Progresses" panel, filled from
// the progress record. It sits on the object that holds the panel.
class ProgressMenu : public engine::Behaviour {
  public:
    // The sheet of the session the running engine belongs to.
    static ProgressSheet& sheet();
    // A win rate is shown only after more games than this.
    static constexpr int minGamesForRate = 4;

    // Fills the labels (and shows the panel); without a progress record it only shows a
    // blank message.
    static void ShowProgressMenuUI();

    // "<label>: <won>", then " [<rate>%]" after more than minGamesForRate games, else
    // " [...]".
    static std::string VictoriesText(const std::string& label, std::int32_t won,
                                     std::int32_t played);
    // The share of the campaign done, whole percent, rounded down.
    static int CampaignPercent(std::int32_t progress);

    void OnEnable() override;
};

// Which progress sheet the run fills. One per game session.
struct ProgressSheet {
    // The sheet last enabled; the one ProgressMenu::ShowProgressMenuUI fills.
    engine::Ref<ProgressMenu> This;
};

// The layout of the "Progresses" panel.
std::filesystem::path ProgressLayoutFile();

// Builds the "Progresses" panel under `canvas` (hidden, at its closed position), behind the
// pause and loading panels, and puts the ProgressMenu on `canvas`. The layout's close
// button names the handler "MenuGui.CloseProgressesMenu", which must be registered first.
// Returns the panel, or null when there is no canvas or the layout cannot be loaded (the
// error is logged).
engine::GameObject* LoadProgressPanel(engine::GameObject* canvas);

}  // namespace zarnoth
