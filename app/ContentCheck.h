#pragma once

#include <string>

namespace zarnoth_commands {

// The content the game and its tools start from (core/ContentPaths.h): every file there and
// readable, and the species catalogue, the campaign and the sound recipes whole. False with
// `error` naming the first file that is not.
bool CheckGameContent(std::string& error);

}  // namespace zarnoth_commands
