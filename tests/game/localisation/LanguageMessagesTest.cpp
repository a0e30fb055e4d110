/*
 * Checks the wording that Language returns for a chosen LanguageType: sentences with a number or a
 * name filled in, looked-up names, random kill messages, and the notifications sent when the
 * language changes. The current language is shared static state, so a test selects it first,
 * mostly through Use, and then compares the result with a literal; tests that skip this step
 * expect English. Kill messages are drawn at random, so their fixture seeds the engine's generator
 * and foretells the draws with a twin. The language change tests log each notification in a
 * vector, which makes the order of the calls part of the check.
 */
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LanguageFixture.h"
#include "core/EventManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "localisation/LanguageEvents.h"

namespace zarnoth {
namespace {

// One row gives a language and a number, with the two complete sentences expected for them. Whole
// sentences are compared, so a misplaced number, a lost space or a wrong word around it fails the
// row.
struct NumberCase {
    LanguageType language;
    int value;
    std::string_view countDown;
    std::string_view missionName;
};

class NumberTexts : public LanguageTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberTexts, PutTheNumberInItsPlace) {
    Use(GetParam().language);
    EXPECT_EQ(Language::GetFightCountDownText(GetParam().value), GetParam().countDown);
    EXPECT_EQ(Language::GetMissionName(GetParam().value), GetParam().missionName);
}

// The rows cover zero, several digits, a negative number and a language value that has no texts of
// its own. The words around the number are fixed, so language 7 with value 1 reads "Battle
// starting in 1 seconds" and "Day 1", the English patterns.
INSTANTIATE_TEST_SUITE_P(
    Language, NumberTexts,
    ::testing::Values(
        NumberCase{LanguageType::english, 0, "Battle starting in 0 seconds", "Day 0"},
        NumberCase{LanguageType::japanese, 0, "あと0秒で戦闘開始", "0日目"},
        NumberCase{LanguageType::japanese, 4, "あと4秒で戦闘開始", "4日目"},
        NumberCase{LanguageType::chinese, 12, "战斗将在12秒后开始", "第12天"},
        NumberCase{LanguageType::italian, 3, "La battaglia inizia tra 3 secondi", "Giorno 3"},
        NumberCase{LanguageType::spanish, 5, "La batalla empieza en 5 segundos", "Día 5"},
        NumberCase{LanguageType::russian, 30, "Битва начнётся через 30 с", "День 30"},
        // Decimal without grouping, sign kept.
        NumberCase{LanguageType::english, 12345, "Battle starting in 12345 seconds", "Day 12345"},
        NumberCase{LanguageType::english, -2, "Battle starting in -2 seconds", "Day -2"},
        NumberCase{static_cast<LanguageType>(7), 1, "Battle starting in 1 seconds", "Day 1"}));

struct NameCase {
    LanguageType language;
    std::string_view remove;
    std::string_view added;
};

class NameTexts : public LanguageTest, public ::testing::WithParamInterface<NameCase> {};

// The same name goes through two patterns that place it differently: inside the question, and near
// the start of the warehouse message.
TEST_P(NameTexts, PutTheNameInItsPlace) {
    Use(GetParam().language);
    EXPECT_EQ(Language::GetRemoveFromArmyString("Wolf"), GetParam().remove);
    EXPECT_EQ(Language::GetAddedToWarehouseString("Wolf"), GetParam().added);
}

// "Wolf" stays in Latin letters in each language because the caller's name is inserted, not
// translated. The value -5 checks the fallback to English below the range, as 7 does above it for
// the numbers.
INSTANTIATE_TEST_SUITE_P(
    Language, NameTexts,
    ::testing::Values(
        NameCase{LanguageType::english, "Would you like to remove Wolf from your army?",
                 "Wolf has been added to your warehouse!"},
        NameCase{LanguageType::italian, "Vuoi rimuovere Wolf dal tuo esercito?",
                 "Wolf è stato aggiunto al magazzino!"},
        NameCase{LanguageType::spanish, "¿Quieres quitar a Wolf de tu ejército?",
                 "¡Wolf se ha añadido a tu almacén!"},
        NameCase{LanguageType::chinese, "要将Wolf移出你的军队吗？", "Wolf已添加到你的仓库！"},
        NameCase{LanguageType::japanese, "Wolfを軍から外しますか？", "Wolfを倉庫に追加しました！"},
        NameCase{LanguageType::russian, "Вы хотите удалить Wolf из своей армии?",
                 "Wolf был добавлен на ваш склад!"},
        NameCase{static_cast<LanguageType>(-5), "Would you like to remove Wolf from your army?",
                 "Wolf has been added to your warehouse!"}));

// A name that looks like a placeholder must come out literally. If the filled text were scanned
// again, the "{0}" inside the name would be replaced a second time.
TEST_F(LanguageTest, NamesAreInsertedAsTheyAre) {
    EXPECT_EQ(Language::GetRemoveFromArmyString("{0}{1}"),
              "Would you like to remove {0}{1} from your army?");
    // An empty name removes nothing else from the pattern: the space after the placeholder stays,
    // so the sentence begins with a blank.
    EXPECT_EQ(Language::GetAddedToWarehouseString(""), " has been added to your warehouse!");
    // The victim is the first argument and the killer the second, yet the killer opens the
    // sentence. The rest holds a random verb, so the comparison stops after the 7 characters of
    // "{0} has".
    EXPECT_EQ(Language::GetKillMessage("{2}", "{0}").substr(0, 7), "{0} has");
}

TEST_F(LanguageTest, SpeciesNamesInEveryLanguage) {
    struct Row {
        animalName species;
        LanguageType language;
        std::string_view name;
    };
    // Hand-picked samples that pin real wording. The enumerator's spelling is independent of the
    // shown name, as kangoroo and "Kangaroo" show, and language 6 reads as English.
    const Row rows[] = {
        {animalName::deer, LanguageType::english, "Deer"},
        {animalName::kangoroo, LanguageType::english, "Kangaroo"},
        {animalName::tasmanian, LanguageType::italian, "Diavolo della Tasmania"},
        {animalName::hummingbird, LanguageType::spanish, "Colibrí"},
        {animalName::coyote, LanguageType::chinese, "郊狼"},
        {animalName::wolf, LanguageType::chinese, "狼"},
        {animalName::shark, LanguageType::japanese, "サメ"},
        {animalName::velociraptor, LanguageType::russian, "Велоцираптор"},
        {animalName::deer, LanguageType::russian, "Олень"},
        {animalName::crow, LanguageType::italian, "Corvo"},
        {animalName::dragon, LanguageType::spanish, "Dragón"},
        {animalName::wolf, static_cast<LanguageType>(6), "Wolf"},
    };
    for (const Row& row : rows) {
        Use(row.language);
        EXPECT_EQ(Language::GetAnimalName(row.species), row.name);
    }
    // The samples above cannot show a gap in the tables, so this sweep asks for each species in
    // each listed language. It casts 0 up to animalNameCount - 1, which relies on the species
    // values running without holes.
    for (const LanguageType language : allLanguages) {
        Use(language);
        for (int species = 0; species < animalNameCount; ++species) {
            EXPECT_FALSE(Language::GetAnimalName(static_cast<animalName>(species)).empty())
                << species << " in language " << static_cast<int>(language);
        }
    }
}

// A name left in English in another language reads as untranslated; only the names a
// native reader writes the same way may equal it.
TEST_F(LanguageTest, NamesAreTranslatedWhereTheLanguageHasItsOwn) {
    // Gives four lookups with different enum parameters one shape, so a single loop can walk them
    // all. The lambdas capture nothing, which is what lets them convert to the plain function
    // pointer.
    struct Table {
        const char* what;
        int count;
        const std::string& (*name)(int);
    };
    const Table tables[] = {
        {"species", animalNameCount,
         [](int i) -> const std::string& {
             return Language::GetAnimalName(static_cast<animalName>(i));
         }},
        {"map", placerStateTypeCount,
         [](int i) -> const std::string& {
             return Language::GetMapName(static_cast<PlacerStateType>(i));
         }},
        {"element", materialTypeCount,
         [](int i) -> const std::string& {
             return Language::GetNameBymaterialType(static_cast<MaterialType>(i));
         }},
        {"formation", armyPlaceTypeCount,
         [](int i) -> const std::string& {
             return Language::GetFormationName(static_cast<ArmyPlaceType>(i));
         }},
    };
    // Each key is built as kind, index and language value: "species 10 in 1" says that species 10
    // reads the same in language 1 as in English. A new or renumbered enumerator shifts these
    // indexes, so the list has to be updated with it.
    const std::set<std::string> sameAsEnglish = {
        "species 10 in 1", "species 10 in 2", "species 12 in 1", "species 12 in 2",
        "species 19 in 1", "species 22 in 1", "species 22 in 2", "species 28 in 2",
        "species 32 in 1", "species 32 in 2", "map 2 in 1",      "map 2 in 2",
        "map 12 in 1",     "map 15 in 1",     "map 15 in 2",
    };
    // Matches are gathered and compared once at the end, which checks both directions: an
    // untranslated name appears as an extra key, and a listed name that now differs from English
    // appears as a missing one.
    std::set<std::string> same;
    for (const Table& table : tables) {
        for (int i = 0; i < table.count; ++i) {
            Use(LanguageType::english);
            // Copied on purpose: the language changes in the loop below, and the English text has
            // to outlive that change whatever the returned reference refers to.
            const std::string english = table.name(i);
            for (const LanguageType language : allLanguages) {
                Use(language);
                const std::string& name = table.name(i);
                EXPECT_FALSE(name.empty()) << table.what << " " << i;
                if (language != LanguageType::english && name == english)
                    same.insert(std::string(table.what) + " " + std::to_string(i) + " in " +
                                std::to_string(static_cast<int>(language)));
            }
        }
    }
    EXPECT_EQ(same, sameAsEnglish);
    Use(LanguageType::english);
    // The map names are also pinned by hand, since the comparison above would accept any text that
    // merely differs from English.
    EXPECT_EQ(Language::GetMapName(PlacerStateType::forrest), "Forest");
    EXPECT_EQ(Language::GetMapName(PlacerStateType::planetCramo), "Planet Cramo");
    Use(LanguageType::japanese);
    EXPECT_EQ(Language::GetMapName(PlacerStateType::ZodozAdedud), "ゾドズ・アデドゥド");
}

// The argument is the percentage itself, so 15 gives "15%". The sign belongs to the text and must
// survive the filling in of the number.
TEST_F(LanguageTest, CriticalHitChanceInEveryLanguage) {
    const std::pair<LanguageType, std::string_view> rows[] = {
        {LanguageType::english, "Critical hit chance: 15%"},
        {LanguageType::italian, "Probabilità di colpo critico: 15%"},
        {LanguageType::spanish, "Probabilidad de golpe crítico: 15%"},
        {LanguageType::chinese, "暴击几率：15%"},
        {LanguageType::japanese, "クリティカル率：15%"},
        {LanguageType::russian, "Шанс критического удара: 15%"},
    };
    for (const auto& [language, text] : rows) {
        Use(language);
        EXPECT_EQ(Language::GetCriticalHitChanceText(15), text);
    }
}

TEST_F(LanguageTest, OutOfRangeNamesGiveTheirFallbacks) {
    for (const LanguageType language : allLanguages) {
        Use(language);
        for (const int species : {-1, 35, -100, 1000}) {
            // This fallback and the one for elements are the same literal in all languages, so
            // they are compared character by character instead of with a translated text.
            EXPECT_EQ(Language::GetAnimalName(static_cast<animalName>(species)),
                      "Uknown animal! (animal name not set!)");
        }
        for (const int element : {-1, 4, 99}) {
            EXPECT_EQ(Language::GetNameBymaterialType(static_cast<MaterialType>(element)),
                      "wrong_value");
        }
        // Addresses are compared here, not contents: a formation out of range must yield the very
        // string that custom yields. The reference is taken again for each language, because the
        // custom name is translated.
        const std::string& custom = Language::GetFormationName(ArmyPlaceType::custom);
        for (const int formation : {-1, 7, 50}) {
            EXPECT_EQ(&Language::GetFormationName(static_cast<ArmyPlaceType>(formation)), &custom);
        }
        const std::string& none = Language::GetFactionName(factionType::none);
        // Values on both sides of the range, 3 and -1, resolve to the entry for none.
        EXPECT_EQ(&Language::GetFactionName(static_cast<factionType>(3)), &none);
        EXPECT_EQ(&Language::GetFactionName(static_cast<factionType>(-1)), &none);
    }
}

TEST_F(LanguageTest, FormationNames) {
    const std::pair<ArmyPlaceType, std::string_view> english[] = {
        {ArmyPlaceType::custom, "Custom"},    {ArmyPlaceType::standard, "Legion"},
        {ArmyPlaceType::circle, "Defensive"}, {ArmyPlaceType::spear, "Spear"},
        {ArmyPlaceType::row, "Row"},          {ArmyPlaceType::rows_2, "2 Rows"},
        {ArmyPlaceType::rows_3, "3 Rows"},
    };
    for (const auto& [formation, name] : english) {
        EXPECT_EQ(Language::GetFormationName(formation), name);
    }
    Use(LanguageType::russian);
    EXPECT_EQ(Language::GetFormationName(ArmyPlaceType::row), "1 ряд");
    // The fallback stays in the current language: formation 8 gives the Russian word for custom,
    // not the English one.
    EXPECT_EQ(Language::GetFormationName(static_cast<ArmyPlaceType>(8)), "Своё");
    Use(LanguageType::italian);
    EXPECT_EQ(Language::GetFormationName(ArmyPlaceType::rows_2), "2 File");
}

TEST_F(LanguageTest, FactionNames) {
    struct Row {
        LanguageType language;
        // The field other holds the text expected for factionType::none.
        std::string_view ally, enemy, other;
    };
    const Row rows[] = {
        {LanguageType::english, "Ally", "Enemy", "None"},
        {LanguageType::italian, "Alleato", "Nemico", "Nessuna"},
        {LanguageType::spanish, "Aliado", "Enemigo", "Ninguna"},
        {LanguageType::chinese, "友军", "敌军", "无"},
        {LanguageType::japanese, "味方", "敵", "なし"},
        {LanguageType::russian, "Союзник", "Враг", "Нет"},
    };
    for (const Row& row : rows) {
        Use(row.language);
        EXPECT_EQ(Language::GetFactionName(factionType::ally), row.ally);
        EXPECT_EQ(Language::GetFactionName(factionType::enemy), row.enemy);
        EXPECT_EQ(Language::GetFactionName(factionType::none), row.other);
    }
    // Unlike every other lookup, faction names do not fall back to English.
    for (const int language : {-1, 6, 40}) {
        Use(static_cast<LanguageType>(language));
        EXPECT_EQ(Language::GetFactionName(factionType::ally), "???");
        EXPECT_EQ(Language::GetFactionName(factionType::none), "???");
    }
}

// Seeds the engine's random source and keeps a twin generator with the same
// seed, so each test knows which verb the next draw picks.
class KillMessageTest : public LanguageTest {
  protected:
    // Both generators must start from this one value. Being fixed, it also makes each run draw the
    // same verbs.
    static constexpr uint32_t seed = 20240611;

