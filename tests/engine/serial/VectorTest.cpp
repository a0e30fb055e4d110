// The reference streams in tests/data/nrbf were written by Mono's binary formatter
// (tools/nrbf-vectors); each has a .txt with the values Mono put in.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "SerialTestSupport.h"
#include "engine/serial/Reader.h"
#include "engine/serial/Writer.h"

namespace serial_test {
namespace {

// Each name also leads to its text file by adding .txt, as in settings_army.zsv.txt.
const char* const kVectors[] = {
    "settings_default.zsv", "settings_army.zsv",   "settings_nulls.zsv",
    "gamedata_default.zsv", "gamedata_shared.zsv", "gamedata_distinct.zsv",
    "level_default.zrn",    "level_waves.zrn",     "animal_info.bin",
};

// Inside this fixture Bytes() reads the file named by the parameter and hides the byte builder of
// the same name. Each call reads from disk again.
class ReferenceVector : public testing::TestWithParam<const char*> {
  protected:
    std::vector<std::uint8_t> Bytes() const { return ReadBinary(DataDir() / GetParam()); }
    std::string Values() const { return ReadText(DataDir() / (std::string(GetParam()) + ".txt")); }
};

TEST_P(ReferenceVector, ReadsTheValuesMonoWrote) {
    std::vector<std::uint8_t> bytes = Bytes();
    // Reports an absent or empty file as such, before the reader gets to see an empty stream.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(Describe(Read(bytes)), Values());
}

TEST_P(ReferenceVector, WritesItBackByteForByte) {
    std::vector<std::uint8_t> bytes = Bytes();
    Graph graph = Read(bytes);
    // Reuse is switched off because a reference stream may hold equal texts as separate objects,
    // as gamedata_distinct.zsv does. Merging them would shorten the output.
    EXPECT_EQ(Write(*graph.Root(), {.reuseEqualStrings = false}), bytes);
}

TEST_P(ReferenceVector, IgnoresAnOldTailAfterTheMessageEnd) {
    std::vector<std::uint8_t> bytes = Bytes();
    std::vector<std::uint8_t> longer = bytes;
    // The tail begins like a real record, code 5 with id 0x7fffffff, so a reader that went on past
    // the message end would try to parse it.
    longer.insert(longer.end(), {0x05, 0xff, 0xff, 0xff, 0x7f, 0x00, 0x0b, 0x0b});
    EXPECT_EQ(Describe(Read(longer)), Values());
}

INSTANTIATE_TEST_SUITE_P(Mono, ReferenceVector, testing::ValuesIn(kVectors),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so settings_army.zsv becomes settings_army_zsv. The results
                             // must stay distinct.
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '.') c = '_';
                             }
                             return name;
                         });

// The expected numbers are those MatchMonoByteForByte passes in for the same file: the second unit
// is body 5, head 12, z -3.
TEST(ReferenceVectorValues, TypedAccessFindsTheSavedArmy) {
    Graph graph = Read(ReadBinary(DataDir() / "settings_army.zsv"));
    const ClassObject& settings = *graph.Root()->AsClass();
    EXPECT_EQ(settings.ClassName(), "SavedSettings");
    EXPECT_EQ(settings.GetInt32("graphicQuality"), 2);
    // Exact comparison works because 0.75 has an exact binary form.
    EXPECT_EQ(settings.GetSingle("musicVolume"), 0.75f);
    EXPECT_TRUE(settings.GetBoolean("ratedOnSteam"));
    EXPECT_EQ(settings.GetString("onlinePassworld"), "");
    const ArrayObject& army = *settings.GetArray("deployedArmy");
    // Stops the test on a wrong size, before the elements are indexed.
    ASSERT_EQ(army.Size(), 3u);
    const ClassObject& second = *army.ObjectAt(1);
    EXPECT_EQ(second.GetObject("animal")->GetInt32("bodyID"), 5);
    EXPECT_EQ(second.GetObject("animal")->GetInt32("headID"), 12);
    EXPECT_EQ(second.GetSingle("posZ"), -3.0f);
}

