#include "catalogue/FusedName.h"

#include <algorithm>
#include <string_view>

#include "catalogue/Utf16.h"
#include "localisation/Language.h"

namespace zarnoth {

namespace {

// Names longer than this are cut before they are joined.
constexpr std::size_t kShortName = 5;

std::size_t CutLength(std::size_t length, float factor) {
    const float product = static_cast<float>(length) * factor;
    return static_cast<std::size_t>(product);
}

// A unit missing at either end of a short part counts as a consonant.
bool VowelAt(const std::u16string& text, std::size_t index) {
    return index < text.size() && CharIsVowel(text[index]);
}

}  // namespace

bool CharIsVowel(char16_t charC) {
    return std::find(vowelChars.begin(), vowelChars.end(), charC) != vowelChars.end();
}

std::string GetNewName(animalName name1, animalName name2) {
    if (name1 == name2) return Language::GetAnimalName(name1);

    std::u16string a = Utf8ToUtf16(Language::GetAnimalName(name1));
    std::u16string b = ToLower(Utf8ToUtf16(Language::GetAnimalName(name2)));
    if (a.size() > kShortName) a.resize(CutLength(a.size(), 0.75f));
    if (b.size() > kShortName) b.erase(0, b.size() - (CutLength(b.size(), 0.5f) + 1));

    const LanguageType language = Language::currentlanguage();
    if (language == LanguageType::chinese || language == LanguageType::japanese) {
        return Utf16ToUtf8(a + b);
    }

    // Too many consonants meeting at the seam: count those ending the body's
    // part and starting the head's part, and drop one from each side as the
    // count grows.
    if (!a.empty() && !b.empty()) {
        int consonants = 0;
        if (!VowelAt(b, 0)) {
            const std::size_t last = a.size() - 1;
            const int ending = VowelAt(a, last) ? 0 : (last >= 1 && VowelAt(a, last - 1) ? 1 : 2);
            consonants = ending + 1;
            if (!VowelAt(b, 1)) ++consonants;
        }
        if (consonants > 2) {
            a.pop_back();
            if (consonants > 3) b.erase(0, 1);
        }
    }

    // Two vowels meeting at the seam: the body's part gives one up when the
    // head's part is shorter, otherwise the head's part does.
    if (!a.empty() && !b.empty() && VowelAt(a, a.size() - 1) && VowelAt(b, 0)) {
        if (b.size() < a.size()) {
            a.pop_back();
        } else {
            b.erase(0, 1);
        }
    }
    return Utf16ToUtf8(a + b);
}

}  // namespace zarnoth
