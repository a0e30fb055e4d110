#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace zarnoth {

struct ProgressSheet;

// Where the progress sheet reads the player's ranking: the online service's client hands
// one down (ProgressMenu::SetRanking) while it is connected; its answers may change from
// another thread. Without one, or before the place is known, the sheet shows no ranking line.
class PlayerRanking {
  public:
    virtual ~PlayerRanking() = default;
    // The player's place, 1 the first; none while it is not known.
    virtual std::optional<int> Rank() const = 0;
    // The player's rating beside the place; none while it is not known.
    virtual std::optional<std::int64_t> Rating() const = 0;
};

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

    // "<label>: <won>", then " [<rate>%]" after more than minGamesForRate games.
    static std::string VictoriesText(const std::string& label, std::int32_t won,
                                     std::int32_t played);
    // The share of the campaign done, whole percent, rounded down.
    static int CampaignPercent(std::int32_t progress);
    // The ranking the sheet shows from now on in this session; null for none. It must
    // outlive the session's engine or be taken back first.
    static void SetRanking(PlayerRanking* ranking);

    void OnEnable() override;
};

// Which progress sheet the run fills. One per game session.
struct ProgressSheet {
    // The sheet last enabled; the one ProgressMenu::ShowProgressMenuUI fills.
    engine::Ref<ProgressMenu> This;
    PlayerRanking* ranking = nullptr;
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
