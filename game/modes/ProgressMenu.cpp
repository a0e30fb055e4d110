/*
 * Loads the progress panel and fills its labels from the player's saved record. LoadProgressPanel
 * puts a ProgressMenu on the canvas and leaves the panel hidden; enabling that component records
 * it in the session's ProgressSheet and refreshes the labels. The refresh is static and works on
 * whichever component the sheet holds, with the ranking source read from the same sheet. Labels
 * are found by path below the component's object, so these paths must match the names in the
 * layout.
 */
#include "modes/ProgressMenu.h"

#include <cmath>
#include <string_view>

#include "core/ColorMess.h"
#include "core/ContentPaths.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "localisation/Language.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

constexpr engine::Vector2 kClosedPosition{600, 0};

// Nearest whole number, halves to the even neighbour.
float RoundHalfToEven(float value) {
    // Floor leaves a rest from 0 up to 1 for negative values too, so the sign needs no case of its
    // own. 62.5 has the even 62 below it and stays there; 37.5 has the odd 37 and becomes 38.
    const float down = std::floor(value);
    const float rest = value - down;
    if (rest > 0.5f) return down + 1;
    if (rest < 0.5f) return down;
    return std::fmod(down, 2.0f) == 0 ? down : down + 1;
}

void SetLabel(engine::GameObject& holder, std::string_view path, const std::string& text) {
    engine::Transform* t = holder.transform()->Find(path);
    auto* label = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (!label) {
        engine::Log::Error("ProgressMenu: no label '" + std::string(path) + "'");
        return;
    }
    label->SetText(text);
}

}  // namespace

ProgressSheet& ProgressMenu::sheet() {
    return SessionPart<ProgressSheet>();
}

std::string ProgressMenu::VictoriesText(const std::string& label, std::int32_t won,
                                        std::int32_t played) {
    std::string text = label + ": " + std::to_string(won);
    // The threshold also keeps zero out of the division. 3 won of 4 shows no rate; 5 of 8 is 62.5
    // and shows [62%].
    if (played > minGamesForRate) {
        const float rate = static_cast<float>(won) / static_cast<float>(played) * 100.0f;
        text += " [" + std::to_string(static_cast<long long>(RoundHalfToEven(rate))) + "%]";
    }
    return text;
}

int ProgressMenu::CampaignPercent(std::int32_t progress) {
    // Divided as floats, because integer division would give 0 until the whole campaign is done.
    return static_cast<int>(static_cast<float>(progress) /
                            static_cast<float>(GameData::campaignMissionNumber) * 100.0f);
}

void ProgressMenu::SetRanking(PlayerRanking* ranking) {
    sheet().ranking = ranking;
}

void ProgressMenu::OnEnable() {
    // Must come first: ShowProgressMenuUI fills the sheet it finds recorded here.
    sheet().This = this;
    ShowProgressMenuUI();
}

void ProgressMenu::ShowProgressMenuUI() {
    ProgressMenu* shown = sheet().This.get();
    if (!shown) return;
    if (!PersistenData::records().gameData) {
        AddMessColor("   ");
        return;
    }
    GameData& data = *PersistenData::records().gameData;
    engine::GameObject& holder = *shown->gameObject();
    engine::Log::Info(holder.name() + " (ProgressMenu)");
    if (engine::Transform* panel = holder.transform()->Find("Progresses"))
        panel->gameObject()->SetActive(true);
    SetLabel(holder, "Progresses/name", "player");
    const PlayerRanking* ranking = sheet().ranking;
    // Read once into locals, since the answers may change from another thread: the rows'
    // visibility and the printed place then rest on the same value.
    const std::optional<int> rank = ranking ? ranking->Rank() : std::nullopt;
    const std::optional<std::int64_t> rating = ranking ? ranking->Rating() : std::nullopt;
    for (const char* path : {"Progresses/ranking", "Progresses/ranking_row"})
        if (engine::Transform* row = holder.transform()->Find(path))
            row->gameObject()->SetActive(rank.has_value());
    if (rank)
        SetLabel(holder, "Progresses/ranking",
                 Language::ranking() + ": " + std::to_string(*rank) +
                     (rating ? " (" + std::to_string(*rating) + ")" : ""));
    SetLabel(holder, "Progresses/kills", Language::kills() + ": " + std::to_string(data.Kills));
    SetLabel(
        holder, "Progresses/off_wins",
        VictoriesText(Language::singleplayerVictories(), data.offlGamesWon, data.offlGamesPlayed));
    SetLabel(
        holder, "Progresses/onl_wins",
        VictoriesText(Language::multiplayerVictories(), data.onlGamesWon, data.onlGamesPlayed));
    SetLabel(holder, "Progresses/owned_animals",
             Language::ownedAnimals() + ": " +
                 std::to_string(PersistenData::records().myAnimals.size()));
    SetLabel(holder, "Progresses/campaign_progresses",
             Language::campaignProgress() + ": " +
                 std::to_string(CampaignPercent(data.CampaignProgresses())) + "%");
}

std::filesystem::path ProgressLayoutFile() {
    return ContentDir() / "ui" / "progress.json";
}

engine::GameObject* LoadProgressPanel(engine::GameObject* canvas) {
    if (!canvas) return nullptr;
    engine::UiLayoutResult ui =
        engine::UiLayout::LoadFile(ProgressLayoutFile(), canvas->transform());
    if (!ui) {
        engine::Log::Error("Error: " + ui.error);
        return nullptr;
    }
    if (engine::Transform* pause = canvas->transform()->Find("PausePanel"))
        ui.root->transform()->SetSiblingIndex(pause->GetSiblingIndex());
    // A second call on the same canvas keeps the existing ProgressMenu. Hiding the panel has to
    // stay after this step, because enabling the component activates the panel.
    if (!canvas->GetComponent<ProgressMenu>()) canvas->AddComponent<ProgressMenu>();
    // Enabling the sheet fills and shows it; it waits closed until the menu opens it.
    ui.root->SetActive(false);
    engine::RectTransform::Of(*ui.root)->SetAnchoredPosition(kClosedPosition);
    return ui.root;
}

}  // namespace zarnoth
