#include "localisation/LanguageTables.h"

namespace zarnoth {

const std::array<LanguageCells, animalNameCount>& AnimalNameTable() {
    static const std::array<LanguageCells, animalNameCount> table{{
        {"Deer", "Cervo", "Ciervo", "鹿", "鹿", "олень"},
        {"Crow", "Corvo", "Cuervo", "乌鸦", "クロウ", "ворона"},
        {"Crocodile", "Coccodrillo", "Cocodrilo", "鳄鱼", "ワニ", "Крокодил"},
        {"Ant", "Formica", "Hormiga", "蚂蚁", "アリ", "муравей"},
        {"Fox", "Volpe", "Zorro", "狐狸", "フォックス", "Лиса"},
        {"Horse", "Cavallo", "Caballo", "马", "馬", "лошадь"},
        {"Goat", "Capra", "Cabra", "山羊", "ヤギ", "Козел"},
        {"Snake", "Serpente", "Serpiente", "蛇", "ヘビ", "змея"},
        {"Goose", "Oca", "Ganso", "鹅", "ガチョウ", "Гусь"},
        {"Panther", "Pantera", "Pantera", "豹", "パンサー", "пантера"},
        {"Velociraptor", "Velociraptor", "Velociraptor", "迅猛龙", "ヴェロキラプトル",
         "Velociraptor"},
        {"Flamingo", "Fenicottero", "Flamenco", "火烈鸟", "フラミンゴ", "Фламинго"},
        {"Coyote", "Coyote", "Coyote", "狼", "コヨーテ", "койот"},
        {"Phoenix", "Fenice", "Fénix", "凤凰", "不死鳥", "Феникс"},
        {"Penguin", "Pinguino", "Pingüino", "企鹅", "ペンギン", "пингвин"},
        {"Crab", "Granchio", "Cangrejo", "螃蟹", "蟹", "Краб"},
        {"Dragon", "Drago", "Dragón", "龙", "ドラゴン", "Дракон"},
        {"Chicken", "Pollo", "Pollo", "鸡", "チキン", "Курица"},
        {"BarnOwl", "Barbagianni", "Lechuza", "谷仓猫头鹰", "納屋フクロウ", "Сипуха"},
        {"Condor", "Condor", "Cóndor", "秃鹰", "コンドル", "кондор"},
        {"Giraffe", "Giraffa", "Jirafa", "长颈鹿", "キリン", "Жирафа"},
        {"Seagull", "Gabbiano", "Gaviota", "海鸥", "カモメ", "чайка"},
        {"Alpaca", "Alpaca", "Alpaca", "羊驼", "アルパカ", "Альпака"},
        {"Hummingbird", "Colibrì", "colibrí", "蜂鸟", "ハチドリ", "Колибри"},
        {"Elephant", "Elefante", "Elefante", "象", "象", "слон"},
        {"Elk", "Alce", "Alce", "麋鹿", "エルク", "лось"},
        {"Boar", "Cinghiale", "Jabali", "公豬", "ボア", "боров"},
        {"Wolf", "Lupo", "Lobo", "狼", "狼", "волк"},
        {"Pteranodon", "Pteranodon", "Pteranodon", "无齿翼龙", "プテラノドン", "Pteranodon"},
        {"Camel", "Cammello", "Camello", "骆驼", "ラクダ", "верблюд"},
        {"Possum", "Opossum", "Zarigüeya", "负鼠", "ポッサム", "опоссум"},
        {"kangaroo", "Canguro", "Canguro", "袋鼠", "カンガルー", "кенгуру"},
        {"Koala", "Koala", "Coala", "考拉", "コアラ", "коала"},
        {"Tasmanian Devil", "Diavolo Tasmania", "Demonio Tasmania", "塔斯马尼亚恶魔",
         "タスマニアンデビル", "Тасманский дьявол"},
        {"Shark", "Squalo", "Tiburón", "鲨鱼", "鮫", "Акула"},
    }};
    return table;
}

const std::array<LanguageCells, materialTypeCount>& MaterialNameTable() {
    static const std::array<LanguageCells, materialTypeCount> table{{
        {"Fire", "Fuoco", "Fuego", "火", "火災", "Пожар"},
        {"Water", "Acqua", "Agua", "水", "水", "вода"},
        {"Air", "Aria", "Aire", "气体", "空気", "Воздух"},
        {"Rock", "Roccia", "Piedra", "石头", "岩", "рок"},
    }};
    return table;
}

const std::array<LanguageCells, armyPlaceTypeCount>& FormationNameTable() {
    static const std::array<LanguageCells, armyPlaceTypeCount> table{{
        {"Custom", "Personale", "Personalizado", "自定义", "カスタム", "персональный"},
        {"Legion", "Legione", "Legión", "军团", "軍団", "Легион"},
        {"Defensive", "Difensivo", "Defensiva", "防御", "防御的", "оборонительный"},
        {"Spear", "Diamante", "Lanza", "矛", "槍", "гарпун"},
        {"Row", "Linea", "Fila", "行", "行", "1 ряд"},
        {"2 Rows", "2 Ondate", "2 Filas", "2行", "2行", "2 ряда"},
        {"3 Rows", "3 Ondate", "3 Filas", "3行", "3行", "3 ряда"},
    }};
    return table;
}

const FactionNames& FactionNameTable() {
    static const FactionNames table{
        .ally = {"Ally", "Alleato", "Aliado", "同盟", "味方", "союзник"},
        .enemy = {"Enemy", "Nemico", "Enemigo", "敌人", "敵", "враг"},
        .other = {"None", "Nessuna", "Ninguno", "None", "無し", "Никто"},
    };
    return table;
}

const std::string& UnknownAnimalText() {
    static const std::string text = "Uknown animal! (animal name not set!)";
    return text;
}

const std::string& WrongMaterialText() {
    static const std::string text = "wrong_value";
    return text;
}

const std::string& UnknownLanguageFactionText() {
    static const std::string text = "???";
    return text;
}

}  // namespace zarnoth
