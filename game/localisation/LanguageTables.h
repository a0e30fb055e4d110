#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

#include "core/GameTypes.h"

// The built-in text tables behind `Language`. Every row holds one cell per
// LanguageType, in the order english, italian, spanish, chinese, japanese,
// russian. Each table is built on first use and lives until the process ends.
namespace zarnoth {

using LanguageCells = std::array<std::string, languageTypeCount>;

// Label texts by id. The four element ids are not here: they answer with the
// element names.
const std::map<std::string, LanguageCells, std::less<>>& IdTextTable();

// The texts of the named getters of `Language`, one member per getter.
struct NamedTexts {
    LanguageCells wavesText;
    LanguageCells noWaveError;
    LanguageCells invalidLevelName;
    LanguageCells authorText;
    LanguageCells dateText;
    LanguageCells randomMusicText;
    LanguageCells wave;
    LanguageCells deleteLevelQuestion;
    LanguageCells noArmyError;
    LanguageCells tooFewToSell;
    LanguageCells uploadFailed;
    LanguageCells updateNeeded;
    LanguageCells Faction;
    LanguageCells mixNeedsTwoError;
    LanguageCells alreadyUploaded;
    LanguageCells ranking;
    LanguageCells kills;
    LanguageCells multiplayerVictories;
    LanguageCells singleplayerVictories;
    LanguageCells ownedAnimals;
    LanguageCells campaignProgress;
    LanguageCells rewardText;
    LanguageCells sellText;
    LanguageCells hasBeenAdded;
    LanguageCells hasBeenRemoved;
    LanguageCells eliminated;
    LanguageCells randomMatch;
    LanguageCells armyHealth;
    LanguageCells notEnoughSP;
    LanguageCells from;
    LanguageCells discount;
    LanguageCells corruptedSave;
    LanguageCells saveFailed;
    LanguageCells noneText;
    LanguageCells formationUpdated;
    LanguageCells attackAgainstFire;
    LanguageCells attackAgainstWater;
    LanguageCells attackAgainstAir;
    LanguageCells attackAgainstRock;
    LanguageCells typeText;
    LanguageCells weight;
    LanguageCells armyTooHeavy;
    // Shown when nobody has been hurt for a long while and the sudden death begins.
    LanguageCells suddenDeath;
    LanguageCells life;
    LanguageCells BattleVictory;
    LanguageCells BattleFailed;
    LanguageCells youGained;
};
const NamedTexts& NamedTextTable();

// Patterns of the texts with a value in them: "{0}", "{1}", "{2}" mark where
// the values go.
struct TextPatterns {
    LanguageCells missionName;        // {0} the day number
    LanguageCells fightCountDown;     // {0} the seconds left
    LanguageCells removeFromArmy;     // {0} the animal's name
    LanguageCells addedToWarehouse;   // {0} the animal's name
    LanguageCells killMessage;        // {0} the verb, {1} the victim, {2} the killer
    LanguageCells criticalHitChance;  // {0} the chance in percent
};
const TextPatterns& TextPatternTable();

// Display names, indexed by the enumeration's value.
const std::array<LanguageCells, animalNameCount>& AnimalNameTable();
const std::array<LanguageCells, materialTypeCount>& MaterialNameTable();
const std::array<LanguageCells, armyPlaceTypeCount>& FormationNameTable();
const std::array<LanguageCells, placerStateTypeCount>& MapNameTable();

struct FactionNames {
    LanguageCells ally;
    LanguageCells enemy;
    LanguageCells other;
};
const FactionNames& FactionNameTable();

// Fallback texts, the same in every language.
const std::string& UnknownAnimalText();
const std::string& WrongMaterialText();
const std::string& UnknownLanguageFactionText();

}  // namespace zarnoth
