/*
 * Holds the host's player-facing texts in six languages and picks the one to show. table() builds
 * the whole set once and hands out a reference; Get takes the cells of one text, chooses by the
 * current language and puts a value into its placeholder. Callers fetch a text when they need it
 * rather than keeping it, so a language change takes effect at the next call. Texts can be nested:
 * the desktop host puts an already chosen reward text into the "Your reward" line.
 */
#include "host/HostTexts.h"

#include "localisation/Language.h"

namespace zarnoth {

// The table is a local static: built on the first call, which C++ makes safe between threads, and
// kept until the program ends, so references to it and its cells stay valid.
const HostTexts& HostTexts::table() {
    // The cells of each text run in the order English, Italian, Spanish, Chinese, Japanese,
    // Russian. Get uses the current language's number as the index, so this order must match the
    // numbers of the language enum, and a cell moved here shows up in the wrong language. The
    // named fields must also keep the order of their declaration, as C++ requires. The "+100 SP"
    // cells are fixed text: they agree with Advertisment::coinReward, which is 100, but do not
    // follow it, so a change there needs all of them changed as well.
    static const HostTexts texts{
        .breakTitle = {"Short break", "Breve pausa", "Breve pausa", "休息一下", "ちょっと休憩",
                       "Небольшой перерыв"},
        .breakReward = {"Your reward: {0}", "La tua ricompensa: {0}", "Tu recompensa: {0}",
                        "你的奖励：{0}", "報酬：{0}", "Ваша награда: {0}"},
        .breakHint = {"Wait for the count-down to get the reward. Closing now gives nothing.",
                      "Attendi la fine del conto alla rovescia per la ricompensa. Chiudendo ora "
                      "non ottieni nulla.",
                      "Espera a que termine la cuenta atrás para obtener la recompensa. Si "
                      "cierras ahora no obtienes nada.",
                      "等待倒计时结束即可获得奖励。现在关闭将一无所获。",
                      "カウントダウンが終わると報酬がもらえる。今閉じると何ももらえない。",
                      "Дождитесь конца отсчёта, чтобы получить награду. Если закрыть сейчас, "
                      "награды не будет."},
        .close = {"Close", "Chiudi", "Cerrar", "关闭", "閉じる", "Закрыть"},
        .coinReward = {"+100 SP", "+100 SP", "+100 SP", "+100 SP", "+100 SP", "+100 SP"},
        .animalReward = {"a new animal: {0}", "un nuovo animale: {0}", "un animal nuevo: {0}",
                         "一只新动物：{0}", "新しい動物：{0}", "новое животное: {0}"},
        .wudiReward = {"20 seconds of invincibility for your unit",
                       "20 secondi di invincibilità per la tua unità",
                       "20 segundos de invencibilidad para tu unidad", "你的单位无敌20秒",
                       "操作中のユニットが20秒間無敵", "20 секунд неуязвимости для вашего бойца"},
        .privacyTitle = {"Privacy", "Privacy", "Privacidad", "隐私协议", "プライバシー",
                         "Конфиденциальность"},
        .privacyText =
            {"Zarnoth stores what it keeps in local files only: your progress and settings, "
             "your custom levels, your preferences and a log, all in the game's data folder on "
             "this computer. While the online service is off, no data is sent anywhere.",
             "Zarnoth conserva i suoi dati solo in file locali: progressi e impostazioni, livelli "
             "personalizzati, preferenze e un registro, tutti nella cartella dei dati del gioco "
             "su questo computer. Finché il servizio online è spento, nessun dato viene inviato.",
             "Zarnoth guarda sus datos solo en archivos locales: tu progreso y ajustes, tus "
             "niveles personalizados, tus preferencias y un registro, todo en la carpeta de "
             "datos del juego en este ordenador. Mientras el servicio en línea esté apagado, no "
             "se envía ningún dato.",
             "Zarnoth 只在本地文件中保存数据：你的进度和设置、自定义关卡、偏好设置和日志，"
             "全部位于本机的游戏数据文件夹中。在线服务关闭期间，不会发送任何数据。",
             "Zarnoth はデータをローカルファイルにのみ保存する：進行状況と設定、カスタムレベル、"
             "環境設定、ログ。すべてこのコンピューターのゲームデータフォルダーにある。オンライン"
             "サービスがオフの間、データは一切送信されない。",
             "Zarnoth хранит данные только в локальных файлах: прогресс и настройки, "
             "собственные уровни, параметры и журнал — всё в папке данных игры на этом "
             "компьютере. Пока онлайн-сервис выключен, никакие данные никуда не отправляются."},
        .serviceTitle = {"Customer service", "Assistenza clienti", "Atención al cliente",
                         "联系客服", "カスタマーサービス", "Служба поддержки"},
        .serviceText =
            {"There is no online customer service in this version. Your saves, custom levels "
             "and preferences are files in the game's data folder:\n{0}\nKeep a copy of that "
             "folder to keep your progress.",
             "In questa versione non c'è assistenza online. Salvataggi, livelli personalizzati "
             "e preferenze sono file nella cartella dei dati del gioco:\n{0}\nConservane una "
             "copia per non perdere i progressi.",
             "Esta versión no tiene atención al cliente en línea. Tus partidas, niveles "
             "personalizados y preferencias son archivos en la carpeta de datos del juego:\n{0}"
             "\nGuarda una copia de esa carpeta para conservar tu progreso.",
             "此版本没有在线客服。你的存档、自定义关卡和偏好设置都是游戏数据文件夹中的文件：\n{0}"
             "\n备份该文件夹即可保留你的进度。",
             "このバージョンにはオンラインのカスタマーサービスはない。セーブ、カスタムレベル、"
             "環境設定はゲームデータフォルダーのファイルだ：\n{0}\n進行状況を守るにはこのフォルダ"
             "ーのコピーを取っておこう。",
             "В этой версии нет онлайн-поддержки. Сохранения, собственные уровни и параметры — "
             "это файлы в папке данных игры:\n{0}\nСделайте копию этой папки, чтобы не "
             "потерять прогресс."},
        .adCoinLabel = {"+100 SP", "+100 SP", "+100 SP", "+100 SP", "+100 SP", "+100 SP"},
        .adAnimalLabel = {"Free animal", "Animale gratis", "Animal gratis", "免费动物",
                          "無料の動物", "Бесплатно"},
        .adWudiLabel = {"Invincible 20 s", "Invincibile 20 s", "Invencible 20 s", "无敌20秒",
                        "20秒無敵", "Неуязвимость 20 с"},
        .adWudiLeft = {"Invincible: {0} s", "Invincibile: {0} s", "Invencible: {0} s",
                       "无敌：还剩{0}秒", "無敵：残り{0}秒", "Неуязвимость: {0} с"},
    };
    return texts;
}

// Returns a fresh string, so filling in the value leaves the shared table unchanged and the next
// caller finds the placeholder again.
std::string HostTexts::Get(const LanguageCells& cells, const std::string& value) {
    const int language = static_cast<int>(Language::currentlanguage());
    // A language number outside the table, negative or too high, falls back to cell 0, the English
    // text, instead of reading past the cells.
    std::string text = cells[language >= 0 && language < languageTypeCount ? language : 0];
    // Replaces the first "{0}", three characters long: "Your reward: {0}" with "+100 SP" becomes
    // "Your reward: +100 SP". A second placeholder in the same text would stay visible, and one
    // inside the inserted value is not looked at again. A text without the placeholder, such as
    // the close label, ignores the value.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace zarnoth
