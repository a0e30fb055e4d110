#include "CampaignCommand.h"

#include <gtest/gtest.h>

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
    EXPECT_NE(table.find("\n| 1 | "), std::string::npos) << table;
    EXPECT_EQ(table.find("\n| 2 | "), std::string::npos) << "only the days asked for";
}

TEST(CampaignCommand, ThreadsPrintTheSameTableAsOneAfterAnother) {
    auto table = [](const char* jobs) {
        std::ostringstream out, err;
        EXPECT_EQ(zarnoth_commands::RunCampaignCommand(
                      {"--balance", "--seeds", "2", "--last", "3", "--jobs", jobs}, out, err),
                  0)
            << err.str();
        return out.str();
    };
    const std::string alone = table("1");
    EXPECT_NE(alone.find("\n| 3 | "), std::string::npos) << alone;
    EXPECT_EQ(table("4"), alone);
}

TEST(CampaignCommand, RefusesWhatItDoesNotKnow) {
    std::ostringstream out, err;
    EXPECT_EQ(zarnoth_commands::RunCampaignCommand({"--balance", "--seeds", "0"}, out, err), 2);
    EXPECT_EQ(zarnoth_commands::RunCampaignCommand({"--fast"}, out, err), 2);
    EXPECT_EQ(zarnoth_commands::RunCampaignCommand({"--balance", "--jobs", "0"}, out, err), 2);
}

}  // namespace
