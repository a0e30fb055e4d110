/*
 * Holds the word lists that kill messages draw from, one list for each of the six languages.
 * ViolentVerbs selects a list by the current language, GetKillVerb picks one entry, and
 * GetKillMessage puts it at "{0}" of the message pattern. The length is part of each array's type
 * and is repeated in the class declaration, so adding or removing a word means changing both
 * numbers. Too many words fail to compile, while too few leave empty strings at the end that can
 * be drawn.
 */
#include "localisation/Language.h"

namespace zarnoth {

const std::array<std::string, 18> Language::violentVerbsEn{
    "smashed",   "destroyed", "broken",    "demolished", "blasted",     "trampled",
    "wrecked",   "crushed",   "flattened", "busted",     "annihilated", "fragmented",
    "shattered", "cracked",   "collapsed", "pulverized", "mutilated",   "extirpated",
};

const std::array<std::string, 18> Language::violentVerbsEs{
    "aplastado",  "destruido",  "roto",     "demolido",    "arruinado",   "explotado",
    "destrozado", "estrellado", "arrasado", "aniquilado",  "desfigurado", "fragmentado",
    "machacado",  "agrietado",  "tumbado",  "pulverizado", "mutilado",    "extirpado",
};

// Each entry ends in 了, which marks the action as completed; a new one needs it too to read like
// the rest.
const std::array<std::string, 9> Language::violentVerbsZh{
    "粉碎了", "摧毁了", "打败了", "击败了", "战胜了", "打倒了", "打垮了", "击倒了", "制服了",
};

// Entries may be several words long, since each is inserted whole. "tolto la dignità a" ends in a
// preposition, so it reads correctly only where the victim's name follows directly.
const std::array<std::string, 54> Language::violentVerbsIt{
    "fracassato",
    "schiacciato",
    "sbriciolato",
    "devastato",
    "frantumato",
    "sbrandellato",
    "spaccato",
    "demolito",
    "abbattuto",
    "deformato",
    "sfigurato",
    "sfregiato",
    "deturpato",
    "imbruttito",
    "disastrato",
    "mutilato",
    "polverizzato",
    "vaporizzato",
    "estirpato",
    "sgretolato",
    "distrutto",
    "stritolato",
    "spezzettato",
    "asfaltato",
    "rotto",
    "sfondato",
    "guastato",
    "smantellato",
    "ridotto in poltiglia",
    "deteriorato",
    "degenerato",
    "incrinato",
    "deperito",
    "collassato",
    "scheggiato",
    "aperto in due",
    "sepolto",
    "scarnificato",
    "ridotto in brandelli",
    "tagliuzzato",
    "massacrato",
    "obliterato",
    "asfissiato",
    "soffocato",
    "ridotto a un colabrodo",
    "sfrattagliato",
    "tolto la dignità a",
    "consegnato alla vecchia signora",
    "messo a tacere",
    "mandato all'altro mondo",
    "accartocciato",
    "ridotto in condizioni pietose",
    "saccagnato",
    "fritto",
};

const std::array<std::string, 17> Language::violentVerbsJa{
    "粉砕した",     "破壊した",           "打ち倒した",   "叩きのめした", "吹き飛ばした",
    "ぶっ飛ばした", "打ち砕いた",         "撃破した",     "仕留めた",     "なぎ倒した",
    "ねじ伏せた",   "粉々にした",         "踏みつぶした", "蹴散らした",   "打ち負かした",
    "葬り去った",   "木っ端みじんにした",
};

// These entries are nouns, unlike the verb forms in the other lists, so a new one must be a noun
// to fit the same sentence.
const std::array<std::string, 17> Language::violentVerbsRu{
    "разгром",     "нокаут",
    "уничтожение", "сокрушительный удар",
    "разнос",      "полный разгром",
    "нокдаун",     "смертельный удар",
    "расправа",    "крах",
    "зачистка",    "мощный удар",
    "добивание",   "разгромный удар",
    "сокрушение",  "чистая победа",
    "точный удар",
};

}  // namespace zarnoth