    void SetUp() override {
        LanguageTest::SetUp();
        // Seeding comes last, after the base set-up, so that nothing drawn there can put the
        // engine's source out of step with the twin.
        engine::Random::InitState(seed);
    }

    // Mirrors one draw of the code under test. Call it once per kill message, in the same order
    // and with the size of the list in use; a missed or extra call shifts all later predictions.
    // The result is used directly as an index, so the upper end must be exclusive.
    int NextIndex(int listSize) { return twin.Range(0, listSize); }

    // GoogleTest builds a new fixture object for each test, so the twin restarts from the seed
    // together with InitState.
    engine::RandomGenerator twin{seed};
};

TEST_F(KillMessageTest, FillsThePatternOfEachLanguage) {
    struct Row {
        LanguageType language;
        std::span<const std::string> verbs;
        std::string_view before, after;
    };
    // The expected message is before + verb + after. Where the verb stands depends on the
    // language: Japanese puts it last, so after is empty, while Russian sets a noun between a
    // colon and an exclamation mark.
    const Row rows[] = {
        {LanguageType::english, Language::violentVerbsEn, "Wolf has ", " Deer"},
        {LanguageType::italian, Language::violentVerbsIt, "Wolf ha ", " Deer"},
        {LanguageType::spanish, Language::violentVerbsEs, "Wolf ha ", " a Deer"},
        {LanguageType::chinese, Language::violentVerbsZh, "Wolf", "Deer"},
        {LanguageType::japanese, Language::violentVerbsJa, "WolfがDeerを", ""},
        {LanguageType::russian, Language::violentVerbsRu, "Wolf → Deer: ", "!"},
        {static_cast<LanguageType>(6), Language::violentVerbsEn, "Wolf has ", " Deer"},
    };
    for (const Row& row : rows) {
        Use(row.language);
        // The sequence runs on through all rows without a new seed. An additional draw anywhere in
        // GetKillMessage would therefore surface in the messages after it.
        for (int i = 0; i < 20; ++i) {
            const std::string& verb = row.verbs[NextIndex(static_cast<int>(row.verbs.size()))];
            const std::string expected = std::string(row.before) + verb + std::string(row.after);
            // Stops at the first mismatch, since once the generators disagree the following
            // comparisons would say nothing new.
            ASSERT_EQ(Language::GetKillMessage("Deer", "Wolf"), expected)
                << "language " << static_cast<int>(row.language);
        }
    }
}

TEST_F(KillMessageTest, DrawsEveryVerbOfTheCurrentLanguage) {
    const std::pair<LanguageType, std::span<const std::string>> lists[] = {
        {LanguageType::english, Language::violentVerbsEn},
        {LanguageType::italian, Language::violentVerbsIt},
        {LanguageType::spanish, Language::violentVerbsEs},
        {LanguageType::chinese, Language::violentVerbsZh},
        {LanguageType::japanese, Language::violentVerbsJa},
        {LanguageType::russian, Language::violentVerbsRu},
        {static_cast<LanguageType>(-1), Language::violentVerbsEn},
    };
    for (const auto& [language, verbs] : lists) {
        Use(language);
        std::set<std::string> drawn;
        // Enough draws to meet each verb: in a list of 50, the chance that a given one never comes
        // up is (49/50)^2000, about 3 in 10^18. Comparing sets also catches a verb taken from
        // another language's list.
        for (int i = 0; i < 2000; ++i) drawn.insert(Language::GetKillVerb());
        EXPECT_EQ(drawn, std::set<std::string>(verbs.begin(), verbs.end()))
            << "language " << static_cast<int>(language);
    }
}

TEST_F(LanguageTest, KillVerbListsHoldTheGameWords) {
    EXPECT_EQ(Language::violentVerbsEn.front(), "smashed");
    // Verbs carry their own preposition where they need one, because the Italian pattern adds
    // none: "Wolf ha tolto la dignità a Deer". Checking index 46 pins the position too, so a word
    // inserted before it fails here.
    EXPECT_EQ(Language::violentVerbsIt[46], "tolto la dignità a");
    EXPECT_EQ(Language::violentVerbsIt.back(), "fritto");
    EXPECT_EQ(Language::violentVerbsZh.back(), "制服了");
    EXPECT_EQ(Language::violentVerbsJa.back(), "木っ端みじんにした");
    // Each word once (a repeat would be drawn twice as often); Russian names the killer,
    // the victim and a noun, whatever the names' gender and case.
    EXPECT_EQ(Language::violentVerbsRu.front(), "разгром");
    // A set drops repeats, so equal sizes prove that the list has none.
    for (const auto& list : {std::span<const std::string>(Language::violentVerbsEs),
                             std::span<const std::string>(Language::violentVerbsJa),
                             std::span<const std::string>(Language::violentVerbsRu)})
        EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size());
}

