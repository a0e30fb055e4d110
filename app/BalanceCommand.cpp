/*
 * Plays batches of headless battles to measure how evenly matched the game's species, fusions,
 * campaign days and random missions are, and writes the findings as a Markdown report with a JSON
 * file beside it. The sections share one path: each builds a flat list of battle options, hands it
 * to Harness::Play and reads the results back by position, so the loops that build a list and
 * those that read it must keep the same order. They also share one Harness, adding text to its
 * report, figures to its numbers and pass-or-fail rows to its targets. RunBalanceCommand checks
 * the arguments, loads the content, runs the chosen sections in a fixed order until one fails, and
 * writes the two report files only when all of them have succeeded.
 */
#include "BalanceCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "BalancePlayers.h"
#include "BalanceStats.h"
#include "BattleOptions.h"
#include "BattleRunner.h"
#include "ToolArguments.h"
#include "catalogue/SpeciesCatalogue.h"
#include "core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "modes/CampaignContent.h"
#include "modes/MapScenes.h"
#include "modes/RandomMission.h"
#include "session/GameSession.h"

namespace zarnoth_commands {

namespace {

using balance::BalanceCatalogue;
using balance::Share;
using nlohmann::json;
using zarnoth::Animal;

// The names --sections accepts; their order here has no effect on the order of play. A new section
// needs its name here and a link in the chain in RunBalanceCommand: without the name it is
// refused, without the link it is accepted but plays nothing.
constexpr const char* kSections[] = {"species",  "hurt",     "fusions", "mirror",
                                     "campaign", "missions", "terrain"};

// The run's choices, filled by RunBalanceCommand before the Harness is built and only read after
// that. The two weights have no option on the command line, so changing them means changing the
// defaults here.
struct Settings {
    int jobs = 1;
    // Seeds of each ordered pair in the species matrix. The mirror section derives its own count
    // from it, so raising it lengthens both.
    int seeds = 3;
    int campaignSeeds = 20;
    int terrainSeeds = 40;
    int fusionPairs = 100;
    // Fusions of the sample each one meets on either side in the round robin.
    int fusionRounds = 20;
    // Kilograms a side in the species matrix and in the fusion battles.
    int speciesKg = 100;
    int fusionKg = 250;
    zarnoth::PlacerStateType map = zarnoth::PlacerStateType::planetCramo;
    // Species numbers as the catalogue indexes them: the whole catalogue when --species is absent,
    // otherwise at least two different ones in the order they were typed. The terrain section
    // depends on that order to form its pairs.
    std::vector<int> species;
    // A set, so a section named twice is played once.
    std::set<std::string> sections;
};

// One figure the report is held to.
struct Target {
    // The three texts are for display only; `holds` is worked out apart from them, on the
    // unrounded figure. A lowest share of 0.348 prints as "35 %" and still misses a limit of 0.35.
    // A change of limit has to be made both in the text and in the condition.
    std::string what;
    std::string measured;
    std::string wanted;
    bool holds = false;
};

// Takes a share from 0 to 1 and rounds it to whole points: 0.347 gives "35 %". The rounding is for
// the reader, so comparisons use the share itself.
std::string Percent(double share) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(0) << share * 100 << " %";
    return text.str();
}

// Keeps trailing zeros, so 0.3 gives "0.30" and the columns line up in their decimals; with
// `digits` 0 the value is rounded to a whole number.
std::string Fixed(double value, int digits = 2) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(digits) << value;
    return text.str();
}

// The ally side's result of a battle: a win 1, a loss 0, a timeout a draw.
double AllyResult(const BattleResult& r) {
    // Any winner text other than these two ends at the half. That makes the enemy's result one
    // minus this value, which the sections use to credit both sides from a single battle.
    if (r.winner == "ally") return 1;
    if (r.winner == "enemy") return 0;
    return 0.5;
}

// Both sides untouched when the cap was reached.
bool Stalemate(const BattleResult& r) {
    // A timeout in which either side lost some life is an ordinary draw and does not count here.
    return r.winner == "timeout" && r.allyLifeLost == 0 && r.enemyLifeLost == 0;
}

// Builds the options shared by the sections' battles. The armies and waves are taken by value and
// moved in, so a caller can pass a named list and keep using it. The ally's formation is left at
// the default of BattleOptions; the mirror section sets it afterwards.
BattleOptions Battle(zarnoth::PlacerStateType map, std::vector<Animal> ally,
                     std::vector<zarnoth::Ondata> waves, std::uint32_t seed,
                     zarnoth::InvertType spawn = zarnoth::InvertType::standard) {
    BattleOptions o;
    o.map = map;
    o.ally = std::move(ally);
    o.waves = std::move(waves);
    o.seed = seed;
    o.spawn = spawn;
    o.logLevel = "error";
    return o;
}

// Wraps an army as the single enemy wave of a battle. The deployment is set explicitly to
// standard, the formation the mirror section also gives the ally so that the two sides match.
std::vector<zarnoth::Ondata> OneWave(std::vector<Animal> enemy) {
    zarnoth::Ondata wave;
    wave.enemyAnimals = std::move(enemy);
    wave.enemyDeployment = zarnoth::ArmyPlaceType::standard;
    return {wave};
}

// Plays the sections' battles on the jobs, with the progress on the terminal, and keeps
// the run's count and times.
class Harness {
  public:
    // Keeps references to all three arguments, so the catalogue, the settings and the stream have
    // to outlive the harness.
    Harness(const BalanceCatalogue& catalogue, const Settings& settings, std::ostream& err)
        : catalogue(catalogue), settings(settings), err_(err) {}

    // The results in the order of `battles`; false with `error` when one could not be
    // played.
    bool Play(const std::string& section, const std::vector<BattleOptions>& battles,
              std::vector<BattleResult>& results, std::string& error) {
        // On a terminal the count goes up in place; elsewhere each section gives one line.
        const bool terminal = ::isatty(STDERR_FILENO) == 1;
        // How many battles were finished when the count was last printed.
        std::size_t shown = 0;
        // Counts the finished battles afresh from the outcomes on each call, so it needs no
        // counter of its own that could drift from them.
        const auto progress = [&](const std::vector<BattleOutcome>& outcomes) {
            std::size_t done = 0;
            for (const BattleOutcome& o : outcomes) done += o.done ? 1 : 0;
            // Limits the printing to about fifty updates a section: with 1000 battles the count
            // moves after at least 1000 / 50 + 1 = 21 more are done. The added one keeps the step
            // above zero for lists shorter than fifty. The finished state is printed whatever the
            // step.
            if (terminal && (done == outcomes.size() || done >= shown + outcomes.size() / 50 + 1)) {
                shown = done;
                err_ << "\rbalance: " << section << " " << done << "/" << outcomes.size()
                     << std::flush;
            }
        };
        const auto start = std::chrono::steady_clock::now();
        const std::vector<BattleOutcome> outcomes = RunBattles(battles, settings.jobs, progress);
        // On a terminal the carriage return takes the cursor back to the start of the line, so
        // this summary is written over the running count. It is printed before the outcomes are
        // checked, and so also appears for a section that then fails.
        err_ << (terminal ? "\r" : "") << "balance: " << section << ": " << battles.size()
             << " battles in "
             << Fixed(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    1)
             << " s\n";
        // Emptied first, so a vector used before cannot shift the positions the callers rely on.
        // After a failure it holds just the results that came before the failed battle.
        results.clear();
        for (const BattleOutcome& o : outcomes) {
            // The first failed outcome in list order ends the section, even if later ones
            // succeeded. Its text gets the section's name in front, and RunBalanceCommand prints
            // it before giving up the run.
            if (!o.ok) {
                error = section + ": " + o.error;
                return false;
            }
            // Adds up the battles' own durations. With several jobs they overlap, so the sum can
            // be well above the time on the clock; the report's opening compares the two.
            battleSeconds += o.seconds;
            stalemates += Stalemate(o.result) ? 1 : 0;
            results.push_back(o.result);
        }
        // Raised only once the whole list has succeeded.
        played += static_cast<int>(battles.size());
        return true;
    }

    const BalanceCatalogue& catalogue;
    const Settings& settings;
    // This count and the two below run on across the sections; the report's header and the
    // stalemate target read them at the end.
    int played = 0;
    int stalemates = 0;
    double battleSeconds = 0;
    // Rows for the table of targets, in the order the sections add them.
    std::vector<Target> targets;
    // Held in memory because the targets table stands before this text in the finished file, and
    // its rows are known only after the last section.
    std::ostringstream report;
    // Begins as an object so that each section can store its figures under a key of its own.
    json numbers = json::object();

  private:
    std::ostream& err_;
};

std::string SpeciesName(const Harness& h, int s) {
    return h.catalogue.Row(s).nameID;
}

// --- the species matrix --------------------------------------------------------------------------

