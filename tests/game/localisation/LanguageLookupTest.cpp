/*
 * Checks the game's texts in its six languages, looked up by label id and through the named
 * getters. The lookups take no language argument, so each test that compares wording first sets
 * the session's language with Use and then reads. Exact wording is checked for chosen cells, while
 * loops over the full id and getter tables check that texts exist, differ from English and fall
 * back to English for an unknown language. The two tables are kept by hand, so a new text is
 * covered by those loops only once it has a row here.
 */
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "LanguageFixture.h"

namespace zarnoth {
namespace {

// Every label id of the game, as the scene content and the code use them.
const std::vector<std::string_view> allTextIds = {
    "add_to_army",
    "add_to_inventory",
    "air",
    "Animal",
    "animations",
    "back",
    "body",
    "buyanimal_info",
    "c_leftmouse",
    "c_leftshift",
    "c_qe",
    "c_spacebar",
    "c_tab",
    "c_wasd",
    "choose_first_army",
    "confirm",
    "continue",
    "controls",
    "create",
    "create_password",
    "create_private",
    "creating_private_match",
    "cutscene-1-1",
    "cutscene-1-2",
    "cutscene-1-3",
    "cutscene-2-1",
    "cutscene-3-1",
    "cutscene-4-1",
    "cutscene-5-1",
    "cutscene-6-1",
    "cutscene-6-2",
    "cutscene-6-3",
    "delete",
    "edit",
    "editarmy",
    "enjable_controller",
    "experiments",
    "findmatch",
    "fire",
    "friends",
    "fusion",
    "graphic_quality",
    "head",
    "high",
    "hold_spacebar_to_skip",
    "inser_password",
    "joinfriend",
    "l-r-select_animal",
    "language",
    "loading...",
    "log_into_server",
    "login",
    "low",
    "matchmaking",
    "max",
    "maybe_later",
    "menu",
    "mission",
    "mission_name",
    "multiplayer",
    "music",
    "no",
    "orderanimal",
    "orderanimal_info",
    "pause",
    "play",
    "quit",
    "rate",
    "rate_game_suggestion",
    "repeat_password",
    "resume",
    "rock",
    "sandbox",
    "save",
    "settings",
    "share",
    "singleplayer",
    "spacebar_to_skip",
    "stats",
    "tut_1",
    "tut_2",
    "tut_3",
    "tut_4",
    "tut_5",
    "tut_6",
    "tut_7",
    "tut_8",
    "tut_9",
    "tut_b1",
    "tut_b2",
    "tut_b3",
    "tut_b4",
    "tut_b5",
    "tut_b6",
    "user_interface",
    "volume",
    "water",
    "why_to_login",
    "why_to_signin",
    "yes",
    "zarnoth",
};

// Turns the lookup's pointer into a value that can be compared with an expected one. An unknown id
// becomes nullopt, which is not the same as a known id with an empty text: "animal" gives nullopt,
// while "l-r-select_animal" gives an empty string.
std::optional<std::string> TextOf(std::string_view id) {
    const std::string* text = Language::GetText(id);
    if (text == nullptr) return std::nullopt;
    return *text;
}

// One lookup and its answer, where nullopt means that the id must not be found. The id is only a
// view, so it has to point at text that lives as long as the test run, as the string literals
// below do.
struct TextCase {
    LanguageType language;
    std::string_view id;
    std::optional<std::string> expected;
};

// Joins the language fixture with the parameter interface, so each case runs as a test of its own
// with a fresh session, and a language set by one case cannot reach the next.
class GetTextCases : public LanguageTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(GetTextCases, AnswersTheCellOfTheCurrentLanguage) {
    Use(GetParam().language);
    EXPECT_EQ(TextOf(GetParam().id), GetParam().expected);
}

// The cases that expect nullopt mark the limits of matching. "loading.." is one dot short and
// "loading... " has a space at the end, so ids are neither completed nor trimmed, and "fire" is
// found while "Fire" is not. The casts at the end make language values outside the enum, which
// still have to give a text and not nullopt.
INSTANTIATE_TEST_SUITE_P(
    Language, GetTextCases,
    ::testing::Values(
        // The loading panel's text, each in its own language.
        TextCase{LanguageType::english, "loading...", "Loading..."},
        TextCase{LanguageType::italian, "loading...", "Caricamento..."},
        TextCase{LanguageType::chinese, "loading...", "加载中..."},
        TextCase{LanguageType::japanese, "loading...", "読み込み中..."},
        TextCase{LanguageType::russian, "loading...", "Загрузка..."},
        TextCase{LanguageType::chinese, "c_tab", "TAB > 切换动物"},
        TextCase{LanguageType::english, "c_tab", "TAB > Switch animal"},
        TextCase{LanguageType::japanese, "c_tab", "TAB > 動物を切り替え"},
        // Ids match whole and case-sensitively.
        TextCase{LanguageType::english, "Loading...", std::nullopt},
        TextCase{LanguageType::english, "loading..", std::nullopt},
        TextCase{LanguageType::english, "loading... ", std::nullopt},
        TextCase{LanguageType::english, "", std::nullopt},
        TextCase{LanguageType::chinese, "", std::nullopt},
        TextCase{LanguageType::english, "animal", std::nullopt},
        TextCase{LanguageType::english, "Animal", "Animal"},
        TextCase{LanguageType::english, "Fire", std::nullopt},
        TextCase{LanguageType::english, "tut_10", std::nullopt},
        // Element ids answer with the element names.
        TextCase{LanguageType::english, "fire", "Fire"},
        TextCase{LanguageType::italian, "fire", "Fuoco"},
        TextCase{LanguageType::spanish, "fire", "Fuego"},
        TextCase{LanguageType::chinese, "fire", "火"},
        TextCase{LanguageType::japanese, "fire", "火"},
        TextCase{LanguageType::russian, "fire", "Огонь"},
        TextCase{LanguageType::spanish, "rock", "Piedra"},
        TextCase{LanguageType::chinese, "air", "风"}, TextCase{LanguageType::chinese, "rock", "岩"},
        TextCase{LanguageType::russian, "water", "Вода"},
        // Rows as a native reader reads them.
        TextCase{LanguageType::japanese, "mission", "ミッション"},
        TextCase{LanguageType::spanish, "singleplayer", "Un jugador"},
        TextCase{LanguageType::italian, "singleplayer", "Giocatore singolo"},
        TextCase{LanguageType::japanese, "resume", "再開"},
        TextCase{LanguageType::chinese, "hold_spacebar_to_skip", "按住空格键跳过"},
        TextCase{LanguageType::japanese, "hold_spacebar_to_skip", "[スペースキー]長押しでスキップ"},
        TextCase{LanguageType::russian, "cutscene-6-1", "Турнир закончился."},
        TextCase{LanguageType::english, "tut_1",
                 "Welcome to Zarnoth. From now on, this will be your HQ. From here you will "
                 "manage your army and your resources."},
        TextCase{LanguageType::english, "why_to_signin",
                 "With an account you will have access to all network features such as "
                 "multiplayer matches and online saves."},
        TextCase{LanguageType::english, "choose_first_army",
                 "Welcome to Zarnoth. Choose your first army type"},
        TextCase{LanguageType::japanese, "language", "言語"},
        TextCase{LanguageType::russian, "play", "Играть"},
        // A language the game does not know reads the English cell.
        TextCase{static_cast<LanguageType>(6), "resume", "Resume"},
        TextCase{static_cast<LanguageType>(-1), "loading...", "Loading..."},
        TextCase{static_cast<LanguageType>(42), "fire", "Fire"}));

// The two sizes catch different slips. A forgotten id lowers the first count, while an id that was
// replaced by a repeat of another leaves the vector at 101 and brings the set down to 100. Adding
// a label to the table means raising both numbers.
TEST_F(LanguageTest, TheIdTableHoldsOneHundredAndOneDistinctIds) {
    EXPECT_EQ(allTextIds.size(), 101u);
    EXPECT_EQ(std::set<std::string_view>(allTextIds.begin(), allTextIds.end()).size(), 101u);
}

TEST_F(LanguageTest, EveryIdHasATextInEveryLanguage) {
    for (const LanguageType language : allLanguages) {
        Use(language);
        for (const std::string_view id : allTextIds) {
            const std::string* text = Language::GetText(id);
            // This has to be an ASSERT, since the next check reads through the pointer. It ends
            // the test at the first missing text, while an unexpectedly empty one is only recorded
            // and the loop goes on.
            ASSERT_NE(text, nullptr) << id << " in language " << static_cast<int>(language);
            const bool emptyByDesign = id == "l-r-select_animal";
            // The comparison works in both directions: the one id that is empty by design must
            // stay empty in all six languages, and the other 100 must have a text.
            EXPECT_EQ(text->empty(), emptyByDesign)
                << id << " in language " << static_cast<int>(language);
        }
    }
}

// Guards against a row left in English: only cells whose translation is
// spelled like the English word (or the game's name) may equal it.
TEST_F(LanguageTest, TranslatedCellsDifferFromEnglish) {
    // Pairs of id and language, because a word may match English in one language and not in
    // another: "no" is listed for Italian and Spanish but not for Russian. The id with empty texts
    // is listed for all five translations, since two empty strings are equal.
    const std::set<std::pair<std::string_view, LanguageType>> sameAsEnglish = {
        {"Animal", LanguageType::spanish},
        {"no", LanguageType::italian},
        {"no", LanguageType::spanish},
        {"menu", LanguageType::italian},
        {"volume", LanguageType::italian},
        {"zarnoth", LanguageType::italian},
        {"zarnoth", LanguageType::spanish},
        {"zarnoth", LanguageType::chinese},
        {"zarnoth", LanguageType::japanese},
        {"zarnoth", LanguageType::russian},
        {"l-r-select_animal", LanguageType::italian},
        {"l-r-select_animal", LanguageType::spanish},
        {"l-r-select_animal", LanguageType::chinese},
        {"l-r-select_animal", LanguageType::japanese},
        {"l-r-select_animal", LanguageType::russian},
    };
    for (const std::string_view id : allTextIds) {
        Use(LanguageType::english);
        // Kept as a copy, so the English text to compare with does not depend on what the later
        // lookups in other languages return.
        const std::string english = *Language::GetText(id);
        for (const LanguageType language : allLanguages) {
            // English would always equal itself, so it is left out instead of being listed as an
            // exception for each id.
            if (language == LanguageType::english) continue;
            Use(language);
            const bool allowed = sameAsEnglish.contains({id, language});
            // Equality has to match the list exactly, so an outdated exception fails too. If the
            // Italian text of "menu" were changed to another word, its pair would have to leave
            // the list.
            EXPECT_EQ(*Language::GetText(id) == english, allowed)
                << id << " in language " << static_cast<int>(language);
        }
    }
}

TEST_F(LanguageTest, OutOfRangeLanguageReadsEnglishForEveryId) {
    for (const std::string_view id : allTextIds) {
        Use(LanguageType::english);
        const std::string english = *Language::GetText(id);
        // -1 lies below the known languages, and 6 and 100 lie above them, so both ends of the
        // range are tried for each id. The cases above try such values on three ids only.
        for (const int value : {-1, 6, 100}) {
            Use(static_cast<LanguageType>(value));
            EXPECT_EQ(*Language::GetText(id), english) << id << " in language " << value;
        }
    }
}

// Compares addresses, not contents: two lookups have to lead to the same string object, and an
// equal text in a newly made string would fail. The getter returns a reference, so its address is
// taken to make the same check.
TEST_F(LanguageTest, TextsAreSharedNotCopied) {
    EXPECT_EQ(Language::GetText("back"), Language::GetText("back"));
    EXPECT_EQ(&Language::wavesText(), &Language::wavesText());
}

using Getter = const std::string& (*)();

// A row for one getter. The function pointer lets a single loop call them all, and the name is
// there only to tell in a failure message which getter was wrong.
struct NamedGetter {
    const char* name;
    Getter get;
    std::string_view english;
};

// Each getter stands beside its own English text, so one that answers with another row's text is
// caught. For example, wavesText must give "Waves" and wave must give "Wave". A getter that is not
// in this table is not reached by the loop below.
const std::vector<NamedGetter> namedGetters = {
    {"wavesText", &Language::wavesText, "Waves"},
    {"noWaveError", &Language::noWaveError, "You must set up at least one wave!"},
    {"invalidLevelName", &Language::invalidLevelName, "Level name contains invalid characters!"},
    {"authorText", &Language::authorText, "Author"},
    {"dateText", &Language::dateText, "Date"},
    {"randomMusicText", &Language::randomMusicText, "Random music"},
    {"wave", &Language::wave, "Wave"},
    {"deleteLevelQuestion", &Language::deleteLevelQuestion, "Do you want to delete this level?"},
    {"noArmyError", &Language::noArmyError,
     "You can't go to battle without an army. Go to 'Edit Army' and create and deploy an army."},
    {"tooFewToSell", &Language::tooFewToSell, "You have too few animals to sell one."},
    {"uploadFailed", &Language::uploadFailed, "Upload failed! Check your internet connection."},
    {"updateNeeded", &Language::updateNeeded,
     "To play this mission you must first update the game."},
    {"Faction", &Language::Faction, "Faction"},
    {"mixNeedsTwoError", &Language::mixNeedsTwoError,
     "You must select two different animals to mix them!"},
    {"alreadyUploaded", &Language::alreadyUploaded,
     "This mission has already been uploaded to the Steam Workshop!"},
    {"ranking", &Language::ranking, "Ranking"},
    {"kills", &Language::kills, "Kills"},
    {"multiplayerVictories", &Language::multiplayerVictories, "Multiplayer Victories"},
    {"singleplayerVictories", &Language::singleplayerVictories, "Singleplayer Victories"},
    {"ownedAnimals", &Language::ownedAnimals, "Owned animals"},
    {"campaignProgress", &Language::campaignProgress, "Campaign progress"},
    {"rewardText", &Language::rewardText, "Reward"},
    {"sellText", &Language::sellText, "Sell"},
    {"hasBeenAdded", &Language::hasBeenAdded, "has been added!"},
    {"hasBeenRemoved", &Language::hasBeenRemoved, "has been removed!"},
    {"GetEliminatedLanguage", &Language::GetEliminatedLanguage, "Eliminated"},
    {"randomMatch", &Language::randomMatch, "Random match"},
    {"armyHealth", &Language::armyHealth, "Army health"},
    {"notEnoughSP", &Language::notEnoughSP, "You don't have enough SP!"},
    {"from", &Language::from, "from"},
    {"_discount", &Language::_discount, "% OFF"},
    {"corruptedSave", &Language::corruptedSave, "Local file is corrupted or has been substituted!"},
    {"noneText", &Language::noneText, "None"},
    {"formationUpdated", &Language::formationUpdated, "Army formation updated!"},
    {"attackAgainstFire", &Language::attackAgainstFire, "Attack against Fire"},
    {"attackAgainstWater", &Language::attackAgainstWater, "Attack against Water"},
    {"attackAgainstAir", &Language::attackAgainstAir, "Attack against Air"},
    {"attackAgainstRock", &Language::attackAgainstRock, "Attack against Rock"},
    {"typeText", &Language::typeText, "Type"},
    {"weight", &Language::weight, "Weight"},
    {"armyTooHeavy", &Language::armyTooHeavy, "Your army is too heavy. Remove some animals!"},
    {"life", &Language::life, "Life"},
    {"BattleVictory", &Language::BattleVictory, "Victory!"},
    {"BattleFailed", &Language::BattleFailed, "Defeat!"},
    {"youGained", &Language::youGained, "You gained"},
    {"switchUnitHint", &Language::switchUnitHint, "Press TAB to switch to another unit"},
};

TEST_F(LanguageTest, NamedGettersAnswerTheirOwnTextInEveryLanguage) {
    for (const NamedGetter& getter : namedGetters) {
        Use(LanguageType::english);
        EXPECT_EQ(getter.get(), getter.english) << getter.name;
        // 9 is not a known language, so the getters have to fall back to English just as the
        // lookup by id does.
        Use(static_cast<LanguageType>(9));
        EXPECT_EQ(getter.get(), getter.english) << getter.name << " in an unknown language";
        for (const LanguageType language : allLanguages) {
            if (language == LanguageType::english) continue;
            Use(language);
            EXPECT_FALSE(getter.get().empty()) << getter.name;
            // There is no list of exceptions here, unlike for the label ids. A new getter whose
            // translation is spelled like the English word, as "menu" is in Italian, would fail
            // until the test allowed for it.
            EXPECT_NE(getter.get(), getter.english)
                << getter.name << " in language " << static_cast<int>(language);
        }
    }
}

// Fixes the exact wording of three getters in all six languages. The loop over the getter table
// would not notice two translations that were swapped, as both would still be filled and differ
// from English; here each text is tied to its row.
TEST_F(LanguageTest, BattleResultTextsInEveryLanguage) {
    struct Row {
        LanguageType language;
        std::string_view victory, defeat, gained;
    };
    const Row rows[] = {
        {LanguageType::english, "Victory!", "Defeat!", "You gained"},
        {LanguageType::italian, "Vittoria!", "Sconfitta!", "Hai guadagnato"},
        {LanguageType::spanish, "¡Victoria!", "¡Derrota!", "Ganaste"},
        {LanguageType::chinese, "胜利！", "失败！", "你获得了"},
        {LanguageType::japanese, "勝利！", "敗北！", "獲得:"},
        {LanguageType::russian, "Победа!", "Поражение!", "Вы получили"},
    };
    for (const Row& row : rows) {
        Use(row.language);
        EXPECT_EQ(Language::BattleVictory(), row.victory);
        EXPECT_EQ(Language::BattleFailed(), row.defeat);
        EXPECT_EQ(Language::youGained(), row.gained);
    }
}

// The hint getter and the label "tut_b3" must be the same string object in each language, not just
// equal texts. With a separate copy for the hint, a change to one wording could leave the other
// behind.
TEST_F(LanguageTest, SwitchUnitHintFollowsTheLabelText) {
    for (const LanguageType language : allLanguages) {
        Use(language);
        EXPECT_EQ(&Language::switchUnitHint(), Language::GetText("tut_b3"));
    }
}

}  // namespace
}  // namespace zarnoth
