/*
 * Checks the rules of the records themselves: the packed list of owned animals, its digest,
 * counters that stop at their maximum, the deployed army, path names and sandbox levels. Much of
 * it goes through the static records, because a progress record gathers its packed list from the
 * owned animals held there. The tests therefore fill those records first and then call the method
 * under test. Where a change to the army is also saved, the settings are read back from disk to
 * prove it.
 */
#include <gtest/gtest.h>

#include "PersistenceTestSupport.h"
#include "localisation/Language.h"
#include "persistence/PersistenData.h"
#include "persistence/SandboxLevelData.h"
#include "persistence/SaveFormat.h"
#include "persistence/SaveRecords.h"

namespace persistence_test {
namespace {

using zarnoth::AnimalInfoData;
using zarnoth::DeployedUnit;
using zarnoth::GameData;
using zarnoth::PersistenData;

using Records = PersistenceTest;

// Turns each entry into its body.head.count text, which makes lists easy to compare and to read
// when a check fails.
std::vector<std::string> Packed(const std::vector<AnimalInfoData>& animals) {
    std::vector<std::string> out;
    for (const AnimalInfoData& a : animals) out.push_back(a.ToString());
    return out;
}

TEST_F(Records, PackedListRoundTripsInOrder) {
    PersistenData::records().myAnimals = {AnimalInfoData(5, 5, 1), AnimalInfoData(5, 12, 2)};
    // The Stored tag keeps the owned list as it is. A record made without it would empty the list
    // that was just set up.
    GameData data{GameData::Stored{}};
    // Gathers the owned list into text, with a slash between entries. GetMyAnimals() then parses
    // that text, so this call comes first.
    EXPECT_EQ(data.GetPackedAnimalList(), "5.5.1/5.12.2");
    EXPECT_EQ(Packed(data.GetMyAnimals()), (std::vector<std::string>{"5.5.1", "5.12.2"}));
    // An animal is mixed when body and head differ; the number of copies plays no part.
    EXPECT_TRUE(AnimalInfoData(5, 12, 2).GetIsMixAnimal());
    EXPECT_FALSE(AnimalInfoData(5, 5, 2).GetIsMixAnimal());
}

TEST_F(Records, PackedListParsing) {
    struct Case {
        std::string packed;
        std::vector<std::string> owned;
    };
    // A bad piece is dropped by itself and its neighbours are kept. In the long case eight pieces
    // go: letters, too few or too many numbers, species 35, a negative head, a count of 0, a count
    // too large for Int32 and a leading plus sign. Species 34 and 0 are both in range.
    const Case cases[] = {
        {"", {}},
        {"1.1", {}},   // shorter than 4 characters
        {"1.11", {}},  // 4 characters but not three numbers
        {"1.1.1", {"1.1.1"}},
        {"1.1.1//2.2.2/", {"1.1.1", "2.2.2"}},
        {"ab/1.1.1/xy", {"1.1.1"}},  // pieces of 2 characters or fewer are skipped
        // Hand-edited pieces that are not animals of this game are left out.
        {"1.1.1/a.b.c/1.1/35.1.1/1.-1.1/3.3.0/2.2.99999999999/+1.1.1/4.4.4.4", {"1.1.1"}},
        {"34.0.3", {"34.0.3"}},
    };
    for (const Case& c : cases) {
        GameData data{GameData::Stored{}};
        data.packedAnimalList = c.packed;
        EXPECT_EQ(Packed(data.GetMyAnimals()), c.owned) << c.packed;
    }
}

TEST_F(Records, PackedListIsBounded) {
    GameData data{GameData::Stored{}};
    // The pieces are the same pair over and over. Parsing does not merge them, so each one uses up
    // a place until the limit is reached and the last ten are dropped.
    for (std::size_t i = 0; i < zarnoth::kMaxOwnedEntries + 10; ++i) {
        data.packedAnimalList += "1.2.1/";
    }
    EXPECT_EQ(data.GetMyAnimals().size(), zarnoth::kMaxOwnedEntries);
}

TEST_F(Records, NewGameDataEmptiesTheOwnedListButAStoredOneDoesNot) {
    PersistenData::records().myAnimals = {AnimalInfoData(1, 1, 1)};
    GameData stored{GameData::Stored{}};
    EXPECT_EQ(PersistenData::records().myAnimals.size(), 1u);
    // Making a new record has a side effect on the shared state: it clears the owned list.
    GameData fresh;
    EXPECT_TRUE(PersistenData::records().myAnimals.empty());
    EXPECT_EQ(fresh.SP, 100);
    EXPECT_EQ(fresh.validationSTR, GameData::kNoDigest);
    // True here means that the digest does not fit the list, as is the case for a record not yet
    // stamped.
    EXPECT_TRUE(fresh.isValidationSTR());
}

TEST_F(Records, CampaignProgressIsNeverBelowOne) {
    GameData data{GameData::Stored{}};
    data._cmpPrgs = -3;
    EXPECT_EQ(data.CampaignProgresses(), 1);
    // Reading the progress also repairs the field, so the -3 is gone from the record after the
    // first call.
    EXPECT_EQ(data._cmpPrgs, 1);
    data.CampaignProgresses(data.CampaignProgresses() + 1);
    EXPECT_EQ(data.CampaignProgresses(), 2);
}

TEST_F(Records, StampDigestsTheListItGathersNext) {
    PersistenData::records().myAnimals = {AnimalInfoData(3, 4, 1)};
    GameData data{GameData::Stored{}};
    // Digests the packed list first, which is still empty, and only then gathers "3.4.1" into it.
    // Digest and list are therefore one step apart.
    data.SetSteamAchievement();
    // The digest covers the list as it was before gathering: not yet valid.
    EXPECT_EQ(data.packedAnimalList, "3.4.1");
    EXPECT_TRUE(data.isValidationSTR());
    // The second stamp digests "3.4.1" and gathers the same text again, so the two now agree and
    // the check turns false. A list that has changed needs two stamps before it is written.
    data.SetSteamAchievement();
    EXPECT_FALSE(data.isValidationSTR());
    EXPECT_EQ(data.savesPerformeds, 2);
    EXPECT_EQ(data.validationSTR.size(), 32u);
}

// Every counter of the records stops at the largest Int32: one more keeps it there, and a
// stored maximum reads back as itself (an overflow would have stored a negative count, read
// back as 0).
TEST_F(Records, CountersStopAtTheirMaximumInMemoryAndOnReading) {
    constexpr std::int32_t kMax = 2147483647;
    GameData data{GameData::Stored{}};
    data.Kills = kMax;
    data.savesPerformeds = kMax;
    data.offlGamesPlayed = kMax;
    data.offlGamesWon = kMax;
    data.onlGamesPlayed = kMax;
    data.onlGamesWon = kMax;
    // The trip through the encoder shows that the reader accepts the maximum itself and does not
    // treat it as out of range.
    const GameData read = zarnoth::SaveFormat::DecodeGameData(zarnoth::SaveFormat::Encode(data));
    // Pointers to members let one loop check the six counters and name the one that fails.
    struct Counter {
        const char* name;
        std::int32_t GameData::*member;
    };
    const Counter counters[] = {{"Kills", &GameData::Kills},
                                {"savesPerformeds", &GameData::savesPerformeds},
                                {"offlGamesPlayed", &GameData::offlGamesPlayed},
                                {"offlGamesWon", &GameData::offlGamesWon},
                                {"onlGamesPlayed", &GameData::onlGamesPlayed},
                                {"onlGamesWon", &GameData::onlGamesWon}};
    for (const Counter& c : counters) EXPECT_EQ(read.*c.member, kMax) << c.name;

    GameData more = read;
    more.AddKill();
    more.SetSteamAchievement();
    EXPECT_EQ(more.Kills, kMax);
    EXPECT_EQ(more.savesPerformeds, kMax);
    // Starts one below the maximum, so the first call still counts and the second must leave the
    // value alone.
    std::int32_t games = kMax - 1;
    zarnoth::CountUp(games);
    EXPECT_EQ(games, kMax);
    zarnoth::CountUp(games);
    EXPECT_EQ(games, kMax);
    const GameData again = zarnoth::SaveFormat::DecodeGameData(zarnoth::SaveFormat::Encode(more));
    EXPECT_EQ(again.Kills, kMax);
    EXPECT_EQ(again.savesPerformeds, kMax);

    // An owned pair at the most copies stays there when one more comes.
    PersistenData::records().myAnimals = {AnimalInfoData(5, 5, kMax)};
    // Reports success even though the count cannot grow.
    EXPECT_TRUE(PersistenData::AddAnimalData(5, 5));
    EXPECT_EQ(PersistenData::GetOwnedCount(5, 5), kMax);
}

TEST_F(Records, RemoveAnimalData) {
    PersistenData::records().myAnimals = {AnimalInfoData(1, 1, 1), AnimalInfoData(2, 3, 2),
                                          AnimalInfoData(4, 4, 1)};
    EXPECT_FALSE(PersistenData::RemoveAnimalData(3, 2));  // body and head are not swapped
    EXPECT_EQ(PersistenData::records().myAnimals.size(), 3u);
    // The pair 2.3 has two copies, so one is taken off and the entry stays. The pair 1.1 below has
    // a single copy, so its entry goes and the rest keep their order.
    EXPECT_TRUE(PersistenData::RemoveAnimalData(2, 3));
    EXPECT_EQ(PersistenData::GetOwnedCount(2, 3), 1);
    EXPECT_TRUE(PersistenData::RemoveAnimalData(1, 1));
    EXPECT_EQ(Packed(PersistenData::records().myAnimals),
              (std::vector<std::string>{"2.3.1", "4.4.1"}));
    EXPECT_TRUE(PersistenData::AddAnimalData(4, 4));
    // A pair not owned yet is added at the end with one copy, while 4.4 above just went from one
    // to two.
    EXPECT_TRUE(PersistenData::AddOwnedAnimal(9, 8));
    EXPECT_EQ(Packed(PersistenData::records().myAnimals),
              (std::vector<std::string>{"2.3.1", "4.4.2", "9.8.1"}));
    EXPECT_EQ(
        AnimalInfoData::GetOwnedIndex(zarnoth::animalName::goose, zarnoth::animalName::panther), 0);
    // Body comes first here too: the same two species the other way round give another index.
    EXPECT_EQ(
        AnimalInfoData::GetOwnedIndex(zarnoth::animalName::panther, zarnoth::animalName::goose), 2);
}

TEST_F(Records, TrimArmyKeepsTheLaterCopiesOfWhatIsOwned) {
    const DeployedUnit a(1, 2, {1, 0, 1}), a2(1, 2, {2, 0, 2}), a3(1, 2, {3, 0, 3});
    const DeployedUnit b(3, 3, {4, 0, 4});
    PersistenData::records().myAnimals = {AnimalInfoData(1, 2, 1), AnimalInfoData(3, 3, 1)};
    PersistenData::records().settings.emplace();
    // Three units of 1.2 stand in the army but one is owned, so a and a2 go and a3 stays. The unit
    // b is owned and keeps its place before a3.
    PersistenData::records().settings->deployedArmy = {a, b, a2, a3};
    EXPECT_TRUE(PersistenData::records().settings->TrimArmyToOwned());
    EXPECT_EQ(PersistenData::records().settings->deployedArmy, (std::vector<DeployedUnit>{b, a3}));
    // Trimming also writes the settings, so the file agrees with memory.
    EXPECT_EQ(PersistenData::ReadSavedSettings().deployedArmy, (std::vector<DeployedUnit>{b, a3}));
    // Nothing is left to remove, and the result says so.
    EXPECT_FALSE(PersistenData::records().settings->TrimArmyToOwned());

    // Two pairs no longer owned, one after the other (a fusion took both): both go.
    const DeployedUnit gone1(5, 5, {5, 0, 5}), gone2(6, 6, {6, 0, 6});
    // The two lost units stand side by side on purpose: a loop that steps on after removing one
    // would skip the other.
    PersistenData::records().settings->deployedArmy = {gone1, gone2, b};
    EXPECT_TRUE(PersistenData::records().settings->TrimArmyToOwned());
    EXPECT_EQ(PersistenData::records().settings->deployedArmy, (std::vector<DeployedUnit>{b}));
}

TEST_F(Records, SavedArmyIsFlattenedAndSaved) {
    PersistenData::records().gameData.emplace();
    PersistenData::records().settings.emplace();
    // Bodies, heads and positions are matched by index. The heights 5 and 7 become 0, and the
    // deployment changes to custom.
    PersistenData::records().settings->SaveDeployedUnitData({1, 2}, {3, 4},
                                                            {{1, 5, 2}, {-1, 7, -2}});
    const std::vector<DeployedUnit> expected = {DeployedUnit(1, 3, {1, 0, 2}),
                                                DeployedUnit(2, 4, {-1, 0, -2})};
    EXPECT_EQ(PersistenData::records().settings->deployedArmy, expected);
    EXPECT_EQ(PersistenData::records().settings->deployedArmy[1].position().y, 0.0f);
    EXPECT_EQ(PersistenData::records().settings->armyDeployment(), zarnoth::ArmyPlaceType::custom);
    EXPECT_EQ(PersistenData::ReadSavedSettings().deployedArmy, expected);
    // A shorter head list ends the army there instead of reading past it.
    PersistenData::records().settings->SaveDeployedUnitData({1, 2}, {3}, {{1, 5, 2}, {-1, 7, -2}});
    EXPECT_EQ(PersistenData::records().settings->deployedArmy.size(), 1u);
}

TEST(RemoveSpecialChar, RemovesPathCharactersAndOneFinalDot) {
    // Characters are taken out, not replaced, so "a/b." becomes "ab". Of several final dots one
    // goes: "name.." keeps its first. A name can end up empty, as "/." does.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"a/b.", "ab"}, {"a\\b\n\t*|\"<>c", "abc"}, {"name..", "name."},
        {"plain", "plain"}, {"/.", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PersistenData::removeSpecialChar(in), out) << in;
}

TEST(IsValidPathName, Cases) {
    // Accepts a drive path, a server path that starts with two backslashes, or names joined by
    // single backslashes. The case with a zero character is given its length, as the text would
    // otherwise end at "a".
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {"   ", false},
        {"a:b", false},  // three characters with a colon second
        {"c:\\x", true},
        {"C:\\x\\y", true},
        {"1:\\x", false},  // not a drive letter
        {"c:/x", false},   // third character not a backslash
        {"dir\\", false},  // ends with a backslash
        {" name", false},  // leading blank
        {"name ", false},
        {"a\\\\b", false},  // two backslashes in a row
        {"\\\\server\\share", true},
        {"levels\\Arena 1", true},  // two names joined by one backslash
        {"Arena 1", true},
        {"a/b", false},
        {std::string("a\0b", 3), false},
        {"a*b", false},
        {"a|b", false},
        {"a<b>", false},
        {"a\"b", false},
        {"a\tb", false},
        {"a\nb", false},
        {"a\rb", false},  // control characters
        {"\x1b[31mred", false},
        {"a\x7f", false},
        {"a\x01b", false},
    };
    for (const auto& [text, valid] : cases) {
        // The quotes make leading and trailing blanks visible in a failure.
        EXPECT_EQ(PersistenData::IsValidPathName(text), valid) << '"' << text << '"';
    }
}

TEST_F(Records, LevelRecord) {
    // The info text below is compared word for word, so the language has to be fixed.
    zarnoth::Language::setting().languageType = zarnoth::LanguageType::english;
    host.partLife = [](int body, int head) { return body == 0 && head == 0 ? 130 : 0; };
    zarnoth::Ondata deer;
    deer.enemyAnimals = {{0, 0}, {0, 0}, {0, 0}};
    // The author is empty, which is why the file names below begin with the underscore that
    // separates author and name.
    zarnoth::SandboxLevelData level("", 0, "Arena 1", "03/14/2024",
                                    zarnoth::PlacerStateType::castle, -1, {deer, deer});
    EXPECT_EQ(level.fileName(), "_Arena 1.zrn");
    EXPECT_EQ(level.fileImage(), "_Arena 1.png");
    EXPECT_EQ(zarnoth::SandboxLevelData::MakeFileName("me", "x"), "me_x.zrn");
    EXPECT_FALSE(level.uploaded);
    EXPECT_EQ(level.gameVersionNeeded, 4);
    EXPECT_TRUE(level.IsPlayable());
    // Life is added up before dividing: two waves of three animals give 780, and 780 / 350 is 2 in
    // whole numbers. Dividing for each animal would give 0.
    EXPECT_EQ(level.GetWinPrize(), 6 * 130 / 350);
    EXPECT_EQ(level.GetInfoText(), "Author: \nDate: 03/14/2024\nWaves: 2")
        << "a sandbox battle pays nothing, so its card names no reward";
    // A level that needs version 4 can be played here, and one that needs 5 cannot.
    level.gameVersionNeeded = 5;
    EXPECT_FALSE(level.IsPlayable());

    const zarnoth::SandboxLevelData defaults;
    EXPECT_EQ(defaults.author, "Unknown");
    EXPECT_EQ(defaults.map, zarnoth::PlacerStateType::desert);
    EXPECT_EQ(defaults.gameVersionNeeded, 3);
}

TEST_F(Records, WinPrizeSkipsSpeciesThisBuildDoesNotHave) {
    int calls = 0;
    // Counts the call and then answers 350, enough for a prize of 1 from a single animal.
    host.partLife = [&](int, int) { return ++calls, 350; };
    zarnoth::Ondata wave;
    // Only the first animal has both parts in the range 0 to 34. The others break it with -1, 35
    // and 9999.
    wave.enemyAnimals = {{0, 0}, {-1, -1}, {35, 0}, {0, 9999}};
    zarnoth::SandboxLevelData level;
    level.ondate = {wave};
    EXPECT_EQ(level.GetWinPrize(), 1);
    // The others must be left out before their life is asked for; a check of the prize alone would
    // not show that.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace persistence_test
