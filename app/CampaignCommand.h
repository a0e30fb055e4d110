#pragma once

// `zarnoth campaign --balance`: every day of the campaign played headless against the army
// a player can have by then, several seeds each, as a table.

#include <iosfwd>
#include <string>
#include <vector>

namespace zarnoth_commands {

int RunCampaignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zarnoth_commands