// Each ordered pair of species (the first as the player's side), at equal weight and
// `count` units a side when `perUnit`, over the seeds: the share of the first.
struct Matrix {
    // The other vectors are indexed by position in this list, not by species number. With three
    // chosen species the indexes run from 0 to 2, whatever numbers the catalogue gives them.
    std::vector<int> species;
    // result[a][b]: a's share against b, over both orders and every seed.
    std::vector<std::vector<Share>> result;
    // A species' results against all its opponents together, as either side.
    std::vector<Share> overall;
    // Each species' attacks begun, the life its blows took and its units' seconds alive in
    // the fight, over all its battles.
    std::vector<double> attacks, damage, unitSeconds;
};

// Plays each ordered pair and credits each battle to both species. With 4 species and 3 seeds that
// is 4 × 3 × 3 = 36 battles; each pair's cell gathers 6 results, 3 from each order, and each
// species' overall share 18. Returns false with `error` filled when a battle could not be played,
// leaving the tallies at zero.
bool PlayMatrix(Harness& h, bool perUnit, Matrix& m, std::string& error) {
    const std::vector<int>& species = h.settings.species;
    const std::size_t n = species.size();
    m.species = species;
    m.result.assign(n, std::vector<Share>(n));
    m.overall.assign(n, Share{});
    m.attacks.assign(n, 0);
    m.damage.assign(n, 0);
    m.unitSeconds.assign(n, 0);
    // Giving the same species twice makes an unfused animal. The army is either three units or as
    // many as the catalogue fits to the weight, so the two modes differ in nothing else.
    const auto army = [&](int s) {
        const Animal a(s, s);
        return perUnit ? BalanceCatalogue::Units(a, 3)
                       : h.catalogue.UnitsOfWeight(a, h.settings.speciesKg);
    };
    std::vector<BattleOptions> battles;
    // Runs parallel to `battles`: entry i names the positions of the ally and enemy species of
    // battle i. A push to one without the other would credit results to the wrong species.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) {
            // A species is not set against itself here, which leaves the diagonal cells without
            // any battle.
            if (a == b) continue;
            for (int seed = 1; seed <= h.settings.seeds; ++seed) {
                battles.push_back(Battle(h.settings.map, army(species[a]),
                                         OneWave(army(species[b])),
                                         static_cast<std::uint32_t>(seed)));
                pairs.emplace_back(a, b);
            }
        }
    std::vector<BattleResult> results;
    if (!h.Play(perUnit ? "species, 3 v 3" : "species, equal weight", battles, results, error))
        return false;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto [a, b] = pairs[i];
        const double r = AllyResult(results[i]);
        // One battle fills two opposite cells: a win adds 1 to a's cell and 0 to b's, a timeout a
        // half to both. Together with the swapped order played elsewhere in the list, any
        // advantage of the player's side falls on both species alike.
        m.result[a][b].Add(r);
        m.result[b][a].Add(1 - r);
        m.overall[a].Add(r);
        m.overall[b].Add(1 - r);
        const BattleResult& fight = results[i];
        // The fight's tallies are kept by side, so the ally's go to a and the enemy's to b. Totals
        // are gathered rather than rates, which lets the section divide once by all the seconds
        // and gives long fights their due weight.
        m.attacks[a] += fight.allyAttacks;
        m.damage[a] += fight.allyDamage;
        m.unitSeconds[a] += fight.allyUnitSeconds;
        m.attacks[b] += fight.enemyAttacks;
        m.damage[b] += fight.enemyDamage;
        m.unitSeconds[b] += fight.enemyUnitSeconds;
    }
    return true;
}

// The matrix as a heat map: row a, column b, a's share against b.
void WriteMatrixPicture(const Harness& h, const Matrix& m, const std::filesystem::path& file) {
    // Sizes in pixels. Ten species give a square of 96 + 10 × 18 + 10 = 286; the drawing is 30
    // taller to make room for the caption below.
    const int cell = 18, label = 96;
    const int n = static_cast<int>(m.species.size());
    const int size = label + n * cell + 10;
    std::ofstream svg(file);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\""
        << size + 30 << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"4\" y=\"" << size + 20
        << "\">row's win share against the column at equal weight: red 0 %, yellow 50 %, green "
           "100 %</text>\n";
    for (int i = 0; i < n; ++i) {
        const std::string name = SpeciesName(h, m.species[static_cast<std::size_t>(i)]);
        // The row's name ends 4 pixels left of the grid, and the 13 brings its baseline down into
        // the 18-pixel row.
        svg << "<text x=\"" << label - 4 << "\" y=\"" << label + i * cell + 13
            << "\" text-anchor=\"end\">" << name << "</text>\n";
        // The column's name is moved to the top of its column first and then turned, so it reads
        // upwards from the grid. The transforms act in that order about the moved origin.
        svg << "<text transform=\"translate(" << label + i * cell + 13 << "," << label - 4
            << ") rotate(-90)\">" << name << "</text>\n";
    }
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            // The diagonal stays white, as those pairs have no battles to take a rate from.
            if (a == b) continue;
            const double r =
                m.result[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)].rate();
            // Red to yellow to green.
            const int red = r < 0.5 ? 220 : static_cast<int>(220 - (r - 0.5) * 2 * 180);
            // The two ramps meet at 220 when r is 0.5. Red and green are 220 and 60 at r = 0, 220
            // and 140 at 0.25, 220 and 220 at 0.5, 130 and 220 at 0.75, and 40 and 220 at 1.
            const int green = r < 0.5 ? static_cast<int>(60 + r * 2 * 160) : 220;
            svg << "<rect x=\"" << label + b * cell << "\" y=\"" << label + a * cell
                << "\" width=\"" << cell - 1 << "\" height=\"" << cell - 1 << "\" fill=\"rgb("
                << red << "," << green << ",60)\"><title>"
                << SpeciesName(h, m.species[static_cast<std::size_t>(a)]) << " v "
                << SpeciesName(h, m.species[static_cast<std::size_t>(b)]) << ": " << Percent(r)
                << "</title></rect>\n";
        }
    svg << "</svg>\n";
}

// Plays the matrix twice and joins the two by position. The equal-weight one feeds the picture,
// the rank correlations, the pace figures and the range target; the one of three units a side
// feeds only the win per unit and its rise with rarity. Nothing is written to the report unless
// both were played.
bool SpeciesSection(Harness& h, const std::filesystem::path& outDir, std::string& error) {
    Matrix perKg, perUnit;
    if (!PlayMatrix(h, false, perKg, error) || !PlayMatrix(h, true, perUnit, error)) return false;
    // Goes into the folder of the report, since the text links to it by its bare file name.
    WriteMatrixPicture(h, perKg, outDir / "species-matrix.svg");

    std::ostringstream& r = h.report;
    r << "## Species at equal weight\n\n"
      << "Every species against every other, " << h.settings.speciesKg
      << " kg a side (units rounded to the nearest count) and 3 units a side, both orders, "
      << h.settings.seeds << " seeds each, on " << MapName(h.settings.map)
      << ". A timeout counts as half a win. The matrix: "
         "[species-matrix.svg](species-matrix.svg). Attacks and damage a second are a unit's, "
         "per second it stood alive in the fights at equal weight.\n\n"
      << "| species | rarity | price | unit kg | units at " << h.settings.speciesKg
      << " kg | kg fielded | win per kg | win per unit | family | attacks a second | damage a "
         "second |\n|---|---|---|---|---|---|---|---|---|---|---|\n";
    // One entry a species in each, in the same order, because the rank correlation pairs them by
    // position.
    std::vector<double> weight, rarity, price, winKg;
    // An ordered map, so the loop over it below goes from the lowest rarity to the highest. The
    // test for a rise depends on that.
    std::map<int, std::vector<double>> byRarity;
    json rows = json::array();
    // Start at the opposite ends of the range, so the first species sets both.
    double lowest = 1, highest = 0;
    for (std::size_t i = 0; i < perKg.species.size(); ++i) {
        const int s = perKg.species[i];
        const Animal a(s, s);
        // The same call that built the armies for the battles, so the count and weight in the
        // table are those that were fielded.
        const auto units = h.catalogue.UnitsOfWeight(a, h.settings.speciesKg);
        const zarnoth::SpeciesRow& row = h.catalogue.Row(s);
        const double kg = perKg.overall[i].rate(), unit = perUnit.overall[i].rate();
        // A unit's pace in the fights at equal weight: per second it stood alive in them.
        const double seconds = perKg.unitSeconds[i];
        // A species with no recorded seconds gets a pace of 0 instead of a division by zero.
        const double attacksPerSecond = seconds > 0 ? perKg.attacks[i] / seconds : 0;
        const double damagePerSecond = seconds > 0 ? perKg.damage[i] / seconds : 0;
        r << "| " << row.nameID << " | " << row.rarity << " | " << row.price << " | "
          << h.catalogue.Weight(a) << " | " << units.size() << " | " << h.catalogue.Weight(units)
          << " | " << Percent(kg) << " | " << Percent(unit) << " | "
          << zarnoth::AttackFamilyId(row.moves.family) << " | " << Fixed(attacksPerSecond) << " | "
          << Fixed(damagePerSecond) << " |\n";
        weight.push_back(h.catalogue.Weight(a));
        rarity.push_back(row.rarity);
        price.push_back(row.price);
        winKg.push_back(kg);
        byRarity[row.rarity].push_back(unit);
        lowest = std::min(lowest, kg);
        highest = std::max(highest, kg);
        rows.push_back({{"species", row.nameID},
                        {"winPerKg", kg},
                        {"winPerUnit", unit},
                        {"attacksPerSecond", attacksPerSecond},
                        {"damagePerSecond", damagePerSecond}});
    }
    const double rhoWeight = balance::Spearman(weight, winKg);
    r << "\nSpearman's rank correlation of the win per kg with the unit's weight: "
      << Fixed(rhoWeight) << "; with rarity: " << Fixed(balance::Spearman(rarity, winKg))
      << "; with price: " << Fixed(balance::Spearman(price, winKg)) << ".\n\n"
      << "Mean win per unit by rarity: ";
    bool rising = true;
    // Below any possible mean, so the first rarity passes the test for a rise and gets no comma in
    // front.
    double previous = -1;
    for (const auto& [rank, wins] : byRarity) {
        double mean = 0;
        for (double w : wins) mean += w;
        mean /= static_cast<double>(wins.size());
        r << (previous < 0 ? "" : ", ") << rank << ": " << Percent(mean);
        // The rise must be strict: means of 40 %, 55 % and 55 % fail at the last step. A single
        // rarity passes, having nothing to be compared with.
        rising = rising && mean > previous;
        previous = mean;
    }
    r << ".\n\n";
    h.numbers["species"] = rows;
    // Both ends have to lie within the limits, so a single species outside them is enough to miss
    // the target.
    h.targets.push_back({"every species' win per kg", Percent(lowest) + " to " + Percent(highest),
                         "35 % to 65 %", lowest >= 0.35 && highest <= 0.65});
    // The sign is dropped, since heavy species doing too well and light ones doing too well are
    // equally unwanted; the text above keeps the signed value.
    h.targets.push_back({"|Spearman(weight, win per kg)|", Fixed(std::fabs(rhoWeight)), "≤ 0.30",
                         std::fabs(rhoWeight) <= 0.3});
    h.targets.push_back({"mean win per unit rising with rarity", rising ? "rises" : "does not rise",
                         "rises at every step", rising});
    return true;
}