// Records the notifications of a language change: a settings dropdown handed down and a
// listener of the scene's event bus.
class LanguageChangeTest : public LanguageTest, public LanguageSettingsView {
  protected:
    // The fixture hands itself down as the settings view and creates the EventManager component
    // before it listens to that component's event. Both channels write to the same vector, which
    // is what makes their order visible.
    void SetUp() override {
        LanguageTest::SetUp();
        LanguageSettingsView::Provide(this);
        engine::GameObject::Create("events")->AddComponent<EventManager>();
        languageUpdated = EventManager::Listen(&EventManager::languageUpdated, [this] {
            calls.push_back("LanguageUpdated " + Name());
        });
    }
    void ShowCurrentLanguage() override { calls.push_back("settings " + Name()); }

    // Reads the stored setting at the moment of the call, not the value passed in. An entry such
    // as "settings 3" thus proves that the language was already stored when the view was told.
    static std::string Name() {
        return std::to_string(static_cast<int>(Language::setting().languageType));
    }

    std::vector<std::string> calls;
    // Held as a member so the subscription lasts as long as the fixture. It is declared after
    // calls, so it is destroyed before the vector that its callback writes to.
    Event<>::Subscription languageUpdated;
};

TEST_F(LanguageChangeTest, StartsInEnglishAndResetsToIt) {
    EXPECT_EQ(Language::currentlanguage(), LanguageType::english);
    Language::currentlanguage(LanguageType::russian);
    // Assigning an empty value replaces the whole setting, so this pins English as the default of
    // languageType.
    Language::setting() = {};
    EXPECT_EQ(Language::currentlanguage(), LanguageType::english);
}

