/*
 * Tests the campaign command by calling it in process and searching its printed text. The balance
 * table is checked for its range of days and for being the same with any of the tested thread
 * counts. A reference player's armies are printed, written to a file and read back, which ties the
 * output format to the input format. Bad arguments must give status 2, a message and no output.
 */
#include "CampaignCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(CampaignCommand, PlaysTheFirstDayAndPrintsItsRow) {
    std::ostringstream out, err;
    ASSERT_EQ(zarnoth_commands::RunCampaignCommand({"--balance", "--seeds", "1", "--last", "1"},
                                                   out, err),
              0)
        << err.str();
    const std::string table = out.str();
    EXPECT_NE(table.find("| day | map |"), std::string::npos);
    // The line break before the bar ties the match to the first column, so a 1 or 2 in another
    // cell is not taken for a day.
    EXPECT_NE(table.find("\n| 1 | "), std::string::npos) << table;
    EXPECT_EQ(table.find("\n| 2 | "), std::string::npos) << "only the days asked for";
}

TEST(CampaignCommand, ThreadsPrintTheSameTableAsOneAfterAnother) {
    // Returns the printed table for a thread count; the other arguments stay fixed, so a
    // difference can come only from threading.
    auto table = [](const char* jobs) {
        std::ostringstream out, err;
        EXPECT_EQ(zarnoth_commands::RunCampaignCommand(
                      {"--balance", "--seeds", "2", "--last", "3", "--jobs", jobs}, out, err),
                  0)
            << err.str();
        return out.str();
    };
    const std::string alone = table("1");
    // Makes sure the table reaches its last day, since two tables cut short could still be equal.
    EXPECT_NE(alone.find("\n| 3 | "), std::string::npos) << alone;
    EXPECT_EQ(table("4"), alone);
}

// The reference player's armies, in the form --armies reads back: the first army on day 1,
// one line a change after.
TEST(CampaignCommand, PrintsAReferencePlayerAsTheArmiesItReads) {
    std::ostringstream out, err;
    ASSERT_EQ(zarnoth_commands::RunCampaignCommand({"--reference-player", "fire"}, out, err), 0)
        << err.str();
    const std::string armies = out.str();
    EXPECT_NE(armies.find("\n1 fox/coyote,fox,ant\n"), std::string::npos) << armies;
    const std::string file = testing::TempDir() + "reference-fire.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // command opens the file.
    std::ofstream(file) << armies;
    std::ostringstream table, why;
    ASSERT_EQ(zarnoth_commands::RunCampaignCommand(
                  {"--balance", "--seeds", "1", "--last", "1", "--armies", file}, table, why),
              0)
        << why.str();
    // The army printed for day 1 has to appear in the table, which shows that the file was used.
    EXPECT_NE(table.str().find("fox/coyote,fox,ant (80)"), std::string::npos) << table.str();
}

TEST(CampaignCommand, RefusesWhatItDoesNotKnowAndRangesWithoutADay) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The 999 case gives no --last, and the message shows 1000 as the end of the range. Values
    // such as nan and inf are refused by the option that received them.
    const Case cases[] = {
        {{"--balance", "--seeds", "0"}, "--seeds"},
        {{"--fast"}, "zarnoth campaign: "},
        {{"--balance", "--jobs", "0"}, "--jobs"},
        {{"--balance", "--seeds", "nan"}, "--seeds"},
        {{"--balance", "--first", "inf"}, "--first"},
        {{"--balance", "--first", "999"},
         "no day with a battle from 999 to 1000 (the campaign's battles are days 1 to 30)"},
        {{"--balance", "--first", "5", "--last", "2"}, "--first 5 is after --last 2"},
        {{"--seeds", "2"}, "--balance or --reference-player is required"},
        {{"--reference-player", "lava"}, "--reference-player"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(zarnoth_commands::RunCampaignCommand(c.args, out, err), 2) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty()) << out.str();
    }
}

}  // namespace
