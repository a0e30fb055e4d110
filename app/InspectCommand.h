#pragma once

#include <iosfwd>
#include <string>

// `zarnoth inspect FILE`: prints a settings, progress or level file as JSON on stdout and
// returns 0; a file that cannot be read gets a one-line error on stderr and 1.
int RunInspect(const std::string& path);
int RunInspect(const std::string& path, std::ostream& out, std::ostream& err);
