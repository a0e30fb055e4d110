/*
 * Holds the display names of animals, materials, formations, maps and factions, one cell per
 * language, and hands out each table by constant reference. The cells of a row run English,
 * Italian, Spanish, Chinese, Japanese, Russian, and this order is shared by all the tables. Apart
 * from the factions, a row carries no id: its position is its key, so rows must stay in the order
 * of the values that index them. The three functions at the end return single texts that are the
 * same in all languages.
 */
#include "localisation/LanguageTables.h"

namespace zarnoth {

const std::array<LanguageCells, animalNameCount>& AnimalNameTable() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The outer braces belong to std::array, the inner ones to the plain array inside
    // it. Counting from 0, "Fox" is row 4 and "Shark", the last one, row 34. A row inserted in the
    // middle shifts the names of all the animals after it, and one more row than animalNameCount
    // does not compile.
    static const std::array<LanguageCells, animalNameCount> table{{
        {"Deer", "Cervo", "Ciervo", "鹿", "シカ", "Олень"},
        {"Crow", "Corvo", "Cuervo", "乌鸦", "カラス", "Ворона"},
        {"Crocodile", "Coccodrillo", "Cocodrilo", "鳄鱼", "ワニ", "Крокодил"},
        {"Ant", "Formica", "Hormiga", "蚂蚁", "アリ", "Муравей"},
        {"Fox", "Volpe", "Zorro", "狐狸", "キツネ", "Лиса"},
        {"Horse", "Cavallo", "Caballo", "马", "ウマ", "Лошадь"},
        {"Goat", "Capra", "Cabra", "山羊", "ヤギ", "Козёл"},
        {"Snake", "Serpente", "Serpiente", "蛇", "ヘビ", "Змея"},
        {"Goose", "Oca", "Ganso", "鹅", "ガチョウ", "Гусь"},
        {"Panther", "Pantera", "Pantera", "黑豹", "パンサー", "Пантера"},
        {"Velociraptor", "Velociraptor", "Velociraptor", "迅猛龙", "ヴェロキラプトル",
         "Велоцираптор"},
        {"Flamingo", "Fenicottero", "Flamenco", "火烈鸟", "フラミンゴ", "Фламинго"},
        {"Coyote", "Coyote", "Coyote", "郊狼", "コヨーテ", "Койот"},
        {"Phoenix", "Fenice", "Fénix", "凤凰", "フェニックス", "Феникс"},
        {"Penguin", "Pinguino", "Pingüino", "企鹅", "ペンギン", "Пингвин"},
        {"Crab", "Granchio", "Cangrejo", "螃蟹", "カニ", "Краб"},
        {"Dragon", "Drago", "Dragón", "龙", "ドラゴン", "Дракон"},
        {"Chicken", "Pollo", "Pollo", "鸡", "ニワトリ", "Курица"},
        {"BarnOwl", "Barbagianni", "Lechuza", "仓鸮", "メンフクロウ", "Сипуха"},
        {"Condor", "Condor", "Cóndor", "神鹰", "コンドル", "Кондор"},
        {"Giraffe", "Giraffa", "Jirafa", "长颈鹿", "キリン", "Жираф"},
        {"Seagull", "Gabbiano", "Gaviota", "海鸥", "カモメ", "Чайка"},
        {"Alpaca", "Alpaca", "Alpaca", "羊驼", "アルパカ", "Альпака"},
        {"Hummingbird", "Colibrì", "Colibrí", "蜂鸟", "ハチドリ", "Колибри"},
        {"Elephant", "Elefante", "Elefante", "大象", "ゾウ", "Слон"},
        {"Elk", "Alce", "Alce", "驼鹿", "ヘラジカ", "Лось"},
        {"Boar", "Cinghiale", "Jabalí", "野猪", "イノシシ", "Кабан"},
        {"Wolf", "Lupo", "Lobo", "狼", "オオカミ", "Волк"},
        {"Pteranodon", "Pteranodonte", "Pteranodon", "无齿翼龙", "プテラノドン", "Птеранодон"},
        {"Camel", "Cammello", "Camello", "骆驼", "ラクダ", "Верблюд"},
        {"Possum", "Opossum", "Zarigüeya", "负鼠", "ポッサム", "Опоссум"},
        {"Kangaroo", "Canguro", "Canguro", "袋鼠", "カンガルー", "Кенгуру"},
        {"Koala", "Koala", "Koala", "考拉", "コアラ", "Коала"},
        {"Tasmanian Devil", "Diavolo della Tasmania", "Demonio de Tasmania", "袋獾",
         "タスマニアンデビル", "Тасманийский дьявол"},
        {"Shark", "Squalo", "Tiburón", "鲨鱼", "サメ", "Акула"},
    }};
    return table;
}