// --- the ground of the maps ----------------------------------------------------------------------

// The matchups the ground section plays on every map: pairs of unlike species that are close
// on a level field, so the ground can tip them. With --species, its species in pairs (the first
// against the second, the third against the fourth...).
std::vector<std::pair<int, int>> GroundMatchups(const Harness& h) {
    using zarnoth::animalName;
    static constexpr std::pair<animalName, animalName> kMatchups[] = {
        {animalName::deer, animalName::goose},           {animalName::crow, animalName::seagull},
        {animalName::crocodile, animalName::pteranodon}, {animalName::ant, animalName::possum},
        {animalName::horse, animalName::hummingbird},    {animalName::goat, animalName::wolf},
        {animalName::panther, animalName::tasmanian},    {animalName::flamingo, animalName::snake},
        {animalName::coyote, animalName::fox},           {animalName::crab, animalName::elk},
        {animalName::chicken, animalName::velociraptor}, {animalName::condor, animalName::barnOwl},
        {animalName::elephant, animalName::phoenix},     {animalName::boar, animalName::camel},
        {animalName::elk, animalName::kangoroo},         {animalName::snake, animalName::goose},
    };
    std::vector<std::pair<int, int>> out;
    const std::vector<int>& chosen = h.settings.species;
    // A list shorter than the catalogue can only come from --species. Naming every species there
    // gives the same length as naming none, and so plays the built-in matchups.
    if (static_cast<int>(chosen.size()) < h.catalogue.Count()) {
        // Takes the species two by two; an odd one at the end is left out, so five species give
        // two matchups.
        for (std::size_t i = 0; i + 1 < chosen.size(); i += 2)
            out.emplace_back(chosen[i], chosen[i + 1]);
        return out;
    }
    // Skips a matchup when the loaded catalogue is too short to hold either of its species, so the
    // section still runs on a smaller catalogue.
    for (const auto& [a, b] : kMatchups)
        if (static_cast<int>(a) < h.catalogue.Count() && static_cast<int>(b) < h.catalogue.Count())
            out.emplace_back(static_cast<int>(a), static_cast<int>(b));
    return out;
}

// Each matchup at equal weight on every map over the same seeds: the first species' share on
// each, and how far the maps spread it.
bool GroundSection(Harness& h, std::string& error) {
    // Varies the ground and holds the armies and seeds the same, so that a difference between two
    // columns comes from the map. The first species stays on the player's side throughout: the
    // shares are for comparing maps, not for ranking the two species. The 16 built-in matchups on
    // 40 seeds make 640 battles for each map.
    const std::vector<std::pair<int, int>> matchups = GroundMatchups(h);
    const int seeds = h.settings.terrainSeeds;
    std::vector<BattleOptions> battles;
    for (const auto& [a, b] : matchups)
        for (int m = 0; m < zarnoth::placerStateTypeCount; ++m)
            for (int seed = 1; seed <= seeds; ++seed)
                battles.push_back(
                    Battle(static_cast<zarnoth::PlacerStateType>(m),
                           h.catalogue.UnitsOfWeight(Animal(a, a), h.settings.speciesKg),
                           OneWave(h.catalogue.UnitsOfWeight(Animal(b, b), h.settings.speciesKg)),
                           static_cast<std::uint32_t>(seed)));
    std::vector<BattleResult> results;
    if (!h.Play("terrain", battles, results, error)) return false;
    // Marks the maps whose terrain list is empty. Their spread is kept apart as a yardstick for
    // how far shares move without any ground in the way.
    std::vector<bool> level(zarnoth::placerStateTypeCount);
    int levelMaps = 0;
    for (int m = 0; m < zarnoth::placerStateTypeCount; ++m) {
        level[static_cast<std::size_t>(m)] =
            zarnoth::BuiltInMap(static_cast<zarnoth::PlacerStateType>(m)).terrain.empty();
        levelMaps += level[static_cast<std::size_t>(m)] ? 1 : 0;
    }
    std::ostringstream& r = h.report;
    r << "## The ground of the maps\n\nEach matchup at " << h.settings.speciesKg
      << " kg a side, the first species on the player's side, on every map over the same " << seeds
      << " seeds: the first species' share (a timeout half a win). The " << levelMaps
      << " maps with a level, clear battle area differ only in what stands around it; the "
         "spread is the widest gap between two maps, and the last column the widest between "
         "two of those.\n\n"
      << "| matchup |";
    for (int m = 0; m < zarnoth::placerStateTypeCount; ++m)
        r << " " << MapName(static_cast<zarnoth::PlacerStateType>(m)) << " |";
    r << " spread | level maps' spread |\n|---|";
    // Writes one separator for each map and two more for the spread columns; the matchup column's
    // own is already in the line before.
    for (int m = 0; m <= zarnoth::placerStateTypeCount + 1; ++m) r << "---|";
    r << "\n";
    json rows = json::array();
    int wide = 0;
    std::string wideNames;
    // A running position in `results`, moved on once a battle by the innermost loop. It is right
    // only while the loops here go by matchup, map and seed, as the ones that built the list do.
    std::size_t i = 0;
    for (const auto& [a, b] : matchups) {
        const std::string name = SpeciesName(h, a) + " v " + SpeciesName(h, b);
        // Each pair of extremes starts reversed, so the first rate seen replaces both.
        double low = 1, high = 0, levelLow = 1, levelHigh = 0;
        json shares = json::object();
        r << "| " << name << " |";
        for (int m = 0; m < zarnoth::placerStateTypeCount; ++m) {
            Share share;
            for (int seed = 1; seed <= seeds; ++seed) share.Add(AllyResult(results[i++]));
            const double rate = share.rate();
            low = std::min(low, rate);
            high = std::max(high, rate);
            if (level[static_cast<std::size_t>(m)]) {
                levelLow = std::min(levelLow, rate);
                levelHigh = std::max(levelHigh, rate);
            }
            shares[MapName(static_cast<zarnoth::PlacerStateType>(m))] = rate;
            r << " " << Percent(rate) << " |";
        }
        // With no level map the extremes would still be at 1 and 0 and give a spread of −1, so 0
        // is used instead.
        const double spread = high - low, levelSpread = levelMaps > 0 ? levelHigh - levelLow : 0;
        // Bold marks exactly the matchups the count below takes in. Shares of 30 % on one map and
        // 70 % on another give 40 points, which is bold and counted.
        r << " " << (spread >= 0.35 ? "**" + Percent(spread) + "**" : Percent(spread)) << " | "
          << Percent(levelSpread) << " |\n";
        if (spread >= 0.35) {
            ++wide;
            wideNames += (wideNames.empty() ? "" : ", ") + name;
        }
        rows.push_back({{"matchup", name}, {"shares", shares}, {"spread", spread}});
    }
    r << "\nMatchups whose share differs by 35 points or more between two maps: " << wide << " of "
      << matchups.size() << (wideNames.empty() ? "" : " (" + wideNames + ")") << ".\n\n";
    h.numbers["terrain"] = rows;
    // Wants a large number where most limits want a small one: the ground is meant to matter. The
    // measure is a count of matchups, so it depends on how many were played; six species given by
    // --species make only three.
    h.targets.push_back({"matchups whose share two maps set 35 points apart",
                         std::to_string(wide) + " of " + std::to_string(matchups.size()), "≥ 8",
                         wide >= 8});
    return true;
}

