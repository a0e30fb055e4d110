#include "LevelsCommand.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>
#include <vector>

#include "BattleOptions.h"
#include "ToolArguments.h"
#include "catalogue/FusionRules.h"
#include "catalogue/SpeciesCatalogue.h"
#include "core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "persistence/PersistenData.h"
#include "persistence/PersistenceSeams.h"
#include "session/GameSession.h"

namespace zarnoth_commands {

namespace {

// The data folder and log level of one command, put back afterwards, and the command's own
// session (its persistence host) on an engine that runs no frame.
class CommandScope {
  public:
    CommandScope(const std::string& dataDir, engine::LogLevel level)
        : overridden_(!dataDir.empty()) {
        session_.Bind(engine_);
        if (overridden_) engine::DataFolder::Override(dataDir);
        engine::Log::SetLevel(level);
    }
    ~CommandScope() {
        if (overridden_) engine::DataFolder::ClearOverride();
        engine::Log::SetLevel(levelBefore_);
    }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

  private:
    bool overridden_;
    engine::LogLevel levelBefore_ = engine::Log::level();
    // The session outlives the engine.
    zarnoth::GameSession session_;
    engine::Engine engine_;
};

// The rewards of the list come from the species' lives, as in the game.
class CatalogueLives : public zarnoth::StandalonePersistence {
  public:
    explicit CatalogueLives(std::vector<zarnoth::SpeciesRow> rows) : rows_(std::move(rows)) {}
    int PartLife(int body, int head) const override {
        const auto& b = rows_[static_cast<std::size_t>(body)];
        const auto& h = rows_[static_cast<std::size_t>(head)];
        return zarnoth::GetPartLife(b.body.partlife, h.head.partlife, body == head);
    }

  private:
    std::vector<zarnoth::SpeciesRow> rows_;
};

nlohmann::ordered_json LevelJson(const zarnoth::LevelRead& read) {
    const zarnoth::SandboxLevelData& level = *read.level;
    std::size_t units = 0;
    for (const zarnoth::Ondata& wave : level.ondate) units += wave.enemyAnimals.size();
    return {{"name", level.levelName},
            {"author", level.author},
            {"date", level.date},
            {"map", MapName(level.map)},
            {"waves", level.ondate.size()},
            {"units", units},
            {"reward", level.GetWinPrize()},
            {"uploaded", level.uploaded},
            {"file", read.file.string()}};
}

int List(std::ostream& out, std::ostream& err) {
    std::vector<zarnoth::SpeciesRow> rows;
    try {
        rows = zarnoth::LoadSpeciesCatalogue(zarnoth::ContentDir() / "species.json");
    } catch (const std::exception& e) {
        err << "zarnoth levels list: " << e.what() << "\n";
        return 1;
    }
    CatalogueLives lives(std::move(rows));
    zarnoth::PersistenceHost::Provide(lives);
    const zarnoth::LevelList list = zarnoth::PersistenData::ListSandboxLevels();
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const zarnoth::LevelRead& read : list.levels) levels.push_back(LevelJson(read));
    // Texts in a level file are not checked to be UTF-8: broken bytes show as U+FFFD.
    out << levels.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    for (const zarnoth::LevelRead& read : list.refused)
        err << "zarnoth levels list: refused " << read.error << "\n";
    return 0;
}

int Import(const std::string& file, std::ostream& out, std::ostream& err) {
    const zarnoth::LevelRead read = zarnoth::PersistenData::ImportSandboxLevel(file);
    if (!read.ok()) {
        err << "zarnoth levels import: " << read.error << "\n";
        return 1;
    }
    out << "imported \"" << read.level->levelName << "\" as " << read.file.string() << "\n";
    return 0;
}

}  // namespace

int RunLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"The custom levels of the data folder.", "zarnoth levels"};
    app.require_subcommand(1);
    std::string dataDir, logLevel = "error", file;
    app.add_option("--data-dir", dataDir,
                   "Folder of the custom levels (custom_levels/ in it; default: the game's "
                   "data folder)")
        ->check(NamedFolder)
        ->type_name("DIR");
    app.add_option("--log-level", logLevel, "Log level (on stderr)")
        ->check(CLI::IsMember({"trace", "debug", "info", "warning", "error", "off"}));
    CLI::App* list = app.add_subcommand(
        "list",
        "Print the levels as JSON (name, author, date, map, waves, units, reward, uploaded, "
        "file); files that are refused are told on stderr");
    CLI::App* import = app.add_subcommand(
        "import",
        "Check a level file someone shared and add it to the custom levels under its own name; "
        "a level of that name already there is never replaced (exit 1)");
    import->add_option("FILE", file, "The level file (.zrn)")->required();
    for (CLI::App* sub : {list, import}) {
        sub->fallthrough();
        sub->footer("Options of zarnoth levels (--data-dir, --log-level) may follow.");
    }
    if (const int status = ParseToolArguments(app, args, out, err); status >= 0) return status;
    engine::LogLevel level = engine::LogLevel::Error;
    engine::Log::ParseLevel(logLevel, level);
    const CommandScope scope(dataDir, level);
    // The list reads a folder that can be used, or says which cannot.
    if (list->parsed()) {
        try {
            engine::DataFolder::Path();
        } catch (const std::exception& e) {
            err << "zarnoth levels list: " << e.what() << "\n";
            return dataDir.empty() ? 1 : 2;
        }
    }
    // An import adds a file, never while a game runs there; imports side by side are safe
    // (each file is linked in whole under its own name). The list only reads.
    engine::DataFolderLock lock;
    if (import->parsed()) {
        if (const int status = LockDataFolder(lock, dataDir, "zarnoth levels import", err,
                                              engine::DataFolderLock::Mode::Shared);
            status >= 0)
            return status;
    }
    try {
        return list->parsed() ? List(out, err) : Import(file, out, err);
    } catch (const std::exception& e) {
        // The data folder cannot be made, for one.
        err << "zarnoth levels: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace zarnoth_commands
