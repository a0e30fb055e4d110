/*
 * Carries one battle command from its arguments to an exit status. Arguments that ask for a replay
 * go to RunReplayCommand whole; the rest are parsed, a named data folder is locked for as long as
 * the function runs, and the battle is played and printed as JSON. Errors after parsing end in
 * status 1.
 */
#include "BattleCommand.h"

#include <ostream>

#include "BattleOptions.h"
#include "BattleReplay.h"
#include "BattleRunner.h"
#include "ToolArguments.h"
#include "engine/input/InputRecording.h"

namespace zarnoth_commands {

int RunBattleCommand(const std::string& command, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err) {
    if (ReplayAsked(args)) return RunReplayCommand(command, args, out, err);
    BattleOptions options;
    if (const int status = ParseBattleOptions(command, args, options, out, err); status >= 0)
        return status;
    // A run in a given data folder writes there; a temporary one is its own.
    engine::DataFolderLock lock;
    if (!options.dataDir.empty()) {
        if (const int status = LockDataFolder(lock, options.dataDir, "zarnoth " + command, err);
            status >= 0)
            return status;
    }
    engine::InputRecorder recorder;
    // The options hold only a pointer, so the recorder must outlive RunBattle; its recording is
    // read once the battle has ended.
    if (!options.record.empty()) options.recorder = &recorder;
    BattleResult result;
    std::string error;
    if (!RunBattle(options, command == "battle", result, error)) {
        err << "zarnoth " << command << ": " << error << "\n";
        return 1;
    }
    out << ResultJson(result) << "\n";
    // The result is printed before this, so a recording that cannot be written changes the exit
    // status but not the output.
    if (!options.record.empty() &&
        !SaveRecording(options, args, recorder.recording(), result, error)) {
        err << "zarnoth " << command << ": " << error << "\n";
        return 1;
    }
    if (result.failedSaves > 0) {
        err << "zarnoth " << command << ": " << result.failedSaves
            << " save(s) of the game failed during the run (see the log); the previous save "
               "files are kept\n";
        return 1;
    }
    return 0;
}

}  // namespace zarnoth_commands