// --- can it hurt ---------------------------------------------------------------------------------

bool HurtSection(Harness& h, std::string& error) {
    // Finds which species can damage which, whoever wins. Starting b at a plays each unordered
    // pair once, since a single battle shows both directions, and takes in a species against
    // itself. Ten species make 55 pairs and, with two spawns and two seeds, 220 battles.
    const std::vector<int>& species = h.settings.species;
    const std::size_t n = species.size();
    std::vector<BattleOptions> battles;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a; b < n; ++b)
            for (const zarnoth::InvertType spawn :
                 {zarnoth::InvertType::standard, zarnoth::InvertType::inverted}) {
                for (std::uint32_t seed = 1; seed <= 2; ++seed) {
                    battles.push_back(Battle(h.settings.map, {Animal(species[a], species[a])},
                                             OneWave({Animal(species[b], species[b])}), seed,
                                             spawn));
                    pairs.emplace_back(a, b);
                }
            }
    std::vector<BattleResult> results;
    if (!h.Play("one on one", battles, results, error)) return false;
    // hurts[a][b] turns true when a dealt damage to b in any of their battles, and nothing resets
    // it. One hit on one spawn is enough.
    std::vector<std::vector<bool>> hurts(n, std::vector<bool>(n, false));
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto [a, b] = pairs[i];
        // Life the enemy lost is the work of the ally species a, and the reverse. When a and b are
        // the same species, both lines set the same cell.
        if (results[i].enemyLifeLost > 0) hurts[a][b] = true;
        if (results[i].allyLifeLost > 0) hurts[b][a] = true;
    }
    std::ostringstream& r = h.report;
    r << "## Can it hurt\n\nEvery pair one on one, both spawns, two seeds: the pairs in which the "
         "first "
         "never dealt damage to the second.\n\n";
    // Lists ordered pairs, so two species that never touch each other appear twice, once each way.
    json never = json::array();
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            if (!hurts[a][b])
                never.push_back(SpeciesName(h, species[a]) + " v " + SpeciesName(h, species[b]));
    if (never.empty()) r << "None: every species hurts every other.\n\n";
    for (const auto& pair : never) r << "- " << pair.get<std::string>() << "\n";
    if (!never.empty()) r << "\n";
    h.numbers["neverHurts"] = never;
    h.targets.push_back(
        {"ordered pairs that never hurt", std::to_string(never.size()), "0", never.empty()});
    return true;
}

// --- fusions -------------------------------------------------------------------------------------

// `count` pairs of distinct species spread over the rarities and weights: every pair sorted
// by its rarity and weight, then taken at even steps.
std::vector<std::pair<int, int>> FusionPairs(const Harness& h, int count) {
    // Gives the fusion section an even, repeatable sample. Each unordered pair appears once, ten
    // species making 45; the section itself turns each pair into its two fusions.
    const std::vector<int>& species = h.settings.species;
    std::vector<std::pair<int, int>> all;
    for (std::size_t a = 0; a < species.size(); ++a)
        for (std::size_t b = a + 1; b < species.size(); ++b)
            all.emplace_back(species[a], species[b]);
    // The rarity is that of one way round, and the weight is the sum of both ways. The two species
    // numbers at the end settle ties, so no two pairs share a key and the sample is the same in
    // every run with the same content.
    const auto key = [&](const std::pair<int, int>& p) {
        const Animal one(p.first, p.second), other(p.second, p.first);
        return std::make_tuple(h.catalogue.Rarity(one),
                               h.catalogue.Weight(one) + h.catalogue.Weight(other), p.first,
                               p.second);
    };
    std::stable_sort(all.begin(), all.end(),
                     [&](const auto& x, const auto& y) { return key(x) < key(y); });
    if (static_cast<int>(all.size()) <= count) return all;
    std::vector<std::pair<int, int>> picked;
    // Spreads the picks over the sorted list: 10 from 45 pairs take positions 0, 4, 9, 13 and so
    // on up to 40. The list is longer than `count` here, so no position comes twice. The product
    // is formed in a wider type before the division, which keeps it from overflowing.
    for (int i = 0; i < count; ++i)
        picked.push_back(all[static_cast<std::size_t>(
            (static_cast<long long>(i) * static_cast<long long>(all.size())) / count)]);
    return picked;
}

