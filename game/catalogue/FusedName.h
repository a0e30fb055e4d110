#pragma once

#include <array>
#include <string>

#include "core/GameTypes.h"

namespace zarnoth {

// The only characters the name rules treat as vowels. Accented and non-Latin
// letters count as consonants.
inline constexpr std::array<char16_t, 10> vowelChars = {u'a', u'e', u'i', u'o', u'u',
                                                        u'A', u'E', u'I', u'O', u'U'};

bool CharIsVowel(char16_t charC);

// The name of an animal with the body of `name1` and the head of `name2`, in
// the current language. A pure animal keeps its species name; a fused one joins
// the front of the body's name to the back of the head's name, smoothing the
// seam in the alphabetic languages.
std::string GetNewName(animalName name1, animalName name2);

}  // namespace zarnoth
