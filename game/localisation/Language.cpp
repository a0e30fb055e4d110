/*
 * Answers requests for player-visible text by reading the session's language and picking that
 * language's cell from a table row. Plain texts come back as references into the tables, while
 * texts with values in them are built as new strings by FillPattern. The language is looked up
 * again on each call, so a reference obtained before a language change still shows the old
 * language and has to be fetched again. Changing the language stores it first and then notifies
 * the settings view and the event listeners.
 */
#include "localisation/Language.h"

#include <initializer_list>
#include <span>

#include "core/SessionPart.h"
#include "engine/core/Random.h"
#include "localisation/LanguageEvents.h"
#include "localisation/LanguageTables.h"

namespace zarnoth {

namespace {

// The setting is a plain enum field that can hold a number outside the enumeration, so the value
// is checked before it serves as an array index.
bool IsKnownLanguage(LanguageType type) {
    const int value = static_cast<int>(type);
    return value >= 0 && value < languageTypeCount;
}

// Column of the current language; English for a value the game does not know.
int CellIndex() {
    // Read once into a local, so the value that was checked is also the value used as the index.
    const LanguageType language = Language::currentlanguage();
    return IsKnownLanguage(language) ? static_cast<int>(language) : 0;
}

// The reference points into a table that lives until the process ends, so callers may keep it
// without copying.
const std::string& Pick(const LanguageCells& cells) {
    return cells[CellIndex()];
}

// Puts values[i] where the pattern has "{i}". Inserted values are not scanned
// again, so a name that itself holds "{1}" stays as it is.
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> values) {
    // Scans once from left to right and writes to a separate string. With the pattern "{0}: {1}"
    // and the values "a" and "{0}" the result is "a: {0}", because inserted text never passes
    // through the scan.
    std::string text;
    text.reserve(pattern.size() + 32);
    std::size_t i = 0;
    while (i < pattern.size()) {
        // The length test comes before pattern[i + 2] is read, so a "{" near the end is copied as
        // plain text. Only single digits count as markers, and the digit must be below the number
        // of values: with one value, "{0}" is replaced while "{1}" and "{10}" stay as written.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '0' && pattern[i + 1] - '0' < static_cast<int>(values.size())) {
            text += values.begin()[pattern[i + 1] - '0'];
            // Steps over the brace, the digit and the closing brace together.
            i += 3;
        } else {
            text += pattern[i];
            ++i;
        }
    }
    return text;
}

// The label ids that answer with an element name.
struct ElementId {
    std::string_view id;
    MaterialType type;
};
constexpr ElementId elementIds[] = {
    {"fire", MaterialType::fire},
    {"water", MaterialType::water},
    {"air", MaterialType::air},
    {"rock", MaterialType::rock},
};

// The lists differ in length, so they are returned as a span that carries its own size. The arrays
// are static, which keeps the span valid after the return. English and values outside the
// enumeration both leave the switch and reach the last return.
std::span<const std::string> ViolentVerbs() {
    switch (Language::currentlanguage()) {
        case LanguageType::italian:
            return Language::violentVerbsIt;
        case LanguageType::spanish:
            return Language::violentVerbsEs;
        case LanguageType::chinese:
            return Language::violentVerbsZh;
        case LanguageType::japanese:
            return Language::violentVerbsJa;
        case LanguageType::russian:
            return Language::violentVerbsRu;
        case LanguageType::english:
            break;
    }
    return Language::violentVerbsEn;
}

}  // namespace

LanguageSetting& Language::setting() {
    return SessionPart<LanguageSetting>();
}

// Asks whether an engine is running before touching it, and uses Find so that a session without a
// language setting is handled as well. In both cases the answer is the default member value of
// LanguageSetting, English.
LanguageType Language::currentlanguage() {
    if (engine::Engine::HasCurrent()) {
        if (const LanguageSetting* running = engine::Engine::Current().Find<LanguageSetting>())
            return running->languageType;
    }
    return LanguageSetting{}.languageType;
}

void Language::currentlanguage(LanguageType value) {
    // Must come first: the dropdown and the listeners called next may read currentlanguage(), and
    // would otherwise get the previous language.
    setting().languageType = value;
    ShowCurrentLanguageInSettings();
    RaiseLanguageUpdated();
}