// Plays two blocks in one list, the round robin and then each fusion against its parents, so that
// a single Play keeps the jobs busy across both. The results are split again at `parentsFrom`.
bool FusionSection(Harness& h, std::string& error) {
    const std::vector<std::pair<int, int>> pairs = FusionPairs(h, h.settings.fusionPairs);
    std::vector<Animal> fusions;
    // Puts the two ways of a pair at neighbouring positions, the first at an even one. The
    // comparison of the two ways below finds the partner by this layout.
    for (const auto& [a, b] : pairs) {
        fusions.emplace_back(a, b);
        fusions.emplace_back(b, a);
    }
    const int kg = h.settings.fusionKg;
    const std::size_t n = fusions.size();
    // The round robin: each fusion meets the next `rounds` of the sample in a circle (all of
    // them when the sample is small), so each meets twice as many, the sides taken in turn.
    std::vector<BattleOptions> battles;
    std::vector<std::pair<std::size_t, std::size_t>> sides;
    // Half the circle is the most that makes sense, as going further would meet the same fusions
    // again from the other side. A sample of 100 pairs has 200 fusions; with 20 rounds that is
    // 4000 battles, 40 for each fusion.
    const std::size_t rounds = std::min<std::size_t>(
        n / 2, static_cast<std::size_t>(std::max(1, h.settings.fusionRounds)));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t step = 1; step <= rounds; ++step) {
            const std::size_t j = (i + step) % n;
            // With an even sample the opposite of each fusion comes round from both sides.
            if (2 * step == n && j < i) continue;
            // The number of fusions is even, so the sum is odd just when the step is. Fusion 0
            // meets fusion 1 from the enemy's side and fusion 2 from the player's, and the sides
            // alternate from there.
            const bool swap = (i + j) % 2 == 1;
            const std::size_t ally = swap ? j : i, enemy = swap ? i : j;
            // The seed runs from 1 to 7 with the sum of the two positions: fusions 3 and 5 play on
            // seed 1 + 8 % 7 = 2. It depends only on the pair, so a repeated run plays the same
            // battles.
            battles.push_back(Battle(h.settings.map, h.catalogue.UnitsOfWeight(fusions[ally], kg),
                                     OneWave(h.catalogue.UnitsOfWeight(fusions[enemy], kg)),
                                     static_cast<std::uint32_t>(1 + (i + j) % 7)));
            sides.emplace_back(ally, enemy);
        }
    // Against each parent, on both spawns.
    const std::size_t parentsFrom = battles.size();
    // Four battles for each fusion, in a row: two parents, each on two spawns. The fusion is the
    // player's side in all of them, unlike in the round robin.
    for (std::size_t i = 0; i < n; ++i)
        for (const int parent : {fusions[i].bodyID, fusions[i].headID})
            for (const zarnoth::InvertType spawn :
                 {zarnoth::InvertType::standard, zarnoth::InvertType::inverted})
                battles.push_back(Battle(
                    h.settings.map, h.catalogue.UnitsOfWeight(fusions[i], kg),
                    OneWave(h.catalogue.UnitsOfWeight(Animal(parent, parent), kg)), 1, spawn));
    std::vector<BattleResult> results;
    if (!h.Play("fusions", battles, results, error)) return false;
    std::vector<Share> robin(n), parents(n);
    for (std::size_t k = 0; k < parentsFrom; ++k) {
        const double r = AllyResult(results[k]);
        robin[sides[k].first].Add(r);
        robin[sides[k].second].Add(1 - r);
    }
    // Four consecutive results belong to one fusion: the tenth of this block has offset 9, and 9 /
    // 4 gives fusion 2. The divisor must follow any change to the number of parents, spawns or
    // seeds in the loops that built the block.
    for (std::size_t k = parentsFrom; k < results.size(); ++k)
        parents[(k - parentsFrom) / 4].Add(AllyResult(results[k]));

    std::vector<double> weight, win;
    double best = 0;
    std::string bestName;
    int close = 0, beatBothAlways = 0;
    std::ostringstream& r = h.report;
    r << "## Fusions\n\n"
      << pairs.size()
      << " pairs of species spread over the rarities and weights, each fusion both ways: a "
         "round robin of the "
      << n << " fusions at " << kg << " kg a side (each fusion against the " << 2 * rounds
      << " next to it in the sample's circle, each pair once), and each fusion against " << kg
      << " kg of each parent on both spawns.\n\n"
      << "| fusion | rarity | unit kg | round robin | v parents | other way round | "
         "difference |\n|---|---|---|---|---|---|---|\n";
    json rows = json::array();
    for (std::size_t i = 0; i < n; ++i) {
        // Flips the lowest bit to reach the same pair's other way round: 6 gives 7 and 7 gives 6.
        const std::size_t other = i ^ 1;
        const double diff = std::fabs(robin[i].rate() - robin[other].rate());
        // Tested at even positions only, so each pair counts once although both of its fusions get
        // a row.
        if (i % 2 == 0 && diff <= 0.30) ++close;
        // Compares for equality, so a single timeout, worth half a win, is enough to keep a fusion
        // out.
        if (parents[i].wins == parents[i].battles) ++beatBothAlways;
        weight.push_back(h.catalogue.Weight(fusions[i]));
        win.push_back(robin[i].rate());
        // The first fusion wins a tie. If none scored anything in the round robin, the name stays
        // empty and the best stays 0.
        if (robin[i].rate() > best) {
            best = robin[i].rate();
            bestName = h.catalogue.Name(fusions[i]);
        }
        r << "| " << h.catalogue.Name(fusions[i]) << " | " << h.catalogue.Rarity(fusions[i])
          << " | " << h.catalogue.Weight(fusions[i]) << " | " << Percent(robin[i].rate()) << " | "
          << Percent(parents[i].rate()) << " | " << Percent(robin[other].rate()) << " | "
          << Percent(diff) << " |\n";
        rows.push_back({{"fusion", h.catalogue.Name(fusions[i])},
                        {"roundRobin", robin[i].rate()},
                        {"parents", parents[i].rate()}});
    }
    const double rho = balance::Spearman(weight, win);
    // Without any pairs the share is taken as 1 rather than dividing by zero.
    const double closeShare =
        pairs.empty() ? 1 : static_cast<double>(close) / static_cast<double>(pairs.size());
    r << "\nSpearman(unit weight, round robin win): " << Fixed(rho) << ". Best: " << bestName
      << " at " << Percent(best)
      << ". Fusions that beat both parents in every battle: " << beatBothAlways << " of " << n
      << ". Pairs whose two ways are within 30 points: " << close << " of " << pairs.size()
      << ".\n\n";
    h.numbers["fusions"] = rows;
    h.targets.push_back({"fusions: |Spearman(unit weight, win)|", Fixed(std::fabs(rho)), "≤ 0.30",
                         std::fabs(rho) <= 0.3});
    h.targets.push_back({"fusions: best round robin", Percent(best) + " (" + bestName + ")",
                         "≤ 85 %", best <= 0.85});
    h.targets.push_back(
        {"fusions: both ways within 30 points", Percent(closeShare), "≥ 90 %", closeShare >= 0.9});
    return true;
}

// --- mirror battles ------------------------------------------------------------------------------

bool MirrorSection(Harness& h, std::string& error) {
    // A fixed list, so --species has no effect on this section.
    static constexpr zarnoth::animalName kMirrored[] = {
        zarnoth::animalName::wolf,    zarnoth::animalName::fox,     zarnoth::animalName::goat,
        zarnoth::animalName::deer,    zarnoth::animalName::boar,    zarnoth::animalName::crab,
        zarnoth::animalName::panther, zarnoth::animalName::penguin, zarnoth::animalName::coyote,
        zarnoth::animalName::alpaca};
    // Ties the count to --seeds by whole-number division: 3 gives 10, 1 gives 3. At the default of
    // 3 the section plays 10 species × 2 sizes × 2 spawns × 10 seeds = 400 battles, just the
    // number its target asks for.
    const int seeds = std::max(1, h.settings.seeds * 10 / 3);
    std::vector<BattleOptions> battles;
    std::vector<zarnoth::InvertType> spawns;
    for (const zarnoth::animalName species : kMirrored)
        for (const int size : {3, 11})
            for (const zarnoth::InvertType spawn :
                 {zarnoth::InvertType::standard, zarnoth::InvertType::inverted})
                for (int seed = 1; seed <= seeds; ++seed) {
                    // The same army is given to both sides, so a share away from one half comes
                    // from the side or the spawn and not from the animals.
                    const auto army = BalanceCatalogue::Units(
                        Animal(static_cast<int>(species), static_cast<int>(species)), size);
                    battles.push_back(Battle(h.settings.map, army, OneWave(army),
                                             static_cast<std::uint32_t>(seed), spawn));
                    // Both sides in the same formation, placed the same way.
                    battles.back().allyFormation = zarnoth::ArmyPlaceType::standard;
                    // Runs parallel to `battles` and lets the results be divided by spawn
                    // afterwards.
                    spawns.push_back(spawn);
                }
    std::vector<BattleResult> results;
    if (!h.Play("mirror", battles, results, error)) return false;
    Share all, standard, inverted;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const double r = AllyResult(results[i]);
        all.Add(r);
        (spawns[i] == zarnoth::InvertType::standard ? standard : inverted).Add(r);
    }
    h.report << "## Mirror battles\n\nTen species, 3 and 11 units a side, both spawns, " << seeds
             << " seeds: the player's side wins " << Percent(all.rate()) << " ± "
             << Percent(all.standardError()) << " of " << all.battles << " (standard spawn "
             << Percent(standard.rate()) << ", inverted " << Percent(inverted.rate()) << ").\n\n";
    h.numbers["mirror"] = {{"ally", all.rate()}, {"battles", all.battles}};
    // Needs both a share from 46 % to 54 % and at least 400 battles. With --seeds 2 there are 6
    // seeds and 240 battles, so the target is not held however even the share.
    h.targets.push_back({"mirror battles: the player's side",
                         Percent(all.rate()) + " of " + std::to_string(all.battles), "50 ± 4 %",
                         std::fabs(all.rate() - 0.5) <= 0.04 && all.battles >= 400});
    return true;
}

// --- the campaign --------------------------------------------------------------------------------

// The four first armies, in the order of the tables.
constexpr zarnoth::MaterialType kFirstArmies[] = {
    zarnoth::MaterialType::fire, zarnoth::MaterialType::water, zarnoth::MaterialType::air,
    zarnoth::MaterialType::rock};

// The share of its life at the start the player's side still has at the end.
double LifeLeft(const BattleResult& r) {
    // An army that began with 200 life and lost 50 keeps 0.75. The cast makes the division
    // fractional, and an army with no life at the start counts as having none left.
    return r.allyLifeAtStart > 0 ? 1 - static_cast<double>(r.allyLifeLost) / r.allyLifeAtStart : 0;
}

// The names serve both as column heads and as keys in the JSON, so renaming one changes the data
// as well as the table.
const char* ElementName(zarnoth::MaterialType m) {
    switch (m) {
        case zarnoth::MaterialType::fire:
            return "fire";
        case zarnoth::MaterialType::water:
            return "water";
        case zarnoth::MaterialType::air:
            return "air";
        case zarnoth::MaterialType::rock:
            return "rock";
        default:
            return "none";
    }
}

// Sums the life over all the day's waves, though they need not stand on the field together.
int EnemyLife(const BalanceCatalogue& catalogue, const zarnoth::CampaignDay& day) {
    int life = 0;
    for (const zarnoth::Ondata& wave : day.waves) life += catalogue.Life(wave.enemyAnimals);
    return life;
}

