#pragma once

#include <cstdint>

#include "core/GameTypes.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace zarnoth {

// The end of a battle as the game context offers it: the army totals, the result panel
// and the way back to the menu. Stateless; the context derives from it, so these read
// `CTools::Endbattle(...)` in game code.
struct CToolsBattle {
    enum class BattleResultType : std::int32_t { won = 0, lost = 1, parity = 2 };

    // The panel's horizontal scale while open; its height stays at this scale.
    static constexpr float kEndPanelHeightScale = 1.3264f;

    // The result's banner on the panel and its text: green for a victory, red for a
    // defeat; a draw keeps the panel's own colours.
    struct Banner {
        engine::Color background;
        engine::Color text;
    };
    static Banner ResultBanner(BattleResultType battleResultType);

    // Sum of the life of every listed unit of that side; the dead add nothing.
    static int GetTotalAliveAnimalLife(factionType faction);
    // Opens the result panel with the currency won and the result's text and sound.
    // Ends once the panel is open; it stays until the player leaves.
    static engine::Routine Endbattle(BattleResultType battleResultType, int winpizzle);
    // The panel's leave button: only the first press of a scene counts.
    static void PressEndGameButton();
    // Closes the panel and loads the menu scene.
    static engine::Routine EndGame();
};

}  // namespace zarnoth
