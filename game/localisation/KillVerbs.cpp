#include "localisation/Language.h"

namespace zarnoth {

const std::array<std::string, 18> Language::violentVerbsEn{
    "smashed",   "destroyed", "broken",     "demolished", "blasted",   "blown",
    "wrecked",   "crashed",   "disastered", "busted",     "frantumed", "fragmented",
    "shattered", "cracked",   "collapsed",  "pulverized", "mutilated", "extirpated",
};

const std::array<std::string, 18> Language::violentVerbsEs{
    "aplastado",  "destruido",  "roto",       "demolido",    "arruinado",   "explotado",
    "destrozado", "estrellado", "desastrado", "destruido",   "desfigurado", "fragmentado",
    "destrozado", "agrietado",  "colapsado",  "pulverizado", "mutilado",    "extirpado",
};

const std::array<std::string, 9> Language::violentVerbsZh{
    "粉碎了", "摧毁了", "打败了", "击败了", "战胜了", "打倒了", "打垮了", "击倒了", "制服了",
};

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
    "rodotto ad un colabrodo",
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
    "壊れた",       "破壊されました", "取り壊された", "ブラスト",   "墜落した",   "吹いた",
    "難破した",     "被災",           "逮捕",         "気が狂った", "割れた",     "断片化した",
    "粉々になった", "倒れた",         "粉砕した",     "切断された", "摘発された",
};

const std::array<std::string, 17> Language::violentVerbsRu{
    "разбили",     "разрушенный", "сломанный",   "снесены",       "взорванный",      "взорван",
    "разрушенный", "разбившийся", "напасти",     "лопнул",        "фрагментированы", "разрушенной",
    "треснувший",  "развалился",  "распыленный", "изуродованный", "искоренены",
};

}  // namespace zarnoth