// Measures the campaign in two passes. The first plays the reference players on the days and a
// quick search over swarms; the second plays the swarms that did best in the search on the full
// number of seeds, and so can only be built once the first has been read.
bool CampaignSection(Harness& h, const zarnoth::CampaignContent& campaign, std::string& error) {
    const int seeds = h.settings.campaignSeeds;
    // Pointers into `campaign`, with the days that have no enemies left out. A position in this
    // list can therefore differ from levelIndex - 1, and the code below uses the position for its
    // tallies and levelIndex for the armies.
    std::vector<const zarnoth::CampaignDay*> days;
    for (const zarnoth::CampaignDay& day : campaign.days)
        if (!day.waves.empty()) days.push_back(&day);
    const auto dayBattle = [&](const zarnoth::CampaignDay& day, std::vector<Animal> army,
                               int seed) {
        return Battle(day.map, std::move(army), day.waves, static_cast<std::uint32_t>(seed),
                      day.playerSpawnPos);
    };

    // The reference players (with purchases) on every day, and the first armies alone on
    // the first five.
    struct Run {
        // What has to be remembered of a battle to file its result: `player` is a position in
        // kFirstArmies and `day` a position in `days`, not the day's number.
        std::size_t player;
        bool shopping;
        std::size_t day;
        int armyLife;
    };
    std::vector<BattleOptions> battles;
    std::vector<Run> runs;
    for (std::size_t p = 0; p < std::size(kFirstArmies); ++p)
        for (const bool shopping : {true, false})
            for (int seed = 1; seed <= seeds; ++seed) {
                // One call yields the player's armies for the whole campaign, which are then
                // looked up by day. Calling it once a seed, outside the loop over the days, keeps
                // a player's purchases one continuous history.
                const auto armies =
                    balance::ReferenceArmies(h.catalogue, campaign, kFirstArmies[p],
                                             static_cast<std::uint32_t>(seed), shopping);
                for (std::size_t d = 0; d < days.size(); ++d) {
                    // A first army alone is judged on the opening days only, so the later ones are
                    // not played for it.
                    if (!shopping && days[d]->levelIndex > 5) continue;
                    const auto& army = armies[static_cast<std::size_t>(days[d]->levelIndex - 1)];
                    battles.push_back(dayBattle(*days[d], army, seed));
                    runs.push_back({p, shopping, d, h.catalogue.Life(army)});
                }
            }

    // The exploiters: a swarm of each animal made of commons against the last day, the best
    // three then played on every seed.
    const zarnoth::CampaignDay& last = *days.back();
    const std::vector<Animal> commons = balance::CommonAnimals(h.catalogue);
    // Whole-number division keeps the swarm within the budget: a 60 kg animal on a budget of 500
    // gives 8 units. A weight below 1 is taken as 1 so that the division is defined.
    const auto swarm = [&](const Animal& a) {
        return BalanceCatalogue::Units(a,
                                       balance::kArmyBudget / std::max(1, h.catalogue.Weight(a)));
    };
    // Where the search's battles begin; those before it match `runs` one for one. Each animal has
    // three in a row after this point, and the scoring below steps by the same three.
    const std::size_t searchFrom = battles.size();
    for (const Animal& a : commons)
        for (int seed = 1; seed <= 3; ++seed) battles.push_back(dayBattle(last, swarm(a), seed));

    std::vector<BattleResult> results;
    if (!h.Play("campaign", battles, results, error)) return false;

    // Each player's wins on each day, with purchases and without.
    std::map<std::tuple<std::size_t, bool, std::size_t>, Share> rows;
    // Sums and counts for the mean army life of each day. Only the runs with purchases go in,
    // since the strength figure compares the enemy with those players.
    std::vector<double> armyLife(days.size(), 0);
    std::vector<int> armyLifeCount(days.size(), 0);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        // A timeout counts as not won here, unlike in the matrix sections where it is half a win.
        rows[{run.player, run.shopping, run.day}].Add(results[i].winner == "ally" ? 1 : 0);
        if (run.shopping) {
            armyLife[run.day] += run.armyLife;
            ++armyLifeCount[run.day];
        }
    }

    // The search's scores: wins first, then the life kept.
    std::vector<std::pair<double, std::size_t>> scores;
    for (std::size_t c = 0; c < commons.size(); ++c) {
        double score = 0;
        for (int s = 0; s < 3; ++s) {
            const BattleResult& res = results[searchFrom + c * 3 + static_cast<std::size_t>(s)];
            // A win adds 1 and the life left at most 0.5, so one battle gives up to 1.5 and a
            // swarm's three up to 4.5. The life part separates swarms that win equally often.
            score += (res.winner == "ally" ? 1 : 0) + 0.5 * LifeLeft(res);
        }
        scores.emplace_back(score, c);
    }
    // Equal scores keep the order of `commons`, so the three chosen do not depend on how the sort
    // treats ties.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<BattleOptions> exploitBattles;
    // Takes all of them when there are fewer than three.
    const std::size_t tried = std::min<std::size_t>(3, scores.size());
    for (std::size_t k = 0; k < tried; ++k)
        for (int seed = 1; seed <= seeds; ++seed)
            exploitBattles.push_back(dayBattle(last, swarm(commons[scores[k].second]), seed));
    std::vector<BattleResult> exploitResults;
    if (!h.Play("exploits", exploitBattles, exploitResults, error)) return false;

    std::ostringstream& r = h.report;
    r << "## The campaign\n\nFour reference players, one for each first army, " << seeds
      << " seeds a day. With purchases, a player wins each day once and spends its prize at "
         "once as the shop draws: random animals of "
      << balance::kAnimalPrice
      << " SP (each species weighs 6 − its rarity) while the money "
         "lasts, then fusions of its two lightest pure animals ("
      << balance::kFusionPrice
      << " SP) while it owns more than the 500 kg it can field; it fields the animals with the "
         "most life first. Without purchases, the first army alone. \"strength\" is the day's "
         "enemy life over the mean life of the reference armies.\n\n"
      << "| day | map | enemy life | strength |";
    for (const auto m : kFirstArmies) r << " " << ElementName(m) << " |";
    for (const auto m : kFirstArmies) r << " " << ElementName(m) << " alone |";
    r << "\n|---|---|---|---|";
    for (std::size_t i = 0; i < 2 * std::size(kFirstArmies); ++i) r << "---|";
    r << "\n";
    // Each stays true until a day breaks it, so a condition that no day was tested on also reads
    // as holding.
    bool firstDaysHold = true, laterDaysHold = true, noStep = true;
    // The −1 means there is no earlier day yet; real strengths are not negative, so the first day
    // is not compared with anything.
    double biggestStep = 0, previousStrength = -1;
    double lowestLate = 1, highestLate = 0, widestEarly = 0;
    json dayRows = json::array();
    for (std::size_t d = 0; d < days.size(); ++d) {
        const zarnoth::CampaignDay& day = *days[d];
        // Enemy life of 1200 against reference armies averaging 1500 gives a strength of 0.80. A
        // day without any recorded army gets 0.
        const double strength =
            armyLifeCount[d] ? EnemyLife(h.catalogue, day) / (armyLife[d] / armyLifeCount[d]) : 0;
        if (previousStrength >= 0) {
            // Only rises matter: a day easier than the one before gives a negative step, which
            // passes the limit and leaves the largest rise alone. From 0.80 to 0.92 is a step of
            // 0.12, within the 0.15.
            biggestStep = std::max(biggestStep, strength - previousStrength);
            noStep = noStep && strength - previousStrength <= 0.15;
        }
        previousStrength = strength;
        r << "| " << day.levelIndex << " | " << MapName(day.map) << " | "
          << EnemyLife(h.catalogue, day) << " | " << Fixed(strength) << " |";
        json dayJson = {{"day", day.levelIndex},
                        {"strength", strength},
                        {"enemyLife", EnemyLife(h.catalogue, day)},
                        {"armyLife", armyLifeCount[d] ? armyLife[d] / armyLifeCount[d] : 0}};
        for (std::size_t p = 0; p < std::size(kFirstArmies); ++p) {
            const double won = rows[{p, true, d}].rate();
            r << " " << Percent(won) << " |";
            dayJson[ElementName(kFirstArmies[p])] = won;
            // The range for practised players is judged from day 10; earlier days are shown in the
            // table but do not affect this target.
            if (day.levelIndex >= 10) {
                lowestLate = std::min(lowestLate, won);
                highestLate = std::max(highestLate, won);
                laterDaysHold = laterDaysHold && won >= 0.5 && won <= 0.95;
            }
        }
        double low = 1, high = 0;
        for (std::size_t p = 0; p < std::size(kFirstArmies); ++p) {
            // Looks the entry up without creating it. Later days have no battles for a first army
            // alone, and they get an empty cell rather than a share of no battles.
            const auto it = rows.find({p, false, d});
            if (it == rows.end()) {
                r << " |";
                continue;
            }
            const double won = it->second.rate();
            r << " " << Percent(won) << " |";
            dayJson[std::string(ElementName(kFirstArmies[p])) + "Alone"] = won;
            low = std::min(low, won);
            high = std::max(high, won);
            // Every first army has to reach the limit by itself, 90 % on days 1 to 3 and 50 %
            // after that, so one weak army fails the target for all.
            firstDaysHold = firstDaysHold && won >= (day.levelIndex <= 3 ? 0.9 : 0.5);
        }
        // The gap between the best and the worst first army on one day. Limiting it to the early
        // days keeps out those where no such battle was played and the extremes still have their
        // starting values.
        if (day.levelIndex <= 5) widestEarly = std::max(widestEarly, high - low);
        r << "\n";
        dayRows.push_back(dayJson);
    }
    r << "\n";
    h.numbers["campaign"] = dayRows;
    h.targets.push_back({"first armies alone: days 1–3 ≥ 90 %, days 4–5 ≥ 50 %",
                         firstDaysHold ? "holds" : "misses", "every first army", firstDaysHold});
    h.targets.push_back({"first armies alone: spread on days 1–5", Percent(widestEarly),
                         "≤ 25 points", widestEarly <= 0.25});
    h.targets.push_back({"reference players from day 10",
                         Percent(lowestLate) + " to " + Percent(highestLate), "50 % to 95 %",
                         laterDaysHold});
    h.targets.push_back(
        {"strength: largest rise between two days", Fixed(biggestStep), "≤ 0.15", noStep});

    r << "### Exploits\n\nA swarm of every animal made of commons alone (" << commons.size()
      << " of them, as many units as fit 500 kg) against day " << last.levelIndex
      << " on 3 seeds; the best three on " << seeds << " seeds:\n\n"
      << "| swarm | units | won | median life left |\n|---|---|---|---|\n";
    // The highest figures over the tried swarms, worst from the point of view of balance. The two
    // are tracked apart, so they can come from different swarms.
    double worstWin = 0, worstLife = 0;
    json exploits = json::array();
    for (std::size_t k = 0; k < tried; ++k) {
        Share won;
        std::vector<double> left;
        for (int s = 0; s < seeds; ++s) {
            // The second pass is laid out swarm by swarm with all the seeds of each together,
            // hence the swarm's position times the number of seeds.
            const BattleResult& res =
                exploitResults[k * static_cast<std::size_t>(seeds) + static_cast<std::size_t>(s)];
            won.Add(res.winner == "ally" ? 1 : 0);
            left.push_back(LifeLeft(res));
        }
        const Animal& a = commons[scores[k].second];
        // Taken over all the seeds, lost battles included, so a swarm that usually loses shows
        // little life left even if its wins are easy.
        const double medianLeft = balance::Median(left);
        worstWin = std::max(worstWin, won.rate());
        worstLife = std::max(worstLife, medianLeft);
        r << "| " << h.catalogue.Name(a) << " | " << swarm(a).size() << " | " << Percent(won.rate())
          << " | " << Percent(medianLeft) << " |\n";
        exploits.push_back(
            {{"swarm", h.catalogue.Name(a)}, {"won", won.rate()}, {"lifeLeft", medianLeft}});
    }
    r << "\n";
    h.numbers["exploits"] = exploits;
    h.targets.push_back(
        {"best exploit on the last day: won", Percent(worstWin), "≤ 80 %", worstWin <= 0.8});
    h.targets.push_back({"best exploit on the last day: life left", Percent(worstLife), "≤ 50 %",
                         worstLife <= 0.5});
    return true;
}