const std::string* Language::GetText(std::string_view id) {
    // Element ids are tried before the table, so a table row with one of these four ids would
    // never be reached.
    for (const ElementId& element : elementIds) {
        if (element.id == id) return &GetNameBymaterialType(element.type);
    }
    const auto& table = IdTextTable();
    // The map's transparent comparator, std::less<>, lets find take the string_view without
    // building a std::string.
    const auto row = table.find(id);
    if (row == table.end()) return nullptr;
    return &Pick(row->second);
}

// An unknown id is returned as it is, without filling in values, so a missing label shows up on
// screen as its own id.
std::string Language::Format(std::string_view id, std::initializer_list<std::string_view> values) {
    const std::string* pattern = GetText(id);
    return pattern ? FillPattern(*pattern, values) : std::string(id);
}

const std::string& Language::GetAnimalName(animalName name) {
    const int value = static_cast<int>(name);
    // The fallback text is the same in every language, so it bypasses Pick.
    if (value < 0 || value >= animalNameCount) return UnknownAnimalText();
    return Pick(AnimalNameTable()[value]);
}

const std::string& Language::GetNameBymaterialType(MaterialType type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value >= materialTypeCount) return WrongMaterialText();
    return Pick(MaterialNameTable()[value]);
}

const std::string& Language::GetFactionName(factionType faction) {
    // Tested here because Pick would quietly answer in English for an unknown language, while
    // faction names have a separate text for that case.
    if (!IsKnownLanguage(currentlanguage())) return UnknownLanguageFactionText();
    const FactionNames& names = FactionNameTable();
    switch (faction) {
        case factionType::ally:
            return Pick(names.ally);
        case factionType::enemy:
            return Pick(names.enemy);
        case factionType::none:
            break;
    }
    return Pick(names.other);
}

const std::string& Language::GetFormationName(ArmyPlaceType formation) {
    const int value = static_cast<int>(formation);
    const auto& table = FormationNameTable();
    // The lower bound is 1, not 0, so the value 0 gets the name of the custom formation, as do
    // negative and too large values.
    if (value < 1 || value >= armyPlaceTypeCount) {
        return Pick(table[static_cast<int>(ArmyPlaceType::custom)]);
    }
    return Pick(table[value]);
}

const std::string& Language::GetMapName(PlacerStateType map) {
    const int value = static_cast<int>(map);
    const auto& table = MapNameTable();
    // An unknown map takes the name in row 0 rather than an error text.
    if (value < 0 || value >= placerStateTypeCount) return Pick(table[0]);
    return Pick(table[value]);
}

std::string Language::GetMissionName(int level) {
    // The temporary string from to_string lives until the whole return expression is done, so the
    // view of it stays valid while FillPattern runs.
    return FillPattern(Pick(TextPatternTable().missionName), {std::to_string(level)});
}

std::string Language::GetFightCountDownText(int seconds) {
    return FillPattern(Pick(TextPatternTable().fightCountDown), {std::to_string(seconds)});
}

std::string Language::GetRemoveFromArmyString(std::string_view name) {
    return FillPattern(Pick(TextPatternTable().removeFromArmy), {name});
}

std::string Language::GetAddedToWarehouseString(std::string_view name) {
    return FillPattern(Pick(TextPatternTable().addedToWarehouse), {name});
}

std::string Language::GetCriticalHitChanceText(int percent) {
    return FillPattern(Pick(TextPatternTable().criticalHitChance), {std::to_string(percent)});
}

const std::string& Language::GetKillVerb() {
    const std::span<const std::string> verbs = ViolentVerbs();
    // Relies on Range excluding its upper bound: with the 9 Chinese entries the valid indexes are
    // 0 to 8.
    return verbs[engine::Random::Range(0, static_cast<int>(verbs.size()))];
}

std::string Language::GetKillMessage(std::string_view victimName, std::string_view killerName) {
    // The order of the values is fixed by the pattern: {0} verb, {1} victim, {2} killer. A
    // translation may place the markers in a different order without a change here.
    return FillPattern(Pick(TextPatternTable().killMessage),
                       {GetKillVerb(), victimName, killerName});
}

