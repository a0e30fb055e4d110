/*
 * Runs the campaign command, which either prints the reference player's armies or plays a range of
 * campaign days and prints a balance table. For the table, the reference armies and the campaign
 * are read first, then one battle per day and seed is laid out in a flat list and handed to
 * RunBattles. Its progress callback turns finished outcomes into rows, finding a day's battles by
 * their place in that list, so the order of the list must not change. The exit code is 0 on
 * success or help, 1 when content or a battle fails, and 2 for arguments that cannot be used.
 */
#include "CampaignCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "BalancePlayers.h"
#include "BattleOptions.h"
#include "BattleRunner.h"
#include "catalogue/SpeciesCatalogue.h"
#include "core/ContentPaths.h"
#include "engine/platform/OutsideFile.h"
#include "modes/CampaignContent.h"

namespace zarnoth_commands {

namespace {

using zarnoth::Animal;

// The reference armies: lines "DAY ARMY", each army standing from its day until the next
// line's; '#' starts a comment. False with `error` naming the line.
bool ReadReferenceArmies(const std::filesystem::path& file, std::map<int, std::vector<Animal>>& out,
                         std::string& error) {
    std::string text;
    if (!engine::ReadOutsideFile(file, engine::kContentFile, text, error)) return false;
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the one an editor
    // shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        int day = 0;
        std::string army;
        // Days start at 1, so a zero or negative day is refused just like a line that lacks its
        // army.
        if (!(words >> day >> army) || day < 1) {
            error = file.string() + ":" + std::to_string(number) + ": expected DAY ARMY";
            return false;
        }
        std::string why;
        if (!ParseArmy(army, out[day], why)) {
            error = file.string() + ":" + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // A file of nothing but comments is an error, because ArmyFor needs at least one entry to
    // return.
    if (out.empty()) error = file.string() + ": no army";
    return !out.empty();
}

const std::vector<Animal>& ArmyFor(const std::map<int, std::vector<Animal>>& armies, int day) {
    // upper_bound finds the first entry after the day, so the one before it is in force: with
    // entries for days 1, 10 and 25, day 12 stops at 25 and steps back to 10. A day before the
    // first entry gets the first army. The reference points into the map, which must outlive it.
    auto it = armies.upper_bound(day);
    return it == armies.begin() ? armies.begin()->second : std::prev(it)->second;
}

std::string ArmyText(const balance::BalanceCatalogue& catalogue, const std::vector<Animal>& army) {
    std::string text;
    for (const Animal& a : army) text += (text.empty() ? "" : ",") + catalogue.Name(a);
    return text;
}

// The reference player's army on every day where it changes, as "DAY ARMY" lines.
int PrintReferencePlayer(const std::string& element, std::uint32_t seed, std::ostream& out,
                         std::ostream& err) {
    // Fire stands for any text not matched below; the option's check has already limited the
    // choice to the four elements.
    zarnoth::MaterialType first = zarnoth::MaterialType::fire;
    if (element == "water") first = zarnoth::MaterialType::water;
    if (element == "air") first = zarnoth::MaterialType::air;
    if (element == "rock") first = zarnoth::MaterialType::rock;
    try {
        const balance::BalanceCatalogue catalogue(
            zarnoth::LoadSpeciesCatalogue(zarnoth::ContentDir() / "species.json"));
        const zarnoth::CampaignContent campaign = zarnoth::LoadCampaign(zarnoth::CampaignFile());
        // Everything that may throw while loading or computing comes before the first output, so a
        // failure there leaves no half-written list. The header lines start with '#', which lets
        // ReadReferenceArmies read the result back.
        const auto armies = balance::ReferenceArmies(catalogue, campaign, first, seed, true);
        out << "# The balance report's reference player of the " << element
            << " first army: from each day on (until the next\n# line), its first army, then "
               "what the prizes buy (random animals of 50 SP, fusions of 20 SP)\n# under the "
               "500 kg limit. Made by `zarnoth campaign --reference-player "
            << element << " --reference-seed " << seed
            << "`.\n# DAY ARMY (the army text of `zarnoth simulate`)\n";
        std::string previous;
        for (std::size_t d = 0; d < armies.size(); ++d) {
            const std::string text = catalogue.Name(armies[d]);
            // Only changes are printed, since a line holds until the next one: armies X, X, Y on
            // days 1 to 3 give the lines "1 X" and "3 Y". Index 0 is day 1.
            if (text == previous || armies[d].empty()) continue;
            out << d + 1 << " " << text << "\n";
            previous = text;
        }
    } catch (const std::exception& e) {
        err << "zarnoth campaign: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunCampaignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Plays every campaign day headless against the army a player can have by then.",
                 "zarnoth campaign"};
    bool balance = false;
    int seeds = 4;
    int firstDay = 1, lastDay = 1000;
    int jobs = DefaultJobs();
    // By default the armies are looked up in a bench folder that lies beside the content folder.
    std::string armiesFile =
        (zarnoth::ContentDir().parent_path() / "bench" / "campaign" / "reference-armies.txt")
            .string();
    std::string referencePlayer;
    std::uint32_t referenceSeed = 1;
    app.add_flag("--balance", balance,
                 "Print the balance table (day, enemy, reference army, win rate, length)");
    app.add_option("--reference-player", referencePlayer,
                   "Print the armies of the balance report's reference player of a first army "
                   "(fire, water, air, rock), in the form of --armies, and play nothing")
        ->check(CLI::IsMember({"fire", "water", "air", "rock"}));
    app.add_option("--reference-seed", referenceSeed, "The shop's luck of --reference-player")
        ->check(CLI::Range(1, 1000000));
    // The lower bound of 1 matters further down, where indexes are divided by the seed count and a
    // median is taken from one day's battles.
    app.add_option("--seeds", seeds, "Battles per day, one seed each")->check(CLI::Range(1, 100));
    app.add_option("--first", firstDay, "First day to play")->check(CLI::Range(1, 1000));
    app.add_option("--last", lastDay, "Last day to play")->check(CLI::Range(1, 1000));
    app.add_option("--jobs", jobs,
                   "Battles played at once, each on a thread of its own (default: one per core)")
        ->check(CLI::Range(1, 256));
    app.add_option("--armies", armiesFile, "The reference armies, \"DAY ARMY\" a line");
    // CLI11 takes its arguments from the back of the vector, so they have to be passed in reverse
    // order.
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
    // Handled before the check for --balance, so it wins when both are given, and no battle is set
    // up.
    if (!referencePlayer.empty())
        return PrintReferencePlayer(referencePlayer, referenceSeed, out, err);
    if (!balance) {
        err << "zarnoth campaign: --balance or --reference-player is required\n";
        return 2;
    }
    if (firstDay > lastDay) {
        err << "zarnoth campaign: --first " << firstDay << " is after --last " << lastDay
            << ": no day to play\n";
        return 2;
    }

    std::map<int, std::vector<Animal>> armies;
    std::string error;
    if (!ReadReferenceArmies(armiesFile, armies, error)) {
        err << "zarnoth campaign: " << error << "\n";
        return 1;
    }
    // An optional, because the catalogue is built inside the try block but used after it.
    std::optional<balance::BalanceCatalogue> catalogue;
    zarnoth::CampaignContent campaign;
    try {
        catalogue.emplace(zarnoth::LoadSpeciesCatalogue(zarnoth::ContentDir() / "species.json"));
        campaign = zarnoth::LoadCampaign(zarnoth::CampaignFile());
    } catch (const std::exception& e) {
        err << "zarnoth campaign: " << e.what() << "\n";
        return 1;
    }

    // Every battle of the table, day by day and seed by seed; each is played in a session of
    // its own, so they can share the workers in any order and the table stays the same.
    std::vector<const zarnoth::CampaignDay*> days;
    // The pointers refer to elements of campaign.days, so the campaign must not be changed or
    // moved while they are in use. Days without waves have no battle and get no row.
    for (const zarnoth::CampaignDay& day : campaign.days)
        if (day.levelIndex >= firstDay && day.levelIndex <= lastDay && !day.waves.empty())
            days.push_back(&day);
    if (days.empty()) {
        // The last day that has a battle, over the whole campaign, so that the message can tell
        // the user which range would work.
        int lastFought = 0;
        for (const zarnoth::CampaignDay& day : campaign.days)
            if (!day.waves.empty()) lastFought = std::max(lastFought, day.levelIndex);
        err << "zarnoth campaign: no day with a battle from " << firstDay << " to " << lastDay
            << " (the campaign's battles are days 1 to " << lastFought << ")\n";
        return 2;
    }
    std::vector<BattleOptions> battles;
    // Day d of the list owns the battles from d * seeds up to (d + 1) * seeds: with 4 seeds,
    // days[2] has 8 to 11. Both the row printer and the error report below count on this layout.
    for (const zarnoth::CampaignDay* day : days)
        for (int seed = 1; seed <= seeds; ++seed) {
            BattleOptions options;
            options.map = day->map;
            options.ally = ArmyFor(armies, day->levelIndex);
            options.waves = day->waves;
            options.spawn = day->playerSpawnPos;
            // Seeds run from 1 for every day, so days are compared on the same set and a repeated
            // run plays the same battles.
            options.seed = static_cast<std::uint32_t>(seed);
            battles.push_back(std::move(options));
        }

    out << "| day | map | waves | enemy units | enemy kg | reference army (kg) | won | median s |\n"
           "|---|---|---|---|---|---|---|---|\n";
    std::size_t printed = 0;
    // A day's row goes out as soon as its battles and every earlier day's are played.
    const auto printReady = [&](const std::vector<BattleOutcome>& outcomes) {
        for (; printed < days.size(); ++printed) {
            const std::size_t first = printed * static_cast<std::size_t>(seeds);
            const auto begin = outcomes.begin() + static_cast<std::ptrdiff_t>(first);
            // A day with a battle that could not be played has no row (the error follows).
            if (!std::all_of(begin, begin + seeds,
                             [](const BattleOutcome& o) { return o.done && o.ok; }))
                return;
            const zarnoth::CampaignDay& day = *days[printed];
            const std::vector<Animal>& army = ArmyFor(armies, day.levelIndex);
            // Units and weight are summed over all waves of the day, not taken from the largest
            // one.
            int units = 0, enemyWeight = 0;
            for (const zarnoth::Ondata& wave : day.waves) {
                units += static_cast<int>(wave.enemyAnimals.size());
                enemyWeight += catalogue->Weight(wave.enemyAnimals);
            }
            int won = 0;
            std::vector<double> lengths;
            for (std::size_t i = first; i < first + static_cast<std::size_t>(seeds); ++i) {
                // A timeout counts as not won, just like a defeat, but its length still enters the
                // median.
                won += outcomes[i].result.winner == "ally" ? 1 : 0;
                lengths.push_back(outcomes[i].result.gameSeconds);
            }
            std::sort(lengths.begin(), lengths.end());
            // With an even count this is the upper of the two middle values, not their average:
            // lengths of 40, 50, 70 and 90 give index 2, so 70.
            const double median = lengths[lengths.size() / 2];
            // A stream of its own keeps the fixed format and zero precision from sticking to the
            // caller's stream.
            std::ostringstream line;
            line.setf(std::ios::fixed);
            line.precision(0);
            line << "| " << day.levelIndex << " | " << MapName(day.map) << " | " << day.waves.size()
                 << " | " << units << " | " << enemyWeight << " | " << ArmyText(*catalogue, army)
                 << " (" << catalogue->Weight(army) << ") | " << won << "/" << seeds << " | "
                 << median << " |\n";
            // Flushed row by row, so that progress shows during a long run even when the output
            // goes to a file or pipe.
            out << line.str() << std::flush;
        }
    };
    const std::vector<BattleOutcome> outcomes = RunBattles(battles, jobs, printReady);
    // Reports the first failure in list order, whichever thread met it first. Dividing the index
    // by the seed count gives the day: with 4 seeds, battle 9 belongs to days[2]. Rows already
    // printed stay valid, but the exit code marks the table as incomplete.
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        if (!outcomes[i].ok) {
            err << "zarnoth campaign: day " << days[i / static_cast<std::size_t>(seeds)]->levelIndex
                << ": " << outcomes[i].error << "\n";
            return 1;
        }
    return 0;
}

}  // namespace zarnoth_commands