const std::array<LanguageCells, materialTypeCount>& MaterialNameTable() {
    // Fire, Water, Air and Rock take the indices 0 to 3. If materialTypeCount grew without a new
    // row here, the array would still compile and its last entry would be value-initialised
    // instead of named.
    static const std::array<LanguageCells, materialTypeCount> table{{
        {"Fire", "Fuoco", "Fuego", "火", "火", "Огонь"},
        {"Water", "Acqua", "Agua", "水", "水", "Вода"},
        {"Air", "Aria", "Aire", "风", "風", "Воздух"},
        {"Rock", "Roccia", "Piedra", "岩", "岩", "Камень"},
    }};
    return table;
}

const std::array<LanguageCells, armyPlaceTypeCount>& FormationNameTable() {
    // The edit-army page labels option i of its formation dropdown with the name of formation
    // value i and later casts the picked option back to that type. Row 0 is therefore the custom
    // line-up and "Row" is 4, and a swap here would put a wrong label on a formation.
    static const std::array<LanguageCells, armyPlaceTypeCount> table{{
        {"Custom", "Personalizzata", "Personalizada", "自定义", "カスタム", "Своё"},
        {"Legion", "Legione", "Legión", "军团", "軍団", "Легион"},
        {"Defensive", "Difensiva", "Defensiva", "防御阵", "防御陣", "Оборона"},
        {"Spear", "Lancia", "Lanza", "矛形阵", "槍型", "Копьё"},
        {"Row", "Fila", "Fila", "单排", "1列", "1 ряд"},
        {"2 Rows", "2 File", "2 Filas", "两排", "2列", "2 ряда"},
        {"3 Rows", "3 File", "3 Filas", "三排", "3列", "3 ряда"},
    }};
    return table;
}

const std::array<LanguageCells, placerStateTypeCount>& MapNameTable() {
    // Sixteen rows with the indices 0 to 15, for example "Desert" 1 and "Ring" 12. Where a map's
    // name is a proper name, the cells may repeat the same spelling, yet each language still needs
    // its own cell to keep the later ones in place.
    static const std::array<LanguageCells, placerStateTypeCount> table{{
        {"Planet Cramo", "Pianeta Cramo", "Planeta Cramo", "克拉莫星球", "惑星クラモ",
         "Планета Крамо"},
        {"Desert", "Deserto", "Desierto", "沙漠", "砂漠", "Пустыня"},
        {"Hangar", "Hangar", "Hangar", "机库", "格納庫", "Ангар"},
        {"Spaceport", "Spazioporto", "Puerto espacial", "太空港", "宇宙港", "Космодром"},
        {"Island", "Isola", "Isla", "海岛", "島", "Остров"},
        {"Forest", "Foresta", "Bosque", "森林", "森", "Лес"},
        {"Mountain", "Montagna", "Montaña", "山地", "山岳", "Горы"},
        {"Clouds", "Nuvole", "Nubes", "云端", "雲の上", "Облака"},
        {"Boat", "Nave", "Barco", "帆船", "帆船", "Корабль"},
        {"Crater", "Cratere", "Cráter", "火山口", "クレーター", "Кратер"},
        {"Chessboard", "Scacchiera", "Tablero de ajedrez", "棋盘", "チェス盤", "Шахматная доска"},
        {"Castle", "Castello", "Castillo", "城堡", "城", "Замок"},
        {"Ring", "Ring", "Cuadrilátero", "拳台", "リング", "Ринг"},
        {"Cubes", "Cubi", "Cubos", "方块", "キューブ", "Кубы"},
        {"Zarnoth Arena", "Arena di Zarnoth", "Arena de Zarnoth", "Zarnoth竞技场",
         "Zarnothアリーナ", "Арена Zarnoth"},
        {"Zodoz Adedud", "Zodoz Adedud", "Zodoz Adedud", "佐多兹·阿德杜德", "ゾドズ・アデドゥド",
         "Зодоз Адедуд"},
    }};
    return table;
}

const FactionNames& FactionNameTable() {
    // Here the rows are named members instead of indexed ones. Designated initialisers have to
    // follow the order in which FactionNames declares its members, so reordering that struct means
    // reordering these lines. The `other` row reads as "None" to the player.
    static const FactionNames table{
        .ally = {"Ally", "Alleato", "Aliado", "友军", "味方", "Союзник"},
        .enemy = {"Enemy", "Nemico", "Enemigo", "敌军", "敵", "Враг"},
        .other = {"None", "Nessuna", "Ninguna", "无", "なし", "Нет"},
    };
    return table;
}

const std::string& UnknownAnimalText() {
    // Returned by reference to a static string, so the caller gets the same object on each call
    // and no copy is made.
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
