/*
 * Runs one entry of the sandbox level list: it shows a level's data, takes part in the selection
 * and starts the level. The selected entry is kept in session state shared by the entries, so
 * selecting one first restores the previous one's colour. SetLevelData copies the level into the
 * entry, and Play later hands those copies to the match before the scene load starts.
 */
#include "modes/SandboxLevel.h"

#include "core/ColorMess.h"
#include "core/ContextServices.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "localisation/Language.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

engine::Button* ButtonOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

// An index past the last child, or a child without a Text, is skipped silently.
void SetChildText(engine::Transform* root, int index, const std::string& text) {
    if (index >= root->childCount()) return;
    if (auto* label = root->GetChild(index)->gameObject()->GetComponent<engine::Text>())
        label->SetText(text);
}

}  // namespace

SandboxSelection& SandboxLevel::selection() {
    return SessionPart<SandboxSelection>();
}

SandboxLevel* SandboxLevel::selectedLevel() {
    return selection().selectedLevel.get();
}

void SandboxLevel::selectedLevel(SandboxLevel* value) {
    SandboxLevel* old = selectedLevel();
    // The old entry is reset before the new one is marked, so pressing the selected entry again
    // leaves it highlighted.
    if (old) old->ShowUnselected();
    selection().selectedLevel = value;
    if (value) value->ShowSelected();
    // When the selection is cleared there is no new entry to ask, so the old one's host is told to
    // disable the buttons.
    SandboxMenuHost* host = value ? value->host_ : old ? old->host_ : nullptr;
    if (!host) return;
    if (value)
        host->EnableSandboxLevelButtons();
    else
        host->DisableSandboxLevelButtons();
}

bool SandboxLevel::editable() const {
    return levelData.ownerID == PersistenData::ID();
}

// Built from author and level name, so changing either one changes the file the entry refers to.
std::string SandboxLevel::levelFileName() const {
    return SandboxLevelData::MakeFileName(levelData.author, levelData.levelName);
}

void SandboxLevel::SetLevelData(const SandboxLevelData& level) {
    levelData = level;
    waves = level.ondate;
    map = level.map;
    maxWinPrize = minWinPrize = 0;
    musicIndex = level.music_index;
    engine::Transform* root = transform();
    SetChildText(root, 0, level.levelName);
    SetChildText(root, 1, level.GetInfoText());
    if (root->childCount() > 3) root->GetChild(3)->gameObject()->SetActive(level.uploaded);
}

void SandboxLevel::Start() {
    // Has to run before the entry is first selected: ShowSelected overwrites the button's normal
    // colour, and ShowUnselected restores the one saved here.
    if (engine::Button* button = ButtonOf(gameObject())) normalColor = button->colors().normalColor;
}

void SandboxLevel::ShowSelected() {
    if (engine::Button* button = ButtonOf(gameObject()))
        button->SetNormalColor(button->colors().highlightedColor);
}

void SandboxLevel::ShowUnselected() {
    if (engine::Button* button = ButtonOf(gameObject())) button->SetNormalColor(normalColor);
}

void SandboxLevel::PressButton() {
    if (host_) {
        if (host_->IsCustomLevelWindowOpen()) host_->CloseCustomLevelWindow();
        host_->CloseDeleteSBLevelWindow();
    } else {
        engine::Log::Error("A sandbox level entry has no menu to answer to");
    }
    selectedLevel(this);
}

void SandboxLevel::Play() {
    if (playRequested) return;
    if (!PersistenData::records().settings ||
        PersistenData::records().settings->deployedArmy.empty()) {
        AddMessColor(Language::noArmyError());
        return;
    }
    // Set only after the army check, so a refused attempt can be repeated once an army is
    // deployed, while a second press during loading does nothing.
    playRequested = true;
    GameModeManager::match().gameMode = GameModeType::Sandbox;
    GameModeManager::match().waves = waves;
    GameModeManager::match().currentWave = 0;
    GameModeManager::match().playerSpawnPos = playerSpawnPos;
    GameModeManager::match().levelIndex = -1;
    GameModeManager::match().musicIndex = levelData.music_index;
    GameModeManager::match().winPrizeSP = 0;
    if (host_) host_->CloseForMission();
    ContextServices& context = ContextServices::Get();
    // Without a context no load starts, though the match is already filled in and the menu closed.
    if (context.HasContext()) context.StartLoadLevelAsync(GetSceneName(map));
}

}  // namespace zarnoth
