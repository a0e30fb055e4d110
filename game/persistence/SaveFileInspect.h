#pragma once

#include <filesystem>
#include <string>

namespace zarnoth {

// A settings, progress or level file as indented JSON: which record it holds and every
// member with its value; for a progress file also its owned animals and whether its digest
// holds. Throws SaveFileError when the file cannot be read as one of them.
std::string DescribeSaveFile(const std::filesystem::path& path);

}  // namespace zarnoth
