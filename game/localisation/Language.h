#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/GameTypes.h"

namespace zarnoth {

// The language a run shows its texts in. One per game session.
struct LanguageSetting {
    LanguageType languageType = LanguageType::english;
};

// Every text the player reads, in the running session's language. The tables are
// built into the game and never change, so callers get references into them. A
// `languageType` outside english..russian reads the English cell everywhere except
// GetFactionName.
class Language {
  public:
    // The language setting of the session the running engine belongs to.
    static LanguageSetting& setting();

    static const std::array<std::string, 18> violentVerbsEn;
    static const std::array<std::string, 18> violentVerbsEs;
    static const std::array<std::string, 9> violentVerbsZh;
    static const std::array<std::string, 54> violentVerbsIt;
    static const std::array<std::string, 17> violentVerbsJa;
    static const std::array<std::string, 17> violentVerbsRu;

    // The running session's language, read for every text (one look-up in the running
    // engine); outside a session (content checks of the tools) the one a session starts with.
    static LanguageType currentlanguage();
    // Stores the language, shows it in the settings dropdown and raises
    // "LanguageUpdated", even when the language does not change.
    static void currentlanguage(LanguageType value);

    // The text of a label id, or nullptr for an id the game does not know.
    // Ids match exactly and case-sensitively.
    static const std::string* GetText(std::string_view id);
    // The text of a label id with values[i] where it has "{i}"; the id itself for an id the
    // game does not know.
    static std::string Format(std::string_view id, std::initializer_list<std::string_view> values);

    static const std::string& GetAnimalName(animalName name);
    static const std::string& GetNameBymaterialType(MaterialType type);
    static const std::string& GetFactionName(factionType faction);
    static const std::string& GetFormationName(ArmyPlaceType formation);
    // The name a player reads for a battle map (its scene and file names are the game's own).
    static const std::string& GetMapName(PlacerStateType map);

    static std::string GetMissionName(int level);
    static std::string GetFightCountDownText(int seconds);
    static std::string GetRemoveFromArmyString(std::string_view name);
    static std::string GetAddedToWarehouseString(std::string_view name);
    static std::string GetCriticalHitChanceText(int percent);

    // A verb drawn uniformly from the kill list of the current language.
    static const std::string& GetKillVerb();
    static std::string GetKillMessage(std::string_view victimName, std::string_view killerName);

    static const std::string& wavesText();
    static const std::string& noWaveError();
    static const std::string& invalidLevelName();
    static const std::string& authorText();
    static const std::string& dateText();
    static const std::string& randomMusicText();
    static const std::string& wave();
    static const std::string& deleteLevelQuestion();
    static const std::string& noArmyError();
    static const std::string& tooFewToSell();
    static const std::string& uploadFailed();
    static const std::string& updateNeeded();
    static const std::string& Faction();
    static const std::string& mixNeedsTwoError();
    static const std::string& alreadyUploaded();
    static const std::string& ranking();
    static const std::string& kills();
    static const std::string& multiplayerVictories();
    static const std::string& singleplayerVictories();
    static const std::string& ownedAnimals();
    static const std::string& campaignProgress();
    static const std::string& rewardText();
    static const std::string& sellText();
    static const std::string& hasBeenAdded();
    static const std::string& hasBeenRemoved();
    static const std::string& GetEliminatedLanguage();
    static const std::string& randomMatch();
    static const std::string& armyHealth();
    static const std::string& notEnoughSP();
    static const std::string& from();
    static const std::string& _discount();
    static const std::string& corruptedSave();
    static const std::string& saveFailed();
    static const std::string& noneText();
    static const std::string& formationUpdated();
    static const std::string& attackAgainstFire();
    static const std::string& attackAgainstWater();
    static const std::string& attackAgainstAir();
    static const std::string& attackAgainstRock();
    static const std::string& typeText();
    static const std::string& weight();
    static const std::string& armyTooHeavy();
    static const std::string& life();
    static const std::string& BattleVictory();
    static const std::string& BattleFailed();
    static const std::string& youGained();
    static const std::string& suddenDeath();
    // The battle camera's hint; the same text as the label id "tut_b3".
    static const std::string& switchUnitHint();
};

}  // namespace zarnoth