// --- random missions ----------------------------------------------------------------------------

// The random missions of the campaign file, drawn as the panel draws them, at several values of
// the player's progress, against the reference players' armies of that progress.
bool MissionSection(Harness& h, const zarnoth::CampaignContent& campaign, std::string& error) {
    // The values of progress to sample. Each mission skips those below its own levelIndex and
    // those beyond the number of days in the campaign.
    constexpr int kProgress[] = {1, 5, 10, 15, 20, 30};
    // The whole catalogue in the form the draw takes, whatever --species says.
    std::vector<zarnoth::SpeciesEntry> entries;
    for (int s = 0; s < h.catalogue.Count(); ++s)
        entries.push_back(zarnoth::SpeciesEntry::Of(h.catalogue.Row(s)));
    const int seeds = h.settings.campaignSeeds;
    const int days = static_cast<int>(campaign.days.size());
    // The facts of a drawn mission needed for the table. `mission` is a position in
    // campaign.randomMissions, and the entries match `battles` one for one.
    struct Run {
        std::size_t mission;
        int progress;
        int units;
        int life;
        int prize;
    };
    std::vector<BattleOptions> battles;
    std::vector<Run> runs;
    // The draws read the session's random picks (a map, a formation, a side) beside the thread's
    // stream, as in the game: a session of their own, seeded for each.
    zarnoth::GameSession session;
    engine::Engine engine;
    session.Bind(engine);
    for (std::size_t m = 0; m < campaign.randomMissions.size(); ++m) {
        const zarnoth::RandomMissionDef& def = campaign.randomMissions[m];
        zarnoth::RandomMissionRules rules;
        rules.validAnimals = def.validAnimals;
        rules.randomMap = def.randomMap;
        rules.randomMusic = def.randomMusic;
        rules.map = def.map;
        rules.musicIndex = def.musicIndex;
        rules.life = def.life;
        for (const int progress : kProgress) {
            // The second test keeps progress - 1, used below to pick the army, within the
            // campaign's days. A campaign of 12 days is sampled at 1, 5 and 10 only.
            if (progress < def.levelIndex || progress > days) continue;
            for (int seed = 1; seed <= seeds; ++seed) {
                // Each mission from a stream of its own, the same whatever else is played.
                session.Seed(static_cast<std::uint32_t>(seed * 7919 + progress * 104729 +
                                                        static_cast<int>(m) * 1299709));
                const zarnoth::RandomMissionDraw draw =
                    zarnoth::DrawRandomMission(progress, rules, entries);
                // The remainder picks the first army: seeds 1, 2, 3 and 4 give water, air, rock
                // and fire. The default of 20 seeds gives each army five draws at every progress.
                const auto first = kFirstArmies[static_cast<std::size_t>(seed) % 4];
                const auto armies = balance::ReferenceArmies(
                    h.catalogue, campaign, first, static_cast<std::uint32_t>(seed), true);
                battles.push_back(Battle(draw.map, armies[static_cast<std::size_t>(progress - 1)],
                                         draw.waves, static_cast<std::uint32_t>(seed),
                                         draw.playerSpawnPos));
                // Totals over all the mission's waves, as they are what the player faces
                // altogether; the table shows their medians over the draws.
                int units = 0, life = 0;
                for (const zarnoth::Ondata& wave : draw.waves) {
                    units += static_cast<int>(wave.enemyAnimals.size());
                    life += h.catalogue.Life(wave.enemyAnimals);
                }
                runs.push_back({m, progress, units, life, draw.prize});
            }
        }
    }
    std::vector<BattleResult> results;
    if (!h.Play("random missions", battles, results, error)) return false;

    h.report
        << "## Random missions\n\nEach random mission of the campaign as the panel draws it, "
        << seeds
        << " draws at each progress, against a reference player of that progress (the four "
           "first armies in turn, with purchases).\n\n"
        << "| mission | progress | enemy units (median) | enemy life (median) | prize SP | won "
           "|\n|---|---|---|---|---|---|\n";
    double lowest = 1, highest = 0;
    json rows = json::array();
    // Groups the runs by scanning the full list for each mission and progress, so this part does
    // not depend on the order in which they were added.
    for (std::size_t m = 0; m < campaign.randomMissions.size(); ++m)
        for (const int progress : kProgress) {
            Share won;
            std::vector<double> units, life;
            int prize = 0;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                if (runs[i].mission != m || runs[i].progress != progress) continue;
                won.Add(results[i].winner == "ally" ? 1 : 0);
                units.push_back(runs[i].units);
                life.push_back(runs[i].life);
                // The row shows the prize of its last draw. The table prints ten times this value
                // in the SP column.
                prize = runs[i].prize;
            }
            // Combinations that were skipped when the battles were built end here, so they neither
            // get a row nor pull the lowest share down.
            if (won.battles == 0) continue;
            const std::string& name = campaign.randomMissions[m].nameID;
            lowest = std::min(lowest, won.rate());
            highest = std::max(highest, won.rate());
            h.report << "| " << (name.empty() ? "every species" : name) << " | " << progress
                     << " | " << Fixed(balance::Median(units), 0) << " | "
                     << Fixed(balance::Median(life), 0) << " | " << 10 * prize << " | "
                     << Percent(won.rate()) << " |\n";
            rows.push_back(
                {{"mission", name},
                 {"progress", progress},
                 {"budget", zarnoth::MissionLife(campaign.randomMissions[m].life, progress)},
                 {"life", balance::Median(life)},
                 {"won", won.rate()}});
        }
    h.report << "\n";
    h.numbers["missions"] = rows;
    h.targets.push_back({"random missions won, at every progress",
                         Percent(lowest) + " to " + Percent(highest), "50 % to 90 %",
                         lowest >= 0.5 && highest <= 0.9});
    return true;
}

