#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "catalogue/FusedName.h"
#include "catalogue/Utf16.h"
#include "engine/core/Engine.h"
#include "localisation/Language.h"
#include "session/GameSession.h"

namespace zarnoth {
namespace {

using enum animalName;

// Sets the display language of a fresh session directly.
class FusedName : public ::testing::Test {
  protected:
    FusedName() { session.Bind(engine); }
    static void Use(LanguageType type) { Language::setting().languageType = type; }

  private:
    // The session holds the language; it outlives the engine.
    GameSession session;
    engine::Engine engine;
};

struct NameCase {
    LanguageType language;
    animalName body;
    animalName head;
    std::string name;
};

TEST_F(FusedName, JoinsBodyFrontToHeadBack) {
    const NameCase cases[] = {
        // A pure animal keeps its name, capitals and all, whatever its length.
        {LanguageType::english, deer, deer, "Deer"},
        {LanguageType::english, tasmanian, tasmanian, "Tasmanian Devil"},
        {LanguageType::russian, koala, koala, "Коала"},
        // Crocod (6 of 9) + guin (last 4 of 7): one consonant each side, kept.
        {LanguageType::english, crocodile, penguin, "Crocodguin"},
        // Two consonants end "Wolf" and two start "crow": one dropped each side.
        {LanguageType::english, wolf, crow, "Wolrow"},
        // Vowels meet and the head's part is not shorter: the head gives one up.
        {LanguageType::english, koala, crocodile, "Koaladile"},
        // Vowels meet and the head's part is shorter: the body gives one up.
        {LanguageType::english, koala, elk, "Koalelk"},
        // Names of five characters stay whole; the head is put in lower case.
        {LanguageType::english, horse, koala, "Horsekoala"},
        {LanguageType::english, wolf, ant, "Wolfant"},
        // Six characters are cut: Cond (4 of 6), ndor (last 4 of 6).
        {LanguageType::english, condor, shark, "Conhark"},
        {LanguageType::english, ant, condor, "Andor"},
        // An accented letter is a consonant: "fénix" starts with two of them.
        {LanguageType::spanish, deer, phoenix, "Ciefénix"},
        {LanguageType::spanish, ant, penguin, "Hormigüino"},
        // Cyrillic letters are consonants too, and a Cyrillic capital is lowered.
        {LanguageType::russian, crocodile, penguin, "Кроковин"},
        {LanguageType::russian, wolf, shark, "Волкула"},
        // Chinese and Japanese join the cut parts as they are, counted in text units.
        {LanguageType::chinese, crocodile, penguin, "鳄鱼企鹅"},
        {LanguageType::chinese, tasmanian, velociraptor, "袋獾迅猛龙"},
        {LanguageType::chinese, wolf, tasmanian, "狼袋獾"},
        {LanguageType::japanese, velociraptor, deer, "ヴェロキラプシカ"},
        {LanguageType::japanese, deer, velociraptor, "シカキラプトル"},
        {LanguageType::japanese, tasmanian, elk, "タスマニアンヘラジカ"},
    };
    for (const NameCase& c : cases) {
        Use(c.language);
        EXPECT_EQ(GetNewName(c.body, c.head), c.name)
            << "language " << static_cast<int>(c.language) << ", body " << static_cast<int>(c.body)
            << ", head " << static_cast<int>(c.head);
    }
}

TEST_F(FusedName, SeamRulesStayOutOfChineseAndJapanese) {
    // In English the seam of wolf + crow loses two letters; the Japanese names
    // would too if the rules ran on them, being all "consonants".
    Use(LanguageType::japanese);
    EXPECT_EQ(GetNewName(wolf, crow), "オオカミカラス");
    Use(LanguageType::chinese);
    EXPECT_EQ(GetNewName(wolf, crow), "狼乌鸦");
}

TEST(Vowels, ExactlyTheTenLatinVowels) {
    for (const char16_t c : std::u16string_view(u"aeiouAEIOU")) {
        EXPECT_TRUE(CharIsVowel(c)) << static_cast<int>(c);
    }
    for (const char16_t c :
         {u'y', u'Y', u'b', u'\u00E9', u'\u00FC', u'\u0430', u'\u043E', u'1', u' '}) {
        EXPECT_FALSE(CharIsVowel(c)) << static_cast<int>(c);
    }
}

TEST(Utf16Text, CountsSixteenBitUnitsAndSurvivesBrokenBytes) {
    EXPECT_EQ(Utf8ToUtf16("Pingüino").size(), 8u);
    EXPECT_EQ(Utf8ToUtf16("塔斯马尼亚恶魔").size(), 7u);
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x90\x8A").size(), 2u);  // one crocodile emoji, a surrogate pair
    for (const std::string text :
         {"Deer", "Pingüino", "Тасманский дьявол", "ヴェロキラプトル", "\xF0\x9F\x90\x8A"}) {
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    }
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");        // cut short
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");      // overlong
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");  // a surrogate written as UTF-8
    EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(Utf16Text, LowerCaseOfTheGamesAlphabets) {
    EXPECT_EQ(ToLower(u"Tasmanian Devil"), u"tasmanian devil");
    EXPECT_EQ(ToLower(u"ÉÜÑ×"), u"éüñ×");
    EXPECT_EQ(ToLower(u"ĀĹŹŸ"), u"āĺźÿ");
    EXPECT_EQ(ToLower(u"АКУЛА ЁЖ"), u"акула ёж");
    EXPECT_EQ(ToLower(u"鳄鱼ワニ"), u"鳄鱼ワニ");
}

}  // namespace
}  // namespace zarnoth