TEST_F(LanguageChangeTest, StoresTheLanguageThenShowsItThenRaisesTheEvent) {
    Language::currentlanguage(LanguageType::chinese);
    EXPECT_EQ(Language::currentlanguage(), LanguageType::chinese);
    EXPECT_EQ(Language::setting().languageType, LanguageType::chinese);
    // Chinese has the value 3. The view comes before the event, and both already see the new
    // value.
    EXPECT_EQ(calls, (std::vector<std::string>{"settings 3", "LanguageUpdated 3"}));
    EXPECT_EQ(Language::wavesText(), "波数");
}

// There is no shortcut for an unchanged value: two assignments of English give two full rounds of
// notifications, four entries in all.
TEST_F(LanguageChangeTest, RaisesTheEventEvenForTheSameLanguage) {
    Language::currentlanguage(LanguageType::english);
    Language::currentlanguage(LanguageType::english);
    EXPECT_EQ(calls, (std::vector<std::string>{"settings 0", "LanguageUpdated 0", "settings 0",
                                               "LanguageUpdated 0"}));
}

// The setter neither rejects nor clamps the value. 12 is stored and announced as it is, and the
// change to English happens when a text is read.
TEST_F(LanguageChangeTest, KeepsAnUnknownLanguageAndReadsEnglish) {
    Language::currentlanguage(static_cast<LanguageType>(12));
    EXPECT_EQ(static_cast<int>(Language::currentlanguage()), 12);
    EXPECT_EQ(calls, (std::vector<std::string>{"settings 12", "LanguageUpdated 12"}));
    EXPECT_EQ(*Language::GetText("back"), "Back");
    EXPECT_EQ(Language::GetMissionName(4), "Day 4");
}

}  // namespace
}  // namespace zarnoth