TEST(ReferenceVectorValues, TypedAccessFindsTheLevelWaves) {
    Graph graph = Read(ReadBinary(DataDir() / "level_waves.zrn"));
    const ClassObject& level = *graph.Root()->AsClass();
    // The largest unsigned value would come out as -1 if it were read as signed.
    EXPECT_EQ(level.GetUInt64("ownerID"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(level.GetEnum("map"), 15);
    EXPECT_EQ(level.GetString("author"), "");
    const ArrayObject& waves = *level.GetArray("ondate");
    ASSERT_EQ(waves.Size(), 4u);
    EXPECT_EQ(waves.ObjectAt(0)->GetEnum("enemyDeployment"), 3);
    // Wave 1 is itself null, while wave 2 below exists and only its animal array is null.
    EXPECT_EQ(waves.ObjectAt(1), nullptr);
    EXPECT_EQ(waves.ObjectAt(2)->GetArray("enemyAnimals"), nullptr);
    // Entries 1 and 2 are null, so index 3 finds the animal with head 2 only if the nulls were
    // counted as separate elements.
    EXPECT_EQ(waves.ObjectAt(0)->GetArray("enemyAnimals")->ObjectAt(3)->GetInt32("headID"), 2);
}

TEST(ReferenceVectorValues, SharedStringIsOneObject) {
    Graph graph = Read(ReadBinary(DataDir() / "gamedata_shared.zsv"));
    const ClassObject& data = *graph.Root()->AsClass();
    // Compares object addresses, not texts: both members must lead to the same string object.
    EXPECT_EQ(data.Member("packedAnimalList").AsObject(), data.Member("validationSTR").AsObject());
    Graph distinct = Read(ReadBinary(DataDir() / "gamedata_distinct.zsv"));
    const ClassObject& other = *distinct.Root()->AsClass();
    EXPECT_NE(other.Member("packedAnimalList").AsObject(),
              other.Member("validationSTR").AsObject());
}

TEST(ReferenceVectorValues, EqualTextsAreWrittenOnceByDefault) {
    std::vector<std::uint8_t> mono = ReadBinary(DataDir() / "gamedata_distinct.zsv");
    Graph graph = Read(mono);
    // Default options, so equal texts share one record even though the graph holds two string
    // objects.
    std::vector<std::uint8_t> ours = Write(*graph.Root());
    // The second "0.0.1" (a record of 1 + 4 + 1 + 5 bytes) becomes a 5-byte reference.
    EXPECT_EQ(ours.size(), mono.size() - 11 + 5);
    Graph again = Read(ours);
    const ClassObject& data = *again.Root()->AsClass();
    // The sharing shows up as one object after reading back, while the value text below stays the
    // same.
    EXPECT_EQ(data.Member("packedAnimalList").AsObject(), data.Member("validationSTR").AsObject());
    EXPECT_EQ(Describe(again), Describe(graph));
}

// The persistence code builds its records with ClassBuilder; the result must be the stream
// the platform formatter writes for the same record.
TEST(BuiltRecords, MatchMonoByteForByte) {
    {
        Graph graph;
        ClassObject& settings = MakeSettings(graph, {}, -1, 0, 0.4f, false);
        EXPECT_EQ(Write(settings), ReadBinary(DataDir() / "settings_default.zsv"));
    }
    {
        Graph graph;
        ClassObject& settings =
            MakeSettings(graph, {{0, 0, -1.5f, 2.25f}, {5, 12, 0.5f, -3.0f}, {34, 34, 10.0f, 0.0f}},
                         2, 1, 0.75f, true);
        EXPECT_EQ(Write(settings), ReadBinary(DataDir() / "settings_army.zsv"));
    }
    {
        Graph graph;
        // Null runs of 1, 3 and 300 between real units make the writer choose among its null
        // records. 300 does not fit the one-byte count of kNullMultiple256, so that run needs the
        // four-byte form.
        std::vector<Unit> units = {{1, 1, 1, 1}, {-1, 0, 0, 0}, {2, 3, 2, 2}};
        units.insert(units.end(), 3, Unit{-1, 0, 0, 0});
        units.push_back({4, 4, 3, 3});
        units.insert(units.end(), 300, Unit{-1, 0, 0, 0});
        units.push_back({6, 7, 4, 4});
        EXPECT_EQ(Write(MakeSettings(graph, units)), ReadBinary(DataDir() / "settings_nulls.zsv"));
    }
    {
        Graph graph;
        EXPECT_EQ(Write(MakeGameData(graph, {})), ReadBinary(DataDir() / "gamedata_default.zsv"));
    }
    {
        Graph graph;
        Progress progress;
        progress.sp = 250;
        progress.campaign = 7;
        progress.played = 12;
        progress.won = 9;
        progress.kills = 17;
        progress.saves = 4;
        progress.newPlayer = false;
        // The list and the digest are separate strings with equal text. The writer has to merge
        // them by itself to match a file in which they are one object.
        progress.list = "5.5.1/5.12.2";
        progress.digest = "5.5.1/5.12.2";
        EXPECT_EQ(Write(MakeGameData(graph, progress)),
                  ReadBinary(DataDir() / "gamedata_shared.zsv"));
    }
    {
        Graph graph;
        EXPECT_EQ(Write(MakeLevel(graph, {})), ReadBinary(DataDir() / "level_default.zrn"));
    }
    {
        Graph graph;
        Level level;
        level.author = "";
        level.owner = std::numeric_limits<std::uint64_t>::max();
        level.name = "Arena 1";
        level.date = "03/14/2024";
        level.map = 15;
        level.music = 2;
        // Covers a gap of two null animals, a null wave, a wave with a null animal array and a
        // wave with a single animal.
        level.waves = {WaveOf(3, {{0, 0}, {-1, 0}, {-1, 0}, {1, 2}}), NoWave(),
                       WaveWithoutAnimals(6), WaveOf(0, {{3, 3}})};
        level.uploaded = true;
        level.version = 4;
        EXPECT_EQ(Write(MakeLevel(graph, level)), ReadBinary(DataDir() / "level_waves.zrn"));
    }
}

// ---- Mono reads what we write ----------------------------------------------------------------

bool OnPath(const char* program) {
    std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Returns what the command prints. Error output is included only if the command redirects it, and
// the exit status is dropped. A command that could not be started gives an empty string, the same
// as one that prints nothing.
std::string RunCommand(const std::string& command) {
    std::string output;
    // The pointer closes the pipe on every way out, and does not call pclose when popen returned
    // null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return output;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) {
        // Appending by count keeps zero bytes and does not need a terminator in the buffer.
        output.append(buffer, count);
    }
    return output;
}

TEST(MonoReadsOurStreams, ValuesMatch) {
    // What this program was started with (a sanitizer's runtime) is not for Mono.
    ::unsetenv("LD_PRELOAD");
    // The skip leaves the test here, before any directory or file has been created.
    if (!OnPath("mono") || !OnPath("mcs")) GTEST_SKIP() << "mono or mcs is not on PATH";
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's files.
    fs::path work = fs::temp_directory_path() / ("zarnoth-nrbf-" + std::to_string(getpid()));
    fs::create_directories(work);
    // The base name equals the assembly name in kLibrary, under which our streams name their
    // classes.
    fs::path tool = work / "ZarnothGame.exe";
    fs::path source = ZARNOTH_NRBF_TOOL_DIR;
    // The single quotes keep paths with spaces in one piece.
    std::string compile = "mcs -nologo -out:'" + tool.string() + "' '" +
                          (source / "Records.cs").string() + "' '" +
                          (source / "Vectors.cs").string() + "' 2>&1";
    // std::system gives only a status, so on failure the compiler is run a second time to collect
    // its messages. The streamed part is not evaluated on success.
    ASSERT_EQ(std::system(compile.c_str()), 0) << RunCommand(compile);

    Graph graph;
    Progress progress;
    progress.sp = 5;
    progress.list = "1.1.1";
    // Equal to the list, so the stream contains a string reference that Mono has to resolve.
    progress.digest = "1.1.1";
    Level level;
    level.author = "me";
    // Above the signed range and with the lowest bit set, so a signed reading or a detour through
    // double would show.
    level.owner = 0x8000000000000001ull;
    level.name = "me";
    level.date = "12/31/1999";
    level.map = 7;
    level.waves = {WaveOf(5, {{1, 2}, {-1, 0}, {-1, 0}, {1, 2}}), NoWave(), NoWave(),
                   WaveWithoutAnimals(0)};
    std::vector<Unit> units = {{3, 4, 0.25f, -0.5f}, {-1, 0, 0, 0}};
    // With the null entry above, this makes a run of 300 nulls between two real units.
    units.insert(units.end(), 299, Unit{-1, 0, 0, 0});
    units.push_back({9, 9, 8.0f, 1e-3f});
    // All three records live in one graph but are written one by one as roots. Their order sets
    // both the file numbers and the order of the expected lines.
    std::vector<ClassObject*> roots = {
        &MakeSettings(graph, units, 1, 2, 0.1f, true),
        &MakeGameData(graph, progress),
        &MakeLevel(graph, level),
    };
    std::string command = "mono '" + tool.string() + "' read";
    std::string expected;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        fs::path file = work / ("ours" + std::to_string(i) + ".bin");
        std::vector<std::uint8_t> bytes = Write(*roots[i]);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Mono opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        command += " '" + file.string() + "'";
        // One line per file, in the same order as the file names on the command line.
        expected += Describe(Value(roots[i])) + "\n";
    }
    std::string output = RunCommand(command + " 2>&1");
    // The files are removed before the comparison but after the command has finished, so a
    // mismatch does not leave them behind.
    fs::remove_all(work);
    EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace serial_test
