/*
 * Runs the sound command in-process with string streams for its output and checks exit status,
 * messages and the file it writes. Status 0 means success, 2 a bad request and 1 recipes that
 * cannot be read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SoundCommand.h"

namespace {

struct Result {
    int status;
    std::string out, err;
};

// Takes the arguments by value because it appends the recipe folder to them.
Result RunSound(std::vector<std::string> args) {
    args.push_back("--sounds");
    args.push_back(ZARNOTH_TEST_SOUNDS_DIR);
    std::ostringstream out, err;
    const int status = zarnoth_tools::RunSoundCommand(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(SoundCommandTest, ListNamesEveryRecipe) {
    const Result r = RunSound({"--list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("menuSound\tmusic\t"), std::string::npos);
    EXPECT_NE(r.out.find("click_forward\tsound\t"), std::string::npos);
}

TEST(SoundCommandTest, RendersOneSoundToA16BitWav) {
    const auto path = std::filesystem::temp_directory_path() / "zarnoth-sound-test.wav";
    const Result r = RunSound({"click_forward", "--out", path.string()});
    // Stops here on failure, since there would be no new file to inspect.
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(path, std::ios::binary);
    // A plain PCM WAV header is 44 bytes. The zero fill makes a short read fail the comparisons
    // below.
    std::string header(44, '\0');
    in.read(header.data(), 44);
    EXPECT_EQ(header.substr(0, 4), "RIFF");
    EXPECT_EQ(header.substr(8, 8), "WAVEfmt ");
    // The field is 16 bits, little-endian, so its low byte alone holds 16.
    EXPECT_EQ(header[34], 16);  // bits per sample
    const auto bytes = std::filesystem::file_size(path);
    EXPECT_GT(bytes, 44u + 1000u);
    std::filesystem::remove(path);
}

TEST(SoundCommandTest, BadRequestsExitWithStatus2) {
    const Result unknown = RunSound({"no_such_sound", "--out", "/tmp/x.wav"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no sound named 'no_such_sound'"), std::string::npos);
    EXPECT_EQ(RunSound({"click_forward"}).status, 2);  // no --out
    EXPECT_EQ(RunSound({"--list", "--bogus"}).status, 2);
    EXPECT_EQ(RunSound({"--out"}).status, 2);
}

TEST(SoundCommandTest, UnreadableRecipesExitWithStatus1) {
    std::ostringstream out, err;
    // Calls the command directly, because RunSound would add a second --sounds.
    EXPECT_EQ(zarnoth_tools::RunSoundCommand({"--list", "--sounds", "/nonexistent"}, out, err), 1);
    EXPECT_NE(err.str().find("/nonexistent"), std::string::npos);
}

}  // namespace
