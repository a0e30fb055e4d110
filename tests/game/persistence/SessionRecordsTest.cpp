// The player's records, the persistence hooks, the language and the host's rewards belong to
// one game session: two sessions on two threads never see each other's, and code that runs
// outside any session reads the values a session starts with.

#include <gtest/gtest.h>

#include <latch>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "host/Advertisment.h"
#include "localisation/Language.h"
#include "persistence/FolderWorkshop.h"
#include "persistence/GameModeManager.h"
#include "persistence/OnlineRequests.h"
#include "persistence/PersistenData.h"
#include "persistence/PersistenceSeams.h"
#include "render/QualityManager.h"
#include "session/GameSession.h"

namespace {

using namespace zarnoth;

// What one session reads back once both sessions have written theirs.
struct Seen {
    // The threads only fill this in; the checks run on the main thread after both have been
    // joined.
    LanguageType language = LanguageType::english;
    std::string wavesText;
    int owned = 0;
    int otherOwned = 0;
    std::string packedList;
    int failedSaves = 0;
    bool playable = false;
    std::string workshop;
    std::string rewardIndex;
    int currentWave = 0;
    int quality = 0;
    std::string sentTo;
};

// A level that needs game version 3.
// A run of another version of the game.
struct OfVersion : StandalonePersistence {
    // The parameter hides the member of the same name, yet version(version) still sets the member
    // from the parameter. All other answers come from StandalonePersistence.
    explicit OfVersion(int version) : version(version) {}
    int GameVersion() const override { return version; }
    int version;
};

// IsPlayable() sets this 3 against the host's version: a host of version 2 refuses the level, one
// of version 4 plays it.
SandboxLevelData NeedsVersion3() {
    SandboxLevelData level;
    level.gameVersionNeeded = 3;
    return level;
}

// Writes one value into each kind of session record, waits until the other thread has done the
// same, then reads everything back. Without that wait one session could end before the other
// began, and shared state would go unnoticed.
Seen RunSession(LanguageType language, int species, int otherSpecies, int gameVersion,
                const std::string& folder, int waves, std::latch& bothWritten) {
    // The host outlives the session.
    OfVersion host(gameVersion);
    // Locals are destroyed in reverse order: the engine goes first, then the session, then the
    // host it was given. Bind has to come before the first use of a record, because an engine
    // without a session has none.
    GameSession session;
    engine::Engine engine;
    session.Bind(engine);

    Language::setting().languageType = language;
    // The record is optional and has to hold a value before it is used through the arrow below.
    PersistenData::records().gameData.emplace();
    PersistenData::AddAnimalData(species, species);
    // Added twice on purpose: the count of 2 also shows in the packed list, "5.5.2" for species 5.
    PersistenData::AddAnimalData(species, species);
    ++PersistenData::records().failedSaves;
    PersistenceHost::Provide(host);
    FolderWorkshop::SetFolder(folder);
    Advertisment::rewards()._index = std::to_string(species);
    GameModeManager::match().waves.resize(static_cast<std::size_t>(waves));
    // Steps until no wave is left, so currentWave ends up equal to the number of waves, 2 or 4.
    while (Ondata::NextWave()) {
    }
    // Species 5 gives 2 and species 7 gives 1, so the two sessions differ.
    QualityManager::quality().QualituIndex = species % 3;
    std::string sentTo;
    // The sender keeps a reference to this local text, so it must not be called after the function
    // returns.
    OnlineRequests::Sender() = [&sentTo](const std::string& url, auto) { sentTo = url; };
    bothWritten.arrive_and_wait();

    Seen seen;
    seen.language = Language::currentlanguage();
    seen.wavesText = Language::wavesText();
    seen.owned = PersistenData::GetOwnedCount(species, species);
    seen.otherOwned = PersistenData::GetOwnedCount(otherSpecies, otherSpecies);
    seen.packedList = PersistenData::records().gameData->GetPackedAnimalList();
    seen.failedSaves = PersistenData::records().failedSaves;
    seen.playable = NeedsVersion3().IsPlayable();
    seen.workshop = FolderWorkshop::ConfiguredFolder().string();
    seen.rewardIndex = Advertisment::rewards()._index;
    seen.currentWave = GameModeManager::match().currentWave;
    seen.quality = QualityManager::quality().QualituIndex;
    // Looks the sender up again after the wait. If the threads shared one, "ask" would land in the
    // other session's text.
    OnlineRequests::Sender()("ask", [](std::string, std::string) {});
    seen.sentTo = sentTo;
    return seen;
}

TEST(SessionRecords, TwoSessionsOnTwoThreadsKeepTheirOwn) {
    // The count must match the number of threads that arrive, or both would wait forever.
    std::latch bothWritten(2);
    Seen first, second;
    std::thread one(
        [&] { first = RunSession(LanguageType::chinese, 5, 7, 2, "/shared/one", 2, bothWritten); });
    std::thread two([&] {
        // Species and other species are swapped against the first thread, so each session also
        // asks for the animal that only the other one owns.
        second = RunSession(LanguageType::russian, 7, 5, 4, "/shared/two", 4, bothWritten);
    });
    // Joining makes the results written by the threads visible here; they must not be read
    // earlier.
    one.join();
    two.join();

    EXPECT_EQ(first.language, LanguageType::chinese);
    EXPECT_EQ(first.wavesText, "波数");
    EXPECT_EQ(first.owned, 2);
    EXPECT_EQ(first.otherOwned, 0);
    EXPECT_EQ(first.packedList, "5.5.2");
    EXPECT_EQ(first.failedSaves, 1);
    EXPECT_FALSE(first.playable) << "its own game version is 2";
    EXPECT_EQ(first.workshop, "/shared/one");
    EXPECT_EQ(first.rewardIndex, "5");
    EXPECT_EQ(first.currentWave, 2);
    EXPECT_EQ(first.quality, 2);
    EXPECT_EQ(first.sentTo, "ask");

    EXPECT_EQ(second.language, LanguageType::russian);
    EXPECT_NE(second.wavesText, first.wavesText);
    EXPECT_EQ(second.owned, 2);
    EXPECT_EQ(second.otherOwned, 0);
    EXPECT_EQ(second.packedList, "7.7.2");
    EXPECT_EQ(second.failedSaves, 1);
    EXPECT_TRUE(second.playable);
    EXPECT_EQ(second.workshop, "/shared/two");
    EXPECT_EQ(second.rewardIndex, "7");
    EXPECT_EQ(second.currentWave, 4);
    EXPECT_EQ(second.quality, 1);
    EXPECT_EQ(second.sentTo, "ask");
}

TEST(SessionRecords, ANewSessionStartsFromTheStartValues) {
    {
        // This first session changes its records and ends with the block, so anything that
        // outlived it would show up in the second one. The host is declared first in order to be
        // destroyed last.
        OfVersion versionOne(1);
        GameSession session;
        engine::Engine engine;
        session.Bind(engine);
        Language::setting().languageType = LanguageType::japanese;
        PersistenData::records().settings.emplace();
        PersistenData::records().checkingID = true;
        PersistenceHost::Provide(versionOne);
        GameModeManager::match().currentWave = 3;
        QualityManager::quality().QualituIndex = 2;
    }
    GameSession session;
    engine::Engine engine;
    session.Bind(engine);
    EXPECT_EQ(Language::currentlanguage(), LanguageType::english);
    EXPECT_FALSE(PersistenData::records().settings);
    EXPECT_FALSE(PersistenData::records().checkingID);
    EXPECT_EQ(PersistenData::records().maxWeight, 500);
    // Playable again because the host of version 1 went with its session; that host would refuse a
    // level that needs 3.
    EXPECT_TRUE(NeedsVersion3().IsPlayable()) << "this build's version again";
    EXPECT_EQ(GameModeManager::match().currentWave, 0);
    EXPECT_EQ(QualityManager::quality().QualituIndex, -1);
    EXPECT_TRUE(FolderWorkshop::setup().folder.empty());
}

TEST(SessionRecords, AHostHandedDownAnswersOnlyItsSession) {
    // Addresses are compared, since an equal answer from another host would not prove which one is
    // in use.
    EXPECT_EQ(&PersistenceHost::Get(), &StandalonePersistence::Instance()) << "no session";

    OfVersion versionOne(1);
    GameSession session;
    engine::Engine engine;
    session.Bind(engine);
    // Binding a session alone does not change the host; only Provide does, and a later Provide
    // replaces the earlier one.
    EXPECT_EQ(&PersistenceHost::Get(), &StandalonePersistence::Instance());
    PersistenceHost::Provide(versionOne);
    EXPECT_FALSE(NeedsVersion3().IsPlayable());
    PersistenceHost::Provide(StandalonePersistence::Instance());
    EXPECT_TRUE(NeedsVersion3().IsPlayable());
    // This constructor fills in the needed version itself, here 4 with the standalone host.
    EXPECT_EQ(SandboxLevelData("a", 0, "b", "1/1/2000", PlacerStateType::desert, -1, {})
                  .gameVersionNeeded,
              4);
}

TEST(SessionRecords, OutsideASessionTextsAreEnglishAndLevelsUseThisBuild) {
    // The checks below mean something only while no engine is current on this thread, so the test
    // stops at once if one is.
    ASSERT_FALSE(engine::Engine::HasCurrent());
    EXPECT_EQ(Language::currentlanguage(), LanguageType::english);
    EXPECT_EQ(Language::wavesText(), "Waves");
    EXPECT_EQ(SandboxLevelData("a", 0, "b", "1/1/2000", PlacerStateType::desert, -1, {})
                  .gameVersionNeeded,
              4);
    EXPECT_TRUE(NeedsVersion3().IsPlayable());
}

TEST(SessionRecords, AnEngineWithoutASessionNamesTheMissingRecords) {
    engine::Engine engine;
    try {
        // Having an engine but no session is an error, unlike having no engine at all. FAIL
        // returns from the test and throws nothing, so the handler below cannot swallow it.
        PersistenData::records();
        FAIL() << "the records were found without a session";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("PlayerRecords"), std::string::npos) << e.what();
    }
    // The language does not need the session's records: it falls back to English where
    // PersistenData throws.
    EXPECT_EQ(Language::currentlanguage(), LanguageType::english);
}

}  // namespace
