#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "menu/MenuPage.h"
#include "persistence/SharedLevels.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zarnoth {

// The sandbox menu's browser of the levels players share on the online service, shown over
// the sandbox when a service is configured: the newest or the most played levels with their
// name, author, plays and stars; the selected one downloaded into the custom levels or rated
// one to five stars. Every request runs off the main thread; while it is out the panel says
// so, and a service that is down, slow or answers garbage is told in red with nothing changed.
class SharedLevelsPage : public MenuPage {
  public:
    explicit SharedLevelsPage(MenuGui& menu) : MenuPage(menu) {}

    // The row every listed level is a copy of.
    engine::Ref<engine::GameObject> rowTemplate;

    // Builds the browser's panel under the sandbox panel, hidden.
    static void Load(engine::Transform* sandbox);
    // The buttons of the panel and of its rows.
    static void RegisterHandlers();
    // A service is configured, so the sandbox shows the way in.
    static bool Available();

    void Open();
    void Close();
    bool IsOpen() const;
    // A request is out; its answer is not shown yet.
    bool waiting() const { return waiting_; }
    void ShowNewest() { Ask(false); }
    void ShowMostPlayed() { Ask(true); }
    void DownloadSelected();
    void RateSelected(int stars);

  private:
    // Lists the levels in that order.
    void Ask(bool mostPlayed);
    // Waits for the answer of the request just started, then shows it.
    void Await();
    engine::Routine AwaitAnswer();
    void Answered(const SharedLevelsAnswer& answer);
    void ShowLevels(const std::vector<SharedLevelEntry>& levels);
    void SelectLevel(std::int64_t level);
    void SetStatus(const std::string& text, bool error);
    // Download and the stars on only with a level selected and no request out; the order
    // shown lit.
    void UpdateButtons() const;
    engine::Transform* RowContainer() const;
    const SharedLevelEntry* Selected() const;

    bool mostPlayed_ = false;
    bool waiting_ = false;
    std::vector<SharedLevelEntry> levels_;
    std::int64_t selected_ = 0;
    bool hasSelection_ = false;
    // The rating out: the stars given and the level's name, for the message of its answer.
    int starsGiven_ = 0;
    std::string askedName_;
};

}  // namespace zarnoth