// Appends to `out` the species numbers in the order typed, dropping repeats: "wolf,fox,wolf" gives
// two entries. Returns false with `error` set at the first name it cannot place, or when fewer
// than two different species remain.
bool ParseSpeciesList(const std::string& text, const BalanceCatalogue& catalogue,
                      std::vector<int>& out, std::string& error) {
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        zarnoth::animalName species{};
        // A name can be known to the program and still lie beyond the loaded catalogue; both cases
        // are refused, so later lookups by this number stay in range.
        if (!ParseSpecies(item, species) || static_cast<int>(species) >= catalogue.Count()) {
            error = "unknown species '" + item + "'";
            return false;
        }
        if (std::find(out.begin(), out.end(), static_cast<int>(species)) == out.end())
            out.push_back(static_cast<int>(species));
    }
    // Counts after the repeats are dropped, so "wolf,wolf" is refused. The sections compare
    // species with one another and need at least two.
    if (out.size() < 2) error = "--species needs at least two species";
    return out.size() >= 2;
}

}  // namespace

// Returns 0 when the report was written, whether or not its targets hold; 2 for a value it cannot
// use in the sections, species or map; and 1 when content, the folder, a battle or the report
// fails. A status from the argument parser is passed on as it is.
int RunBalanceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Plays the balance report's battles headless on every core and writes the "
        "report, its numbers and the species matrix.",
        "zarnoth balance"};
    Settings settings;
    // Set before the parsing, so that --jobs replaces it when given.
    settings.jobs = DefaultJobs();
    std::string outDir = (zarnoth::ContentDir().parent_path() / "docs" / "balance").string();
    // Terrain is left out of the default and has to be asked for by name.
    std::string sections = "species,hurt,fusions,mirror,campaign,missions";
    std::string species, map = "planetCramo";
    app.add_option("--jobs", settings.jobs,
                   "Battles played at once, each on a thread of its own (default: one per core)")
        ->check(CLI::Range(1, 256));
    app.add_option("--out", outDir, "Folder of the report (default: docs/balance)");
    app.add_option("--seeds", settings.seeds, "Seeds of each species pairing")
        ->check(CLI::Range(1, 50));
    app.add_option("--campaign-seeds", settings.campaignSeeds, "Seeds of each campaign day")
        ->check(CLI::Range(1, 200));
    app.add_option("--terrain-seeds", settings.terrainSeeds,
                   "Seeds of each matchup on each map in the terrain section")
        ->check(CLI::Range(1, 200));
    app.add_option("--fusion-pairs", settings.fusionPairs, "Pairs of species in the fusion sample")
        ->check(CLI::Range(1, 595));
    app.add_option("--fusion-rounds", settings.fusionRounds,
                   "Fusions of the sample each fusion meets on either side (a full round robin "
                   "when the sample is small)")
        ->check(CLI::Range(1, 300));
    app.add_option("--sections", sections,
                   "Sections to play, comma-separated: species, hurt, fusions, mirror, campaign, "
                   "missions, terrain (default: all but terrain)");
    app.add_option(
        "--species", species,
        "Species of the species, hurt and fusion sections, comma-separated (default: all); "
        "the terrain section plays them in pairs");
    app.add_option("--map", map, "Map of the species, fusion and mirror battles");
    // A negative status means the arguments were taken and the run goes on; anything else ends the
    // command here.
    if (const int status = ParseToolArguments(app, args, out, err); status >= 0) return status;
    std::istringstream sectionItems(sections);
    for (std::string item; std::getline(sectionItems, item, ',');) {
        // An empty item, as in "species,,hurt", matches no name and is refused like any other
        // unknown section.
        if (std::find(std::begin(kSections), std::end(kSections), item) == std::end(kSections)) {
            err << "zarnoth balance: unknown section '" << item << "'\n";
            return 2;
        }
        settings.sections.insert(item);
    }
    // Reached when --sections is an empty text, which splits into no items at all.
    if (settings.sections.empty()) {
        err << "zarnoth balance: no section to play\n";
        return 2;
    }
    if (!ParseMap(map, settings.map)) {
        err << "zarnoth balance: unknown map '" << map << "'\n";
        return 2;
    }

    std::vector<zarnoth::SpeciesRow> rows;
    zarnoth::CampaignContent campaign;
    // Both loaders report bad or absent content by throwing; it is turned into a message and a
    // status here, before any battle is played.
    try {
        rows = zarnoth::LoadSpeciesCatalogue(zarnoth::ContentDir() / "species.json");
        campaign = zarnoth::LoadCampaign(zarnoth::CampaignFile());
    } catch (const std::exception& e) {
        err << "zarnoth balance: " << e.what() << "\n";
        return 1;
    }
    // Has to exist before the species list is read, because the names are checked against its
    // count.
    const BalanceCatalogue catalogue(std::move(rows));
    std::string error;
    // No list means every species, by catalogue number in rising order.
    if (species.empty())
        for (int s = 0; s < catalogue.Count(); ++s) settings.species.push_back(s);
    else if (!ParseSpeciesList(species, catalogue, settings.species, error)) {
        err << "zarnoth balance: " << error << "\n";
        return 2;
    }
    std::error_code ec;
    // Done ahead of the battles, so a folder that cannot be made is found at once and not after a
    // long run. This overload reports through `ec` instead of throwing, and a folder that is
    // already there is no error; the test after it also catches a path that names something else.
    std::filesystem::create_directories(outDir, ec);
    if (ec || !std::filesystem::is_directory(outDir)) {
        err << "zarnoth balance: cannot make the folder '" << outDir << "'\n";
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    Harness h(catalogue, settings, err);
    // A section that was not asked for counts as passed, and the first failure skips the rest, so
    // `error` keeps that section's text. The order is the one written here, whatever order
    // --sections used.
    const bool ok = (!settings.sections.count("species") || SpeciesSection(h, outDir, error)) &&
                    (!settings.sections.count("hurt") || HurtSection(h, error)) &&
                    (!settings.sections.count("fusions") || FusionSection(h, error)) &&
                    (!settings.sections.count("mirror") || MirrorSection(h, error)) &&
                    (!settings.sections.count("campaign") || CampaignSection(h, campaign, error)) &&
                    (!settings.sections.count("missions") || MissionSection(h, campaign, error)) &&
                    (!settings.sections.count("terrain") || GroundSection(h, error));
    if (!ok) {
        err << "zarnoth balance: " << error << "\n";
        return 1;
    }
    // Spans all the sections, with their report building and the picture as well as the battles.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Covers the battles of every section played, so it can only be added after the last one.
    h.targets.push_back({"battles that reached the cap with both sides unhurt",
                         std::to_string(h.stalemates), "0", h.stalemates == 0});
    h.numbers["stalemates"] = h.stalemates;
    h.numbers["targets"] = json::array();
    for (const Target& t : h.targets)
        h.numbers["targets"].push_back(
            {{"what", t.what}, {"measured", t.measured}, {"holds", t.holds}});

    std::ofstream md(std::filesystem::path(outDir) / "balance.md");
    md << "# Balance report\n\nMade by `zarnoth balance";
    // Repeats the arguments as given, so the reader can see which options the figures came from;
    // defaults that were left alone do not appear.
    for (const std::string& a : args) md << " " << a;
    // The ratio shows how well the jobs were used: 800 s of battles in 100 s on the clock give
    // 8.0. It is 0 if no wall time was measured.
    md << "`: " << h.played << " battles headless on " << settings.jobs << " jobs in "
       << Fixed(wall, 0) << " s of wall time; the battles' own times add up to "
       << Fixed(h.battleSeconds, 0) << " s, " << Fixed(wall > 0 ? h.battleSeconds / wall : 0, 1)
       << " × the wall time. The numbers are in [balance.json](balance.json).\n\n"
       << "## Targets\n\n| figure | measured | wanted | holds |\n|---|---|---|---|\n";
    int holding = 0;
    for (const Target& t : h.targets) {
        md << "| " << t.what << " | " << t.measured << " | " << t.wanted << " | "
           << (t.holds ? "yes" : "**no**") << " |\n";
        holding += t.holds ? 1 : 0;
    }
    md << "\n" << h.report.str();
    // The stream is a temporary, so the file is written and closed within this statement. The
    // argument of dump indents the JSON by one space a level.
    std::ofstream(std::filesystem::path(outDir) / "balance.json") << h.numbers.dump(1) << "\n";
    if (!md) {
        err << "zarnoth balance: cannot write the report into '" << outDir << "'\n";
        return 1;
    }
    // The one line of results on `out`; the progress and the errors go to `err`, so the two can be
    // redirected apart.
    out << "zarnoth balance: " << h.played << " battles in " << Fixed(wall, 0) << " s on "
        << settings.jobs << " jobs; " << holding << " of " << h.targets.size()
        << " targets hold; report in " << (std::filesystem::path(outDir) / "balance.md").string()
        << "\n";
    return 0;
}

}  // namespace zarnoth_commands