// This getter and the similar ones below read one member of NamedTexts each; a new text needs a
// member, its six cells and a getter.
const std::string& Language::wavesText() {
    return Pick(NamedTextTable().wavesText);
}
const std::string& Language::noWaveError() {
    return Pick(NamedTextTable().noWaveError);
}
const std::string& Language::invalidLevelName() {
    return Pick(NamedTextTable().invalidLevelName);
}
const std::string& Language::authorText() {
    return Pick(NamedTextTable().authorText);
}
const std::string& Language::dateText() {
    return Pick(NamedTextTable().dateText);
}
const std::string& Language::randomMusicText() {
    return Pick(NamedTextTable().randomMusicText);
}
const std::string& Language::wave() {
    return Pick(NamedTextTable().wave);
}
const std::string& Language::deleteLevelQuestion() {
    return Pick(NamedTextTable().deleteLevelQuestion);
}
const std::string& Language::noArmyError() {
    return Pick(NamedTextTable().noArmyError);
}
const std::string& Language::tooFewToSell() {
    return Pick(NamedTextTable().tooFewToSell);
}
const std::string& Language::uploadFailed() {
    return Pick(NamedTextTable().uploadFailed);
}
const std::string& Language::updateNeeded() {
    return Pick(NamedTextTable().updateNeeded);
}
const std::string& Language::Faction() {
    return Pick(NamedTextTable().Faction);
}
const std::string& Language::mixNeedsTwoError() {
    return Pick(NamedTextTable().mixNeedsTwoError);
}
const std::string& Language::alreadyUploaded() {
    return Pick(NamedTextTable().alreadyUploaded);
}
const std::string& Language::ranking() {
    return Pick(NamedTextTable().ranking);
}
const std::string& Language::kills() {
    return Pick(NamedTextTable().kills);
}
const std::string& Language::multiplayerVictories() {
    return Pick(NamedTextTable().multiplayerVictories);
}
const std::string& Language::singleplayerVictories() {
    return Pick(NamedTextTable().singleplayerVictories);
}
const std::string& Language::ownedAnimals() {
    return Pick(NamedTextTable().ownedAnimals);
}
const std::string& Language::campaignProgress() {
    return Pick(NamedTextTable().campaignProgress);
}
const std::string& Language::rewardText() {
    return Pick(NamedTextTable().rewardText);
}
const std::string& Language::sellText() {
    return Pick(NamedTextTable().sellText);
}
const std::string& Language::hasBeenAdded() {
    return Pick(NamedTextTable().hasBeenAdded);
}
const std::string& Language::hasBeenRemoved() {
    return Pick(NamedTextTable().hasBeenRemoved);
}
const std::string& Language::GetEliminatedLanguage() {
    return Pick(NamedTextTable().eliminated);
}
const std::string& Language::randomMatch() {
    return Pick(NamedTextTable().randomMatch);
}
const std::string& Language::armyHealth() {
    return Pick(NamedTextTable().armyHealth);
}
const std::string& Language::notEnoughSP() {
    return Pick(NamedTextTable().notEnoughSP);
}
const std::string& Language::from() {
    return Pick(NamedTextTable().from);
}
const std::string& Language::_discount() {
    return Pick(NamedTextTable().discount);
}
const std::string& Language::corruptedSave() {
    return Pick(NamedTextTable().corruptedSave);
}
const std::string& Language::saveFailed() {
    return Pick(NamedTextTable().saveFailed);
}
const std::string& Language::noneText() {
    return Pick(NamedTextTable().noneText);
}
const std::string& Language::formationUpdated() {
    return Pick(NamedTextTable().formationUpdated);
}
const std::string& Language::attackAgainstFire() {
    return Pick(NamedTextTable().attackAgainstFire);
}
const std::string& Language::attackAgainstWater() {
    return Pick(NamedTextTable().attackAgainstWater);
}
const std::string& Language::attackAgainstAir() {
    return Pick(NamedTextTable().attackAgainstAir);
}
const std::string& Language::attackAgainstRock() {
    return Pick(NamedTextTable().attackAgainstRock);
}
const std::string& Language::typeText() {
    return Pick(NamedTextTable().typeText);
}
const std::string& Language::weight() {
    return Pick(NamedTextTable().weight);
}
const std::string& Language::armyTooHeavy() {
    return Pick(NamedTextTable().armyTooHeavy);
}
const std::string& Language::life() {
    return Pick(NamedTextTable().life);
}
const std::string& Language::BattleVictory() {
    return Pick(NamedTextTable().BattleVictory);
}
const std::string& Language::BattleFailed() {
    return Pick(NamedTextTable().BattleFailed);
}
const std::string& Language::suddenDeath() {
    return Pick(NamedTextTable().suddenDeath);
}

const std::string& Language::youGained() {
    return Pick(NamedTextTable().youGained);
}
const std::string& Language::switchUnitHint() {
    // The dereference requires "tut_b3" to keep its row in IdTextTable, because GetText answers
    // nullptr for an unknown id.
    return *GetText("tut_b3");
}

}  // namespace zarnoth
