/*
 * Holds the sentences that have values filled in at run time, one pattern per language in the same
 * cell order as the name tables. A placeholder is a number in braces, and the number rather than
 * its place in the sentence says which value belongs there. The single table is built on the first
 * call and shared by reference.
 */
#include "localisation/LanguageTables.h"

namespace zarnoth {

const TextPatterns& TextPatternTable() {
    // The languages order the values differently, so a translation may move the placeholders but
    // must keep their numbers. In killMessage, with "defeated", "Fox" and "Wolf" as values 0, 1
    // and 2, the English cell gives "Wolf has defeated Fox" and the Russian one "Wolf → Fox:
    // defeated!". Units such as the percent sign are part of the pattern, so the value is the bare
    // number.
    static const TextPatterns table{
        .missionName = {"Day {0}", "Giorno {0}", "Día {0}", "第{0}天", "{0}日目", "День {0}"},
        .fightCountDown = {"Battle starting in {0} seconds", "La battaglia inizia tra {0} secondi",
                           "La batalla empieza en {0} segundos", "战斗将在{0}秒后开始",
                           "あと{0}秒で戦闘開始", "Битва начнётся через {0} с"},
        .removeFromArmy = {"Would you like to remove {0} from your army?",
                           "Vuoi rimuovere {0} dal tuo esercito?",
                           "¿Quieres quitar a {0} de tu ejército?", "要将{0}移出你的军队吗？",
                           "{0}を軍から外しますか？", "Вы хотите удалить {0} из своей армии?"},
        .addedToWarehouse = {"{0} has been added to your warehouse!",
                             "{0} è stato aggiunto al magazzino!",
                             "¡{0} se ha añadido a tu almacén!", "{0}已添加到你的仓库！",
                             "{0}を倉庫に追加しました！", "{0} был добавлен на ваш склад!"},
        .killMessage = {"{2} has {0} {1}", "{2} ha {0} {1}", "{2} ha {0} a {1}", "{2}{0}{1}",
                        "{2}が{1}を{0}", "{2} → {1}: {0}!"},
        .criticalHitChance = {"Critical hit chance: {0}%", "Probabilità di colpo critico: {0}%",
                              "Probabilidad de golpe crítico: {0}%", "暴击几率：{0}%",
                              "クリティカル率：{0}%", "Шанс критического удара: {0}%"},
    };
    return table;
}

}  // namespace zarnoth
