#pragma once

#include <string>

#include "localisation/LanguageTables.h"

namespace zarnoth {

// The texts of the reward buttons and of the desktop host's panels, one cell per
// language. "{0}" marks where a value goes.
struct HostTexts {
    LanguageCells breakTitle;
    LanguageCells breakReward;  // {0} the reward
    LanguageCells breakHint;
    LanguageCells close;
    LanguageCells coinReward;
    LanguageCells animalReward;  // {0} the species
    LanguageCells wudiReward;
    LanguageCells privacyTitle;
    LanguageCells privacyText;
    LanguageCells serviceTitle;
    LanguageCells serviceText;  // {0} the data folder
    LanguageCells adCoinLabel;
    LanguageCells adAnimalLabel;
    LanguageCells adWudiLabel;
    LanguageCells adWudiLeft;  // {0} the seconds left

    static const HostTexts& table();
    // The cell of the current language (English for a language the game does not have),
    // with {0} replaced by `value`.
    static std::string Get(const LanguageCells& cells, const std::string& value = "");
};

}  // namespace zarnoth
