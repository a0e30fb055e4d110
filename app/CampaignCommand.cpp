#include "CampaignCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "BattleCommand.h"
#include "catalogue/FusionRules.h"
#include "catalogue/SpeciesCatalogue.h"
#include "core/ContentPaths.h"
#include "modes/CampaignContent.h"
#include "modes/MapScenes.h"

namespace zarnoth_commands {

namespace {

using zarnoth::Animal;

// The most an army may weigh.
constexpr int kMaxArmyWeight = 500;
// What a new player has: a first army of fire and 100 SP; a random animal costs 50.
constexpr int kStartSP = 100;
constexpr int kAnimalPrice = 50;

struct Catalogue {
    std::vector<zarnoth::SpeciesRow> rows;
    int Weight(const Animal& a) const {
        const auto valid = [&](int i) { return i >= 0 && i < static_cast<int>(rows.size()); };
        if (!valid(a.bodyID) || !valid(a.headID)) return 0;
        return zarnoth::GetMass(rows[static_cast<std::size_t>(a.bodyID)].body.mass,
                                rows[static_cast<std::size_t>(a.headID)].body.mass);
    }
    int Weight(const std::vector<Animal>& army) const {
        int total = 0;
        for (const Animal& a : army) total += Weight(a);
        return total;
    }
};

// Life of a pure animal: body and head life, halved for one species.
int PureLife(const Catalogue& catalogue, int s) {
    const zarnoth::SpeciesRow& row = catalogue.rows[static_cast<std::size_t>(s)];
    return (row.body.partlife + row.head.partlife) / 2;
}

// The army of a player who won every earlier day at the first try and spent the prizes on
// random animals (drawn as the shop draws them, rarer ones less often, from a fixed
// sequence), putting each into the army while it fits the weight limit and, once it is
// full, in place of its weakest unit when that makes the army stronger.
std::vector<Animal> ReferenceArmy(const Catalogue& catalogue,
                                  const zarnoth::CampaignContent& campaign, int day) {
    using zarnoth::animalName;
    auto pair = [](animalName body, animalName head) {
        return Animal{static_cast<int>(body), static_cast<int>(head)};
    };
    std::vector<Animal> army = {pair(animalName::fox, animalName::fox),
                                pair(animalName::flamingo, animalName::flamingo),
                                pair(animalName::fox, animalName::deer)};
    int sp = kStartSP;
    for (const zarnoth::CampaignDay& earlier : campaign.days)
        if (earlier.levelIndex < day && !earlier.waves.empty()) sp += 10 * earlier.maxWinPrize;
    int total = 0;
    for (const zarnoth::SpeciesRow& row : catalogue.rows) total += 6 - row.rarity;
    std::uint32_t draw = 12345;
    for (int bought = 0; bought < sp / kAnimalPrice && total > 0; ++bought) {
        draw = draw * 1664525u + 1013904223u;
        int r = static_cast<int>((draw >> 8) % static_cast<std::uint32_t>(total));
        int s = 0;
        while (r >= 6 - catalogue.rows[static_cast<std::size_t>(s)].rarity)
            r -= 6 - catalogue.rows[static_cast<std::size_t>(s++)].rarity;
        const Animal next{s, s};
        if (catalogue.Weight(army) + catalogue.Weight(next) <= kMaxArmyWeight) {
            army.push_back(next);
            continue;
        }
        auto weakest =
            std::min_element(army.begin(), army.end(), [&](const Animal& a, const Animal& b) {
                return PureLife(catalogue, a.bodyID) < PureLife(catalogue, b.bodyID);
            });
        if (PureLife(catalogue, s) > PureLife(catalogue, weakest->bodyID) &&
            catalogue.Weight(army) - catalogue.Weight(*weakest) + catalogue.Weight(next) <=
                kMaxArmyWeight)
            *weakest = next;
    }
    return army;
}

std::string ArmyText(const Catalogue& catalogue, const std::vector<Animal>& army) {
    std::ostringstream text;
    for (std::size_t i = 0; i < army.size(); ++i) {
        if (i) text << ",";
        const auto name = [&](int s) { return catalogue.rows[static_cast<std::size_t>(s)].nameID; };
        text << name(army[i].bodyID);
        if (army[i].headID != army[i].bodyID) text << "/" << name(army[i].headID);
    }
    return text.str();
}

}  // namespace

int RunCampaignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Plays every campaign day headless against the army a player can have by then.",
                 "zarnoth campaign"};
    bool balance = false;
    int seeds = 4;
    int firstDay = 1, lastDay = 1000;
    app.add_flag("--balance", balance,
                 "Print the balance table (day, enemy, reference army, win rate, length)")
        ->required();
    app.add_option("--seeds", seeds, "Battles per day, one seed each")->check(CLI::Range(1, 100));
    app.add_option("--first", firstDay, "First day to play")->check(CLI::Range(1, 1000));
    app.add_option("--last", lastDay, "Last day to play")->check(CLI::Range(1, 1000));
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "zarnoth campaign: " << e.what() << "\n";
        return 2;
    }

    Catalogue catalogue;
    zarnoth::CampaignContent campaign;
    try {
        catalogue.rows = zarnoth::LoadSpeciesCatalogue(zarnoth::ContentDir() / "species.json");
        campaign = zarnoth::LoadCampaign(zarnoth::CampaignFile());
    } catch (const std::exception& e) {
        err << "zarnoth campaign: " << e.what() << "\n";
        return 1;
    }

    out << "| day | map | waves | enemy units | enemy kg | reference army (kg) | won | median s |\n"
           "|---|---|---|---|---|---|---|---|\n";
    for (const zarnoth::CampaignDay& day : campaign.days) {
        if (day.levelIndex < firstDay || day.levelIndex > lastDay || day.waves.empty()) continue;
        const std::vector<Animal> army = ReferenceArmy(catalogue, campaign, day.levelIndex);
        int units = 0, enemyWeight = 0;
        for (const zarnoth::Ondata& wave : day.waves) {
            units += static_cast<int>(wave.enemyAnimals.size());
            enemyWeight += catalogue.Weight(wave.enemyAnimals);
        }
        int won = 0;
        std::vector<double> lengths;
        for (int seed = 1; seed <= seeds; ++seed) {
            BattleOptions options;
            options.map = day.map;
            options.ally = army;
            options.waves = day.waves;
            options.spawn = day.playerSpawnPos;
            options.seed = static_cast<std::uint32_t>(seed);
            BattleResult result;
            std::string error;
            if (!RunBattle(options, false, result, error)) {
                err << "zarnoth campaign: day " << day.levelIndex << ": " << error << "\n";
                return 1;
            }
            won += result.winner == "ally" ? 1 : 0;
            lengths.push_back(result.gameSeconds);
        }
        std::sort(lengths.begin(), lengths.end());
        const double median = lengths[lengths.size() / 2];
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(0);
        line << "| " << day.levelIndex << " | "
             << zarnoth::MapFileName(day.map).substr(0, zarnoth::MapFileName(day.map).size() - 5)
             << " | " << day.waves.size() << " | " << units << " | " << enemyWeight << " | "
             << ArmyText(catalogue, army) << " (" << catalogue.Weight(army) << ") | " << won << "/"
             << seeds << " | " << median << " |\n";
        out << line.str() << std::flush;
    }
    return 0;
}

}  // namespace zarnoth_commands
