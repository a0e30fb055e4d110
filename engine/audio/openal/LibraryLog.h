#pragma once

#include <string>

namespace engine::openal {

// OpenAL Soft and the ALSA library under it print their complaints to stderr, nine lines
// on a machine without a sound card. Before the first ALC call this sends OpenAL Soft's
// log (ALSOFT_LOGFILE, ALSOFT_LOGLEVEL, unless the user set them) and ALSA's error lines
// to our log at debug level. Safe to call any number of times.
void CaptureLibraryLog();

// Moves what OpenAL Soft logged since the last call into our log. Returns the text of the
// last error line among them (without its "AL lib: (EE) " mark), or empty.
std::string DrainLibraryLog();

}  // namespace engine::openal
