#include "localisation/LanguageTables.h"

namespace zarnoth {

const TextPatterns& TextPatternTable() {
    static const TextPatterns table{
        .missionName = {"Day {0}", "Giorno {0}", "Día {0}", "第{0}关", "日{0}", "День {0}"},
        .fightCountDown = {"Battle starting in {0} seconds", "Inizio battaglia in {0} secondi",
                           "Inicio batalla en {0}", "战斗开始于 {0}", "{0}秒で始まる戦闘",
                           "Битва начинается через {0} секунд"},
        .removeFromArmy = {"Would you like to remove {0} from your army?",
                           "Vui rimuovere {0} dal tuo esercito?",
                           "¿Te gustaría eliminar {0} de tu ejercito?",
                           "你想从你的军队中移除 {0} 吗？", "あなたの軍から{0}を削除しますか？？",
                           "Вы хотите удалить {0} из своей армии?"},
        .addedToWarehouse = {"{0} has been added to your warehouse!",
                             "{0} e' stato aggiunto al magazzino!",
                             "{0} ha sido añadido a tu almacén", "{0}已添加到你的仓库！",
                             "{0}があなたの倉庫に追加されました。",
                             "{0} был добавлен на ваш склад!"},
        .killMessage = {"{2} has {0} {1}", "{2} ha {0} {1}", "{2} ha {0} {1}", "{2} 有 {0} {1}",
                        "{2} は{0} {1}", "{2} {0} {1}"},
    };
    return table;
}

}  // namespace zarnoth
