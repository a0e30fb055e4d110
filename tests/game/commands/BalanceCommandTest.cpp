/*
 * Tests the balance report from its arithmetic up to the command that writes it. The statistics
 * are checked against values worked out by hand, then the model players and army building against
 * the shipped species and campaign data. The last tests run the command in process, comparing the
 * files it writes with different thread counts and the status it returns for bad arguments.
 * Results have to be reproducible, so several checks repeat a computation and demand equality.
 */
#include "BalanceCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "BalancePlayers.h"
#include "BalanceStats.h"
#include "BattleOptions.h"
#include "catalogue/SpeciesCatalogue.h"
#include "core/ContentPaths.h"
#include "modes/CampaignContent.h"

namespace {

namespace balance = zarnoth_commands::balance;
using zarnoth::Animal;

TEST(BalanceStats, RanksAndCorrelations) {
    // Ranks start at 1 and ties share the mean of their places. The two 10s take places 1 and 2,
    // so both get 1.5, then 20 gets 3 and 30 gets 4.
    EXPECT_EQ(balance::Ranks({30, 10, 20, 10}), (std::vector<double>{4, 1.5, 3, 1.5}));
    struct Case {
        std::vector<double> x, y;
        double rho;
    };
    // The 0.8 case has rank differences 1, 1, 1, 1 and 0, whose squares add up to 4, so 1 - 6 × 4
    // / (5 × 24) = 0.8. Where a side has no spread, or there is a single point, the result is
    // defined as 0.
    const Case cases[] = {
        {{1, 2, 3, 4}, {10, 20, 30, 40}, 1},
        {{1, 2, 3, 4}, {9, 7, 5, 1}, -1},
        // Only the order counts.
        {{1, 2, 3, 4}, {1, 100, 1000, 100000}, 1},
        {{1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}, 0.8},
        {{1, 1, 1}, {1, 2, 3}, 0},
        {{1}, {1}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(balance::Spearman(c.x, c.y), c.rho, 1e-9);
    EXPECT_EQ(balance::Median({5, 1, 3}), 3);
    // An even count takes the mean of the middle two, here 2 and 3.
    EXPECT_EQ(balance::Median({4, 1, 3, 2}), 2.5);
    balance::Share share;
    // The results add up to 2.5 over 4 entries, hence 0.625. The standard error below is the
    // square root of p(1 - p) / n.
    for (double r : {1.0, 0.0, 0.5, 1.0}) share.Add(r);
    EXPECT_DOUBLE_EQ(share.rate(), 0.625);
    EXPECT_NEAR(share.standardError(), std::sqrt(0.625 * 0.375 / 4), 1e-12);
}

// GoogleTest builds a new fixture for each test, so the catalogue and campaign are loaded afresh
// and no test sees another's changes.
class BalancePlayers : public ::testing::Test {
  protected:
    balance::BalanceCatalogue catalogue{
        zarnoth::LoadSpeciesCatalogue(zarnoth::ContentDir() / "species.json")};
    zarnoth::CampaignContent campaign = zarnoth::LoadCampaign(zarnoth::CampaignFile());
};

TEST_F(BalancePlayers, ReferencePlayersStartFromTheirFirstArmyAndStayInTheBudget) {
    for (const auto first : {zarnoth::MaterialType::fire, zarnoth::MaterialType::water,
                             zarnoth::MaterialType::air, zarnoth::MaterialType::rock}) {
        // The 7 fixes the luck, and the last argument decides whether the player buys animals.
        // Both calls share the rest, so a difference between the armies comes from purchases.
        const auto shopping = balance::ReferenceArmies(catalogue, campaign, first, 7, true);
        const auto alone = balance::ReferenceArmies(catalogue, campaign, first, 7, false);
        // There is one army per campaign day. The test stops on a mismatch because the loop
        // indexes both lists by day.
        ASSERT_EQ(shopping.size(), campaign.days.size());
        EXPECT_EQ(shopping.front(), alone.front()) << "day 1 is fought with the first army";
        for (std::size_t d = 0; d < shopping.size(); ++d) {
            EXPECT_LE(catalogue.Weight(shopping[d]), balance::kArmyBudget);
            EXPECT_EQ(alone[d], alone.front()) << "without purchases the army never changes";
        }
        EXPECT_GT(catalogue.Life(shopping.back()), catalogue.Life(shopping.front()))
            << "what the prizes buy makes the army stronger";
        EXPECT_EQ(balance::ReferenceArmies(catalogue, campaign, first, 7, true), shopping)
            << "the same luck buys the same animals";
    }
}

TEST_F(BalancePlayers, ArmiesAreFieldedByLifeWithinTheBudget) {
    using a = zarnoth::animalName;
    const auto pure = [](a s) { return Animal(static_cast<int>(s), static_cast<int>(s)); };
    // Six elephants are more than can be fielded: three weigh 447, a fourth would make 596. The 53
    // left over still takes the ant, so filling must go on past an animal that does not fit.
    std::vector<Animal> owned(6, pure(a::elephant));
    owned.push_back(pure(a::ant));
    const auto army = balance::FieldArmy(catalogue, owned);
    EXPECT_EQ(std::count(army.begin(), army.end(), pure(a::elephant)), 3) << "3 × 149 kg fit 500";
    EXPECT_EQ(std::count(army.begin(), army.end(), pure(a::ant)), 1) << "the ant fits beside";
    EXPECT_EQ(catalogue.Name(army), "elephant*3,ant");
    // Nine ants weigh 99 and a tenth would pass 100, so the count rounds down. The elephant on the
    // next line is heavier than the weight asked for and still gives one unit.
    EXPECT_EQ(catalogue.UnitsOfWeight(pure(a::ant), 100).size(), 9u) << "100 kg of 11 kg ants";
    EXPECT_EQ(catalogue.UnitsOfWeight(pure(a::elephant), 10).size(), 1u) << "never none";
    for (const Animal& c : balance::CommonAnimals(catalogue)) {
        EXPECT_EQ(catalogue.Row(c.bodyID).rarity, 1);
        EXPECT_EQ(catalogue.Row(c.headID).rarity, 1);
    }
}

// A file that cannot be opened reads as an empty string, so callers have to look for expected
// content before comparing two files.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(BalanceCommand, ThreadsWriteTheSameNumbersAsOneAfterAnother) {
    // The process number keeps test processes running at the same time out of each other's
    // folders.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zarnoth-balance-" + std::to_string(::getpid()));
    // Runs the command with the given thread count and returns its output folder, named after that
    // count so the two runs do not overwrite each other.
    auto run = [&](const char* jobs) {
        const std::string dir = (root / jobs).string();
        std::ostringstream out, err;
        EXPECT_EQ(zarnoth_commands::RunBalanceCommand(
                      {"--sections", "species,hurt", "--species", "ant,wolf,giraffe", "--seeds",
                       "1", "--jobs", jobs, "--out", dir},
                      out, err),
                  0)
            << err.str();
        return dir;
    };
    const std::string alone = run("1"), together = run("3");
    const std::string numbers = ReadFile(std::filesystem::path(alone) / "balance.json");
    // Checked before the comparison, since two missing files would both read as empty and count as
    // equal.
    EXPECT_NE(numbers.find("\"winPerKg\""), std::string::npos) << numbers;
    EXPECT_EQ(ReadFile(std::filesystem::path(together) / "balance.json"), numbers);
    const std::string report = ReadFile(std::filesystem::path(alone) / "balance.md");
    EXPECT_NE(report.find("## Species at equal weight"), std::string::npos);
    EXPECT_NE(report.find("## Can it hurt"), std::string::npos);
    EXPECT_NE(ReadFile(std::filesystem::path(alone) / "species-matrix.svg").find("<svg"),
              std::string::npos);
    std::filesystem::remove_all(root);
}

TEST(BalanceCommand, RefusesWhatItDoesNotKnow) {
    // A known species by itself is refused too, so the species list needs more than one entry; the
    // dodo pair fails on the unknown name.
    const std::vector<std::vector<std::string>> bad = {
        {"--sections", "weather"}, {"--sections", ""},     {"--species", "ant"},
        {"--species", "ant,dodo"}, {"--jobs", "0"},        {"--seeds", "0"},
        {"--map", "moon"},         {"--fusion-pairs", "0"}};
    for (const auto& args : bad) {
        std::ostringstream out, err;
        EXPECT_EQ(zarnoth_commands::RunBalanceCommand(args, out, err), 2) << args.front();
        EXPECT_FALSE(err.str().empty());
    }
}

}  // namespace
