/*
 * Holds the interface, tutorial, cutscene and online-play sentences in six languages, keyed by a
 * short text id. The single accessor builds the table on its first call and hands out the same
 * read-only map from then on, so callers share one copy and have no setup step to run first.
 * Choosing a language and filling in numbered placeholders such as {0} are not done here: a lookup
 * gives the whole row of cells, with the placeholders still in the text. The ids and the cell
 * positions are therefore what this data has to keep stable for the code that reads it.
 */
#include "localisation/LanguageTables.h"

namespace zarnoth {

// Returns the whole table rather than one text, so the caller does the lookup and decides what an
// unknown id means: find gives end(), at throws, and operator[] does not compile on a const map.
// The transparent comparator std::less<> lets find take a std::string_view or a string literal
// directly, without first building a std::string for the key. Ids are compared exactly, including
// case, so "Animal" is found but "animal" is not.
const std::map<std::string, LanguageCells, std::less<>>& IdTextTable() {
    // Built once, on the first call; the language makes other threads that arrive during that call
    // wait until it is complete. Cells go by position: English, Italian, Spanish, Chinese,
    // Japanese, Russian, so a swapped pair compiles and shows the wrong language. Neighbouring
    // literals without a comma join into one cell with no space added, so a split sentence carries
    // its own space, and a lost comma merges two languages. Row order is free because the map
    // sorts by key, but a repeated id keeps just one of its rows, without an error.
    static const std::map<std::string, LanguageCells, std::less<>> table{
        {"add_to_army",
         {"Add to army", "Aggiungi all'esercito", "Añadir al ejército", "加入军队", "軍に追加",
          "Добавить в армию"}},
        {"add_to_inventory",
         {"Add to inventory", "Aggiungi all'inventario", "Añadir al inventario", "加入库存",
          "インベントリに追加", "Добавить в инвентарь"}},
        {"Animal", {"Animal", "Animale", "Animal", "动物", "動物", "Животное"}},
        {"animations",
         {"Animations", "Animazioni", "Animaciones", "动画", "アニメーション", "Анимации"}},
        {"back", {"Back", "Indietro", "Atrás", "返回", "戻る", "Назад"}},
        {"body", {"Body", "Corpo", "Cuerpo", "身体", "胴体", "Тело"}},
        {"buyanimal_info",
         {"Offers of the day", "Offerte del giorno", "Ofertas del día", "今日特惠",
          "本日のオファー", "Предложения дня"}},
        {"c_leftmouse",
         {"Left Click > Lock enemy", "Clic sinistro > Blocca nemico",
          "Clic izquierdo > Fijar enemigo", "鼠标左键 > 锁定敌人", "左クリック > 敵をロック",
          "ЛКМ > Захватить врага"}},
        {"c_leftshift",
         {"Left Shift > Unlock enemy", "Shift sinistro > Sblocca nemico",
          "Mayús izquierda > Liberar enemigo", "左Shift > 解除锁定敌人", "左Shift > ロック解除",
          "Левый Shift > Снять захват"}},
        {"c_qe",
         {"Q/E > Slide left/right", "Q/E > Scivola a sinistra/destra",
          "Q/E > Deslizarse a izquierda/derecha", "Q/E > 向左/右滑步", "Q/E > 左/右にスライド",
          "Q/E > Рывок влево/вправо"}},
        {"c_pause",
         {"ESC > Pause and settings", "ESC > Pausa e impostazioni", "ESC > Pausa y ajustes",
          "ESC > 暂停与设置", "ESC > ポーズと設定", "ESC > Пауза и настройки"}},
        {"c_spacebar",
         {"SPACEBAR > Attack", "SPAZIO > Attacca", "BARRA ESPACIADORA > Atacar", "空格键 > 攻击",
          "スペースキー > 攻撃", "ПРОБЕЛ > Атака"}},
        {"c_speed",
         {"F > Battle speed ×1 ×2 ×4", "F > Velocità della battaglia ×1 ×2 ×4",
          "F > Velocidad de la batalla ×1 ×2 ×4", "F > 战斗速度 ×1 ×2 ×4",
          "F > バトル速度 ×1 ×2 ×4", "F > Скорость боя ×1 ×2 ×4"}},
        {"c_tab",
         {"TAB > Switch animal", "TAB > Cambia animale", "TAB > Cambiar animal", "TAB > 切换动物",
          "TAB > 動物を切り替え", "TAB > Переключить животное"}},
        {"c_wasd",
         {"WASD > Movements", "WASD > Movimento", "WASD > Movimiento", "WASD > 移动", "WASD > 移動",
          "WASD > Движение"}},
        {"choose_first_army",
         {"Welcome to Zarnoth. Choose your first army type",
          "Benvenuto in Zarnoth. Scegli il tipo del tuo primo esercito",
          "Bienvenido a Zarnoth. Elige el tipo de tu primer ejército",
          "欢迎来到Zarnoth。请选择你的第一支军队类型",
          "Zarnothへようこそ。最初の軍のタイプを選んでください",
          "Добро пожаловать в Zarnoth. Выберите тип своей первой армии"}},
        {"confirm", {"Confirm", "Conferma", "Confirmar", "确认", "確認", "Подтвердить"}},
        {"continue", {"Continue", "Continua", "Continuar", "继续", "続ける", "Продолжить"}},
        {"controls", {"Controls", "Comandi", "Controles", "操作", "操作方法", "Управление"}},
        {"create", {"Create", "Crea", "Crear", "创建", "作成", "Создать"}},
        {"create_password",
         {"Create password...", "Crea password...", "Crear contraseña...", "创建密码...",
          "パスワードを作成...", "Создайте пароль..."}},
        {"creating_private_match",
         {"Creating private match...", "Creazione della partita privata...",
          "Creando partida privada...", "正在创建私人比赛...", "プライベートマッチを作成中...",
          "Создание закрытого матча..."}},
        {"create_private",
         {"Create private match", "Crea partita privata", "Crear partida privada", "创建私人比赛",
          "プライベートマッチを作成", "Создать закрытый матч"}},
        {"cutscene-1-1",
         {"The big day had arrived. The fighters came from all over the world to take part in "
          "the global Zarnoth Tournament...",
          "Il grande giorno era arrivato. I combattenti giungevano da tutto il mondo per "
          "partecipare al Torneo mondiale di Zarnoth...",
          "Había llegado el gran día. Los luchadores venían de todo el mundo para participar en "
          "el Torneo mundial de Zarnoth...",
          "重要的日子终于到来了。来自世界各地的战士齐聚于此，参加全球Zarnoth锦标赛……",
          "ついにその日がやって来た。世界中から集まった戦士たちが、Zarnoth世界大会に挑もうとして"
          "いた…",
          "Великий день настал. Бойцы со всего мира съехались, чтобы принять участие во "
          "всемирном турнире Zarnoth..."}},
        {"cutscene-1-2",
         {"The years of training in the forest had finally borne fruit. Your army was strong and "
          "vigorous.",
          "Gli anni di addestramento nella foresta avevano finalmente dato i loro frutti. Il tuo "
          "esercito era forte e vigoroso.",
          "Los años de entrenamiento en el bosque por fin habían dado sus frutos. Tu ejército era "
          "fuerte y vigoroso.",
          "多年在森林中的训练终于有了回报。你的军队强大而充满活力。",
          "森での長年の修行がついに実を結んだ。あなたの軍は強く、活気に満ちていた。",
          "Годы тренировок в лесу наконец принесли плоды. Ваша армия была сильна и полна сил."}},
        {"cutscene-1-3",
         {"Also, this time you had the immense power and technology of THE MACHINE. No other "
          "challenger had similar advantages. Or rather, not yet...",
          "Inoltre, questa volta avevi dalla tua l'immenso potere e la tecnologia della "
          "MACCHINA. Nessun altro sfidante aveva vantaggi simili. O meglio, non ancora...",
          "Además, esta vez contabas con el inmenso poder y la tecnología de LA MÁQUINA. Ningún "
          "otro aspirante tenía ventajas similares. O mejor dicho, todavía no...",
          "而且，这一次你拥有“机器”的强大力量和技术。没有其他挑战者拥有类似的优势。或者说，暂时"
          "还没有……",
          "しかも今回は、「マシン」の絶大な力と技術があった。これほどの強みを持つ挑戦者は他にいな"
          "かった。いや、まだいなかった、と言うべきか…",
          "К тому же на этот раз в вашем распоряжении были огромная мощь и технологии МАШИНЫ. "
          "Ни у одного другого претендента не было подобных преимуществ. Точнее, пока не было..."}},
        {"cutscene-2-1",
         {"On the fourth day a challenger appeared with non-standard animals. Someone else knew "
          "the secret of THE MACHINE.",
          "Il quarto giorno comparve uno sfidante con animali fuori dal comune. Qualcun altro "
          "conosceva il segreto della MACCHINA.",
          "El cuarto día apareció un aspirante con animales fuera de lo común. Alguien más "
          "conocía el secreto de LA MÁQUINA.",
          "第四天，一位带着非同寻常动物的挑战者出现了。还有其他人知道“机器”的秘密。",
          "4日目、普通ではない動物を連れた挑戦者が現れた。他にも「マシン」の秘密を知る者がいたの"
          "だ。",
          "На четвёртый день появился претендент с необычными животными. Кто-то ещё знал "
          "секрет МАШИНЫ."}},
        {"cutscene-3-1",
         {"The participants began to use unfair numbers of waves and enemies. The famous rules "
          "of the Zarnoth had been repeatedly violated, and the matches were no longer "
          "balanced...",
          "I partecipanti iniziarono a schierare un numero sleale di ondate e di nemici. Le "
          "celebri regole dello Zarnoth erano state violate più volte e gli scontri non erano "
          "più equilibrati...",
          "Los participantes empezaron a usar un número injusto de oleadas y enemigos. Las "
          "famosas reglas del Zarnoth se habían violado una y otra vez, y los combates ya no "
          "estaban equilibrados...",
          "参赛者开始使用数量不公平的波次和敌人。Zarnoth著名的规则屡遭违反，比赛已不再平衡……",
          "参加者たちは不公平な数のウェーブと敵を使い始めた。Zarnothの有名なルールは何度も破られ、"
          "試合はもはや公平ではなくなっていた…",
          "Участники начали выставлять нечестное количество волн и врагов. Знаменитые правила "
          "Zarnoth нарушались снова и снова, и бои больше не были равными..."}},
        {"cutscene-4-1",
         {"Army after army, creature after creature, the tournament was coming to an end. There "
          "were few survivors, but the remaining fighters were willing to do anything to win the "
          "prestigious tournament...",
          "Esercito dopo esercito, creatura dopo creatura, il torneo volgeva al termine. I "
          "sopravvissuti erano pochi, ma i combattenti rimasti erano disposti a tutto pur di "
          "vincere il prestigioso torneo...",
          "Ejército tras ejército, criatura tras criatura, el torneo llegaba a su fin. Quedaban "
          "pocos supervivientes, pero los luchadores restantes estaban dispuestos a todo con tal "
          "de ganar el prestigioso torneo...",
          "一支又一支军队，一只又一只生物，锦标赛即将落下帷幕。幸存者寥寥无几，但剩下的战士们为了"
          "赢得这项荣耀的锦标赛不惜一切代价……",
          "軍に次ぐ軍、生き物に次ぐ生き物。大会は終わりに近づいていた。生き残りはわずかだったが、"
          "残った戦士たちはこの名誉ある大会で優勝するためなら何でもする覚悟だった…",
          "Армия за армией, существо за существом — турнир подходил к концу. Выживших осталось "
          "немного, но оставшиеся бойцы были готовы на всё, чтобы победить в престижном "
          "турнире..."}},
        {"cutscene-5-1",
         {"Day 30. The time for the final match had arrived. The tension could be sniffed in "
          "the air, while the deployments were arranged in the battlefield.",
          "Giorno 30. Era giunta l'ora della finale. La tensione si poteva fiutare nell'aria, "
          "mentre gli schieramenti prendevano posto sul campo di battaglia.",
          "Día 30. Había llegado la hora del combate final. La tensión se respiraba en el aire "
          "mientras los ejércitos se desplegaban en el campo de batalla.",
          "第30天。决赛的时刻到了。双方正在战场上布阵，空气中弥漫着紧张的气息。",
          "30日目。決勝戦の時がやって来た。戦場に部隊が配置される中、空気には緊張が漂っていた。",
          "День 30. Пришло время финального боя. В воздухе витало напряжение, пока на поле "
          "битвы выстраивались войска."}},
        {"cutscene-6-1",
         {"The tournament had ended.", "Il torneo si era concluso.", "El torneo había terminado.",
          "比赛结束了。", "大会は終了しました。", "Турнир закончился."}},
        {"cutscene-6-2",
         {"The title of Zarnoth champion now had a name.",
          "Il titolo di campione di Zarnoth ora aveva un nome.",
          "El título de campeón de Zarnoth ya tenía nombre.", "Zarnoth冠军的头衔终于有了归属。",
          "Zarnothチャンピオンの称号は、ついにその持ち主を得た。",
          "Титул чемпиона Zarnoth обрёл своего обладателя."}},
        {"cutscene-6-3",
         {"Congratulations on your victory, coach. But many other champions are now waiting to "
          "challenge you in Multiplayer mode. Get ready.",
          "Congratulazioni per la vittoria, allenatore. Ma ora molti altri campioni ti aspettano "
          "per sfidarti in modalità Multigiocatore. Preparati.",
          "Enhorabuena por tu victoria, entrenador. Pero ahora muchos otros campeones te esperan "
          "para desafiarte en el modo Multijugador. Prepárate.",
          "恭喜你获得胜利，教练。但现在还有许多其他冠军等着在多人模式中挑战你。做好准备吧。",
          "優勝おめでとう、コーチ。だが今、多くのチャンピオンたちがマルチプレイヤーモードであなた"
          "に挑もうと待ち構えている。準備はいいか。",
          "Поздравляем с победой, тренер. Но теперь множество других чемпионов ждут, чтобы "
          "бросить вам вызов в режиме мультиплеера. Приготовьтесь."}},
        // The shop's daily offer on the main menu.
        {"daily_offer",
         {"Daily offer", "Offerta del giorno", "Oferta del día", "每日特惠", "本日のおすすめ",
          "Предложение дня"}},
        {"delete", {"Delete", "Elimina", "Eliminar", "删除", "削除", "Удалить"}},
        {"edit", {"Edit", "Modifica", "Editar", "编辑", "編集", "Изменить"}},
        {"edit_army_hint",
         {"Pick an animal in the list to add it. Click one in the garage (or Q/E) to remove it.",
          "Scegli un animale nella lista per aggiungerlo. Cliccane uno nel garage (o Q/E) per "
          "toglierlo.",
          "Elige un animal de la lista para añadirlo. Haz clic en uno del garaje (o Q/E) para "
          "quitarlo.",
          "在列表中选择动物加入军队。点击车库中的动物（或按Q/E）将其移除。",
          "リストから動物を選んで追加。ガレージの動物をクリック（またはQ/E）で外す。",
          "Выберите животное в списке, чтобы добавить его. Щёлкните по нему в гараже (или Q/E), "
          "чтобы убрать."}},
        {"editarmy",
         {"Edit Army", "Modifica esercito", "Editar ejército", "编辑军队", "軍を編成",
          "Редактировать армию"}},
        {"enjable_controller",
         {"Enable GamePad", "Abilita gamepad", "Activar mando", "启用手柄", "ゲームパッドを有効化",
          "Включить геймпад"}},
        {"experiments",
         {"Mix Animals", "Mescola animali", "Mezclar animales", "混合动物", "動物をミックス",
          "Смешать животных"}},
        {"findmatch",
         {"Find Match", "Trova partita", "Buscar partida", "寻找比赛", "マッチを探す",
          "Найти матч"}},
        {"friends", {"Friends", "Amici", "Amigos", "好友", "フレンド", "Друзья"}},
        {"fusion", {"Fusion", "Fusione", "Fusión", "融合", "融合", "Слияние"}},
        {"graphic_quality",
         {"Graphic Quality", "Qualità grafica", "Calidad gráfica", "画质", "グラフィック品質",
          "Качество графики"}},
        {"head", {"Head", "Testa", "Cabeza", "头部", "頭", "Голова"}},
        {"high", {"High", "Alta", "Alta", "高", "高", "Высокое"}},
        {"hold_spacebar_to_skip",
         {"Hold [SPACEBAR] to skip", "Tieni premuto [SPAZIO] per saltare",
          "Mantén pulsada la [BARRA ESPACIADORA] para saltar", "按住空格键跳过",
          "[スペースキー]長押しでスキップ", "Удерживайте [ПРОБЕЛ], чтобы пропустить"}},
        {"inser_password",
         {"Insert password...", "Inserisci password...", "Introduce la contraseña...",
          "输入密码...", "パスワードを入力...", "Введите пароль..."}},
        {"joinfriend",
         {"Join Friend", "Unisciti a un amico", "Unirse a un amigo", "加入好友", "フレンドに参加",
          "Присоединиться к другу"}},
        {"l-r-select_animal", {"", "", "", "", "", ""}},
        {"level_name_missing",
         {"Give the level a name first.", "Dai prima un nome al livello.",
          "Primero ponle un nombre al nivel.", "请先给关卡起个名字。",
          "先にレベルの名前を入力してください。", "Сначала дайте уровню название."}},
        {"loading...",
         {"Loading...", "Caricamento...", "Cargando...", "加载中...", "読み込み中...",
          "Загрузка..."}},
        {"language", {"Language", "Lingua", "Idioma", "语言", "言語", "Язык"}},
        {"log_into_server",
         {"Log into the server", "Accedi al server", "Iniciar sesión en el servidor", "登录服务器",
          "サーバーにログイン", "Войти на сервер"}},
        {"login", {"Login", "Accedi", "Iniciar sesión", "登录", "ログイン", "Вход"}},
        {"low", {"Low", "Bassa", "Baja", "低", "低", "Низкое"}},
        {"matchmaking",
         {"Matchmaking", "Ricerca avversari", "Emparejamiento", "匹配对手", "マッチメイキング",
          "Подбор игроков"}},
        {"max", {"Max", "Massima", "Máxima", "最高", "最高", "Максимальное"}},
        {"maybe_later",
         {"Maybe later", "Forse più tardi", "Quizás más tarde", "以后再说", "また後で",
          "Может быть, позже"}},
        {"menu", {"Menu", "Menu", "Menú", "菜单", "メニュー", "Меню"}},
        {"mission", {"Mission", "Missione", "Misión", "任务", "ミッション", "Миссия"}},
        {"mission_name",
         {"Mission name...", "Nome missione...", "Nombre de la misión...", "任务名称...",
          "ミッション名...", "Название миссии..."}},
        {"multiplayer",
         {"Multiplayer", "Multigiocatore", "Multijugador", "多人模式", "マルチプレイヤー",
          "Мультиплеер"}},
        {"music", {"Music", "Musica", "Música", "音乐", "音楽", "Музыка"}},
        {"no", {"No", "No", "No", "否", "いいえ", "Нет"}},
        {"orderanimal",
         {"Order Animal", "Ordina animale", "Pedir animal", "订购动物", "動物を注文",
          "Заказать животное"}},
        {"orderanimal_info",
         {"Would you like to buy a random animal? [-50 SP]",
          "Vuoi comprare un animale casuale? [-50 SP]",
          "¿Quieres comprar un animal aleatorio? [-50 SP]", "你想购买一只随机动物吗？[-50 SP]",
          "ランダムな動物を購入しますか？[-50 SP]", "Хотите купить случайное животное? [-50 SP]"}},
        {"pause", {"Pause", "Pausa", "Pausa", "暂停", "ポーズ", "Пауза"}},
        {"play", {"Play", "Gioca", "Jugar", "开始", "プレイ", "Играть"}},
        {"quit", {"Quit", "Esci", "Salir", "退出", "終了", "Выход"}},
        {"quit_question",
         {"Quit the game?", "Uscire dal gioco?", "¿Salir del juego?", "退出游戏吗？",
          "ゲームを終了しますか？", "Выйти из игры?"}},
        {"rate", {"Rate", "Valuta", "Valorar", "评分", "評価する", "Оценить"}},
        {"rate_game_suggestion",
         {"If you like the game, rate it on Steam so other potential challengers can find it "
          "out!",
          "Se il gioco ti piace, valutalo su Steam così che altri potenziali sfidanti possano "
          "scoprirlo!",
          "Si te gusta el juego, ¡valóralo en Steam para que otros posibles aspirantes puedan "
          "descubrirlo!",
          "如果你喜欢这款游戏，请在Steam上为它评分，让其他潜在的挑战者也能发现它！",
          "このゲームを気に入ったら、Steamで評価して、他の挑戦者たちにも見つけてもらおう！",
          "Если вам нравится игра, оцените её в Steam, чтобы другие потенциальные претенденты "
          "тоже могли её найти!"}},
        {"repeat_password",
         {"Confirm password...", "Conferma password...", "Confirmar contraseña...", "确认密码...",
          "パスワードを確認...", "Подтвердите пароль..."}},
        {"resume", {"Resume", "Riprendi", "Reanudar", "继续", "再開", "Продолжить"}},
        {"sandbox",
         {"Sandbox", "Modalità libera", "Modo libre", "沙盒模式", "サンドボックス", "Песочница"}},
        {"save", {"Save", "Salva", "Guardar", "保存", "保存", "Сохранить"}},
        {"settings", {"Settings", "Impostazioni", "Ajustes", "设置", "設定", "Настройки"}},
        {"share", {"Share", "Condividi", "Compartir", "分享", "共有", "Поделиться"}},
        {"singleplayer",
         {"Singleplayer", "Giocatore singolo", "Un jugador", "单人模式", "シングルプレイヤー",
          "Один игрок"}},
        {"spacebar_to_skip",
         {"Press [SPACEBAR] to skip", "Premi [SPAZIO] per saltare",
          "Pulsa la [BARRA ESPACIADORA] para saltar", "按空格键跳过",
          "[スペースキー]を押してスキップ", "Нажмите [ПРОБЕЛ], чтобы пропустить"}},
        {"stats", {"Stats", "Statistiche", "Estadísticas", "统计", "統計", "Статистика"}},
        {"tut_1",
         {"Welcome to Zarnoth. From now on, this will be your HQ. From here you will manage your "
          "army "
          "and your resources.",
          "Benvenuto su Zarnoth. Da ora in poi questo sarà il tuo quartier generale. Da qui "
          "gestirai il tuo esercito e le tue risorse.",
          "Bienvenido a Zarnoth. A partir de ahora, este será tu cuartel general. Desde aquí "
          "gestionarás tu ejército y tus recursos.",
          "欢迎来到Zarnoth。从现在起，这里就是你的总部。你将在这里管理你的军队和资源。",
          "Zarnothへようこそ。今日からここがあなたの本部だ。ここで軍と資源を管理しよう。",
          "Добро пожаловать в Zarnoth. Отныне это ваш штаб. Отсюда вы будете управлять своей "
          "армией и ресурсами."}},
        {"tut_2",
         {"Select 'Edit Army' to add/remove animals from your army and to edit your formation.",
          "Seleziona 'Modifica esercito' per aggiungere o rimuovere animali dal tuo esercito e "
          "per modificare la formazione.",
          "Selecciona 'Editar ejército' para añadir o quitar animales de tu ejército y para "
          "editar tu formación.",
          "选择“编辑军队”来添加或移除军队中的动物，并编辑你的阵型。",
          "「軍を編成」を選ぶと、軍に動物を追加・削除したり、陣形を編集したりできる。",
          "Выберите «Редактировать армию», чтобы добавлять животных в армию или убирать их и "
          "менять построение."}},
        {"tut_3",
         {"Select 'Mix Animals' to create new creatures mixing two different animals.",
          "Seleziona 'Mescola animali' per creare nuove creature mescolando due animali diversi.",
          "Selecciona 'Mezclar animales' para crear nuevas criaturas mezclando dos animales "
          "diferentes.",
          "选择“混合动物”，将两种不同的动物混合，创造出新的生物。",
          "「動物をミックス」を選ぶと、2種類の動物を混ぜて新しい生き物を作れる。",
          "Выберите «Смешать животных», чтобы создавать новых существ, смешивая двух разных "
          "животных."}},
        {"tut_4",
         {"Mixing animals costs 2 Science Points (SP). This icon shows how many SP you own.",
          "Mescolare animali costa 2 Punti Scienza (SP). Questa icona mostra quanti SP possiedi.",
          "Mezclar animales cuesta 2 Puntos de Ciencia (SP). Este icono muestra cuántos SP "
          "tienes.",
          "混合动物需要花费2点科学点数（SP）。这个图标显示你拥有多少SP。",
          "動物のミックスには2サイエンスポイント（SP）が必要だ。このアイコンは所持しているSPを示"
          "している。",
          "Смешивание животных стоит 2 очка науки (SP). Этот значок показывает, сколько у вас "
          "SP."}},
        {"tut_5",
         {"Select 'Order Animal' to buy a new random animal. Ordering an animal costs 5 SP.",
          "Seleziona 'Ordina animale' per comprare un nuovo animale casuale. Ordinare un animale "
          "costa 5 SP.",
          "Selecciona 'Pedir animal' para comprar un nuevo animal aleatorio. Pedir un animal "
          "cuesta 5 SP.",
          "选择“订购动物”来购买一只新的随机动物。订购一只动物需要花费5 SP。",
          "「動物を注文」を選ぶと、新しい動物をランダムで購入できる。動物の注文には5 SPが必要だ。",
          "Выберите «Заказать животное», чтобы купить новое случайное животное. Заказ животного "
          "стоит 5 SP."}},
        {"tut_6",
         {"From 'Singleplayer' menu you will play the campaign missions.",
          "Dal menu 'Giocatore singolo' giocherai le missioni della campagna.",
          "Desde el menú 'Un jugador' jugarás las misiones de la campaña.",
          "在“单人模式”菜单中，你可以进行战役任务。",
          "「シングルプレイヤー」メニューではキャンペーンのミッションをプレイできる。",
          "В меню «Один игрок» вы будете проходить миссии кампании."}},
        {"tut_7",
         {"From 'Multiplayer' menu you will challenge your friend's army, or you will fight "
          "random players online.",
          "Dal menu 'Multigiocatore' sfiderai l'esercito dei tuoi amici o combatterai online "
          "contro giocatori casuali.",
          "Desde el menú 'Multijugador' desafiarás al ejército de tus amigos o lucharás en línea "
          "contra jugadores aleatorios.",
          "在“多人模式”菜单中，你可以挑战好友的军队，或在线与随机玩家对战。",
          "「マルチプレイヤー」メニューでは、フレンドの軍に挑んだり、オンラインでランダムなプレイ"
          "ヤーと戦ったりできる。",
          "В меню «Мультиплеер» вы сможете бросить вызов армии друга или сразиться со "
          "случайными игроками онлайн."}},
        {"tut_8",
         {"From 'Sandbox' menu you will test your army against a custom army. You will also be "
          "able "
          "to create new levels here.",
          "Dal menu 'Modalità libera' metterai alla prova il tuo esercito contro un esercito "
          "personalizzato. Qui potrai anche creare nuovi livelli.",
          "Desde el menú 'Modo libre' pondrás a prueba tu ejército contra un ejército "
          "personalizado. Aquí también podrás crear nuevos niveles.",
          "在“沙盒模式”菜单中，你可以让你的军队与自定义军队对战。你还可以在这里创建新关卡。",
          "「サンドボックス」メニューでは、カスタム軍を相手に自分の軍を試せる。ここでは新しいレベ"
          "ルを作ることもできる。",
          "В меню «Песочница» вы сможете испытать свою армию против пользовательской армии. "
          "Здесь же можно создавать новые уровни."}},
        {"tut_9",
         {"Now let's get into battle!", "Ora proviamo a scendere in battaglia!",
          "¡Ahora vamos a entrar en batalla!", "现在让我们投入战斗吧！", "さあ、戦いに出てみよう！",
          "А теперь попробуем вступить в бой!"}},
        {"tut_b1",
         {"Use W-A-S-D to move your animal, and SPACEBAR to attack.",
          "Usa W-A-S-D per muovere il tuo animale e SPAZIO per attaccare.",
          "Usa W-A-S-D para mover a tu animal y la BARRA ESPACIADORA para atacar.",
          "使用W-A-S-D移动你的动物，按空格键攻击。",
          "W-A-S-Dで動物を移動し、スペースキーで攻撃しよう。",
          "Используйте W-A-S-D, чтобы управлять животным, и ПРОБЕЛ, чтобы атаковать."}},
        {"tut_b2",
         {"Press Q/E to dodge enemy attacks", "Premi Q/E per schivare gli attacchi nemici",
          "Presiona Q/E para esquivar los ataques enemigos", "按Q/E躲避敌人的攻击",
          "Q/Eで敵の攻撃をかわそう", "Нажимайте Q/E, чтобы уклоняться от атак врага"}},
        {"tut_b3",
         {"Press TAB to switch to another unit", "Premi TAB per passare a un'altra unità",
          "Presiona TAB para cambiar a otra unidad", "按TAB切换到另一个单位",
          "TABで別のユニットに切り替え", "Нажмите TAB, чтобы переключиться на другого бойца"}},
        {"tut_b4",
         {"Make sure to attack an enemy weak to your attacks. Press F to see your attacks.",
          "Assicurati di attaccare un nemico vulnerabile ai tuoi attacchi. Premi F per vedere i "
          "tuoi attacchi.",
          "Asegúrate de atacar a un enemigo débil contra tus ataques. Presiona F para ver tus "
          "ataques.",
          "一定要攻击被你的攻击克制的敌人。按F查看你的攻击。",
          "自分の攻撃に弱い敵を狙おう。Fキーで自分の攻撃を確認できる。",
          "Старайтесь атаковать врага, уязвимого к вашим атакам. Нажмите F, чтобы увидеть свои "
          "атаки."}},
        {"tut_b5",
         {"Great! You can see those and other game controls on Pause Menu.",
          "Ottimo! Puoi vedere questi e altri comandi di gioco nel menu di pausa.",
          "¡Genial! Puedes ver estos y otros controles del juego en el menú de pausa.",
          "很好！你可以在暂停菜单中查看这些以及其他游戏操作。",
          "いいぞ！これらを含む操作方法はポーズメニューで確認できる。",
          "Отлично! Это и другое управление можно посмотреть в меню паузы."}},
        {"tut_b6",
         {"Your army is pretty weak. Win some battles, gain some SP, buy or create new animals "
          "and add them to your deployment!",
          "Il tuo esercito è piuttosto debole. Vinci qualche battaglia, guadagna un po' di SP, "
          "compra o crea nuovi animali e aggiungili al tuo schieramento!",
          "Tu ejército es bastante débil. ¡Gana algunas batallas, consigue SP, compra o crea "
          "nuevos animales y añádelos a tu despliegue!",
          "你的军队相当弱。赢下几场战斗，获得一些SP，购买或创造新的动物，并把它们加入你的部署！",
          "あなたの軍はかなり弱い。戦いに勝ってSPを稼ぎ、新しい動物を購入または作成して部隊に加"
          "えよう！",
          "Ваша армия довольно слаба. Выиграйте несколько битв, заработайте SP, купите или "
          "создайте новых животных и добавьте их в своё войско!"}},
        {"user_interface",
         {"User Interface", "Interfaccia utente", "Interfaz de usuario", "用户界面",
          "ユーザーインターフェース", "Интерфейс"}},
        {"volume", {"Volume", "Volume", "Volumen", "音量", "音量", "Громкость"}},
        {"why_to_login",
         {"If you are logged in you will have access to all network features "
          "such as multiplayer matches and online data saving.",
          "Se effettui l'accesso potrai usare tutte le funzionalità di rete, come le partite "
          "multigiocatore e il salvataggio dei dati online.",
          "Si inicias sesión podrás acceder a todas las funciones de red, como las partidas "
          "multijugador y el guardado de datos en línea.",
          "登录后，你将可以使用所有网络功能，例如多人比赛和在线数据保存。",
          "ログインすると、マルチプレイヤーマッチやオンラインデータ保存など、すべてのネットワーク"
          "機能を利用できる。",
          "Войдя в систему, вы получите доступ ко всем сетевым функциям, таким как матчи в "
          "мультиплеере и сохранение данных онлайн."}},
        {"why_to_signin",
         {"With an account you will have access to all network features such as "
          "multiplayer matches and online saves.",
          "Con un account potrai usare tutte le funzionalità di rete, come le partite "
          "multigiocatore e il salvataggio dei dati online.",
          "Con una cuenta podrás acceder a todas las funciones de red, como las partidas "
          "multijugador y el guardado de datos en línea.",
          "拥有账号后，你将可以使用所有网络功能，例如多人比赛和在线数据保存。",
          "アカウントがあれば、マルチプレイヤーマッチやオンラインデータ保存など、すべてのネットワ"
          "ーク機能を利用できる。",
          "С учётной записью вы получите доступ ко всем сетевым функциям, таким как матчи в "
          "мультиплеере и сохранение данных онлайн."}},
        {"epilogue", {"Epilogue", "Epilogo", "Epílogo", "尾声", "エピローグ", "Эпилог"}},
        {"epilogue_info",
         {"The end of the story", "La fine della storia", "El final de la historia", "故事的结局",
          "物語の結末", "Конец истории"}},
        {"online_defeat",
         {"Defeat against {0}. Rating {1} -> {2}", "Sconfitta contro {0}. Punteggio {1} -> {2}",
          "Derrota contra {0}. Puntuación {1} -> {2}", "败给{0}。积分 {1} -> {2}",
          "{0}に敗北。レーティング {1} -> {2}", "Поражение от {0}. Рейтинг {1} -> {2}"}},
        {"online_draw",
         {"Draw against {0}. Rating {1} -> {2}", "Pareggio contro {0}. Punteggio {1} -> {2}",
          "Empate contra {0}. Puntuación {1} -> {2}", "与{0}战平。积分 {1} -> {2}",
          "{0}と引き分け。レーティング {1} -> {2}", "Ничья с {0}. Рейтинг {1} -> {2}"}},
        {"online_enter_code",
         {"Enter your friend's code first.", "Inserisci prima il codice del tuo amico.",
          "Introduce primero el código de tu amigo.", "请先输入好友的代码。",
          "先にフレンドのコードを入力しよう。", "Сначала введите код друга."}},
        {"online_failed",
         {"The online match failed: {0}", "La partita online non è riuscita: {0}",
          "La partida en línea ha fallado: {0}", "在线比赛失败：{0}",
          "オンラインマッチに失敗した：{0}", "Онлайн-матч не удался: {0}"}},
        {"online_friend_defeat",
         {"Defeat against {0} in a friendly match.", "Sconfitta contro {0} in un'amichevole.",
          "Derrota contra {0} en un amistoso.", "友谊赛中败给{0}。", "フレンドマッチで{0}に敗北。",
          "Поражение от {0} в дружеском матче."}},
        {"online_friend_draw",
         {"Draw against {0} in a friendly match.", "Pareggio contro {0} in un'amichevole.",
          "Empate contra {0} en un amistoso.", "友谊赛中与{0}战平。",
          "フレンドマッチで{0}と引き分け。", "Ничья с {0} в дружеском матче."}},
        {"online_friend_victory",
         {"Victory against {0} in a friendly match.", "Vittoria contro {0} in un'amichevole.",
          "Victoria contra {0} en un amistoso.", "友谊赛中战胜{0}。", "フレンドマッチで{0}に勝利。",
          "Победа над {0} в дружеском матче."}},
        {"online_finding_match",
         {"Finding a match...", "Ricerca di una partita...", "Buscando partida...",
          "正在寻找比赛...", "マッチを検索中...", "Поиск матча..."}},
        {"online_joining_friend",
         {"Joining your friend's match...", "Ingresso nella partita del tuo amico...",
          "Uniéndote a la partida de tu amigo...", "正在加入好友的比赛...",
          "フレンドのマッチに参加中...", "Подключение к матчу друга..."}},
        {"online_needs_service",
         {"Online play needs an online service, and none is set up. Run zarnoth-server on a "
          "computer of your network and point the game to it (see \"Online play\" in the "
          "player guide). Until then these buttons stay off.",
          "Il gioco online richiede un servizio online e non ne è configurato nessuno. Avvia "
          "zarnoth-server su un computer della tua rete e indica al gioco il suo indirizzo (vedi "
          "\"Gioco online\" nella guida). Fino ad allora questi pulsanti restano disattivati.",
          "El juego en línea necesita un servicio en línea y no hay ninguno configurado. Ejecuta "
          "zarnoth-server en un ordenador de tu red e indica al juego su dirección (consulta "
          "\"Juego en línea\" en la guía). Hasta entonces estos botones están desactivados.",
          "在线游戏需要在线服务，但目前尚未设置。请在你网络中的一台电脑上运行 zarnoth-server，"
          "并让游戏连接到它（见玩家指南中的“在线游戏”）。在此之前，这些按钮不可用。",
          "オンラインプレイにはオンラインサービスが必要だが、まだ設定されていない。ネットワーク内の"
          "パソコンで zarnoth-server を起動し、ゲームにその場所を指定しよう（プレイヤーガイドの"
          "「オンラインプレイ」を参照）。それまでこれらのボタンは使えない。",
          "Для игры по сети нужен онлайн-сервис, а он не настроен. Запустите zarnoth-server на "
          "компьютере вашей сети и укажите игре его адрес (см. «Игра по сети» в руководстве). "
          "До тех пор эти кнопки отключены."}},
        {"online_not_counted",
         {"The match was not counted: {0}", "La partita non è stata conteggiata: {0}",
          "La partida no se ha contado: {0}", "本场比赛未计入：{0}",
          "この試合は記録されなかった：{0}", "Матч не засчитан: {0}"}},
        {"online_private_code",
         {"Your private match's code: {0}. A friend enters it beside Join Friend.",
          "Codice della tua partita privata: {0}. Un amico lo inserisce accanto a Unisciti a un "
          "amico.",
          "Código de tu partida privada: {0}. Un amigo lo introduce junto a Unirse a un amigo.",
          "你的私人比赛代码：{0}。好友在“加入好友”旁输入它。",
          "プライベートマッチのコード：{0}。フレンドは「フレンドに参加」の横に入力する。",
          "Код вашего закрытого матча: {0}. Друг вводит его рядом с «Присоединиться к другу»."}},
        {"friend_code",
         {"Friend's code...", "Codice dell'amico...", "Código del amigo...", "好友代码...",
          "フレンドのコード...", "Код друга..."}},
        {"online_victory",
         {"Victory against {0}. Rating {1} -> {2}", "Vittoria contro {0}. Punteggio {1} -> {2}",
          "Victoria contra {0}. Puntuación {1} -> {2}", "战胜{0}。积分 {1} -> {2}",
          "{0}に勝利。レーティング {1} -> {2}", "Победа над {0}. Рейтинг {1} -> {2}"}},
        {"online_opponent",
         {"Your opponent: {0} (rating {1}). The battle is yours to fight.",
          "Il tuo avversario: {0} (punteggio {1}). La battaglia è tua.",
          "Tu rival: {0} (puntuación {1}). La batalla es tuya.",
          "你的对手：{0}（积分 {1}）。这场战斗由你来打。",
          "対戦相手：{0}（レーティング {1}）。この戦いは君が戦う。",
          "Ваш соперник: {0} (рейтинг {1}). Эту битву ведёте вы."}},
        {"online_recent_pick",
         {"Recent opponents and friends...", "Avversari e amici recenti...",
          "Rivales y amigos recientes...", "最近的对手和好友...", "最近の対戦相手とフレンド...",
          "Недавние соперники и друзья..."}},
        {"online_recent_none",
         {"No recent opponents yet", "Ancora nessun avversario recente",
          "Aún no hay rivales recientes", "还没有最近的对手", "最近の対戦相手はまだいない",
          "Недавних соперников пока нет"}},
        {"online_recent_entry",
         {"{0} ({1})", "{0} ({1})", "{0} ({1})", "{0}（{1}）", "{0}（{1}）", "{0} ({1})"}},
        {"online_recent_friend",
         {"{0} (friend, {1})", "{0} (amico, {1})", "{0} (amigo, {1})", "{0}（好友，{1}）",
          "{0}（フレンド、{1}）", "{0} (друг, {1})"}},
        {"online_verifying",
         {"The service is playing the battle's replay again...",
          "Il servizio sta rigiocando la registrazione della battaglia...",
          "El servicio está repitiendo la grabación de la batalla...",
          "服务正在重放这场战斗的录像……", "サービスが戦いのリプレイを再生している…",
          "Сервис заново проигрывает запись битвы..."}},
        {"online_verified",
         {"Verified: the service's replay of the battle ended as yours did.",
          "Verificata: la registrazione rigiocata dal servizio è finita come la tua battaglia.",
          "Verificada: la repetición del servicio terminó como tu batalla.",
          "已验证：服务重放的战斗与你的战斗结果相同。",
          "検証済み：サービスのリプレイは君の戦いと同じ結末になった。",
          "Проверено: повтор битвы на сервисе закончился так же, как ваша битва."}},
        {"random_mission_named",
         {"Random mission: {0}", "Missione casuale: {0}", "Misión aleatoria: {0}", "随机任务：{0}",
          "ランダムミッション：{0}", "Случайная миссия: {0}"}},
        {"reward_left",
         {"{0} left", "ancora {0}", "quedan {0}", "剩{0}次", "残り{0}回", "ещё {0}"}},
        {"reward_next_in", {"in {0}", "tra {0}", "en {0}", "{0}后", "あと{0}", "через {0}"}},
        {"reward_not_yet",
         {"This reward opens again in {0}.", "Questa ricompensa torna disponibile tra {0}.",
          "Esta recompensa vuelve a estar disponible en {0}.", "该奖励将在{0}后重新开放。",
          "この報酬は{0}後に再び受け取れる。", "Эта награда снова станет доступна через {0}."}},
        {"sp_needed",
         {"It costs {0} SP and you have {1} SP.", "Costa {0} SP e ne hai {1}.",
          "Cuesta {0} SP y tienes {1} SP.", "需要{0} SP，你只有{1} SP。",
          "{0} SP必要だが、所持は{1} SP。", "Нужно {0} SP, а у вас {1} SP."}},
        {"with_price",
         {"{0} ({1} SP)", "{0} ({1} SP)", "{0} ({1} SP)", "{0}（{1} SP）", "{0}（{1} SP）",
          "{0} ({1} SP)"}},
        {"yes", {"Yes", "Sì", "Sí", "是", "はい", "Да"}},
        {"zarnoth", {"Zarnoth", "Zarnoth", "Zarnoth", "Zarnoth", "Zarnoth", "Zarnoth"}},
    };
    // Hands out a reference to the static map, so nothing is copied and references to its rows
    // stay valid until static objects are destroyed at program exit. Placeholders are still raw
    // here: for "online_victory", the values Ann, 1200 and 1215 have to turn "Victory against {0}.
    // Rating {1} -> {2}" into "Victory against Ann. Rating 1200 -> 1215", so a changed translation
    // must keep the same numbers, though it may reorder them. Some rows also quote others: "tut_2"
    // names the button text of "editarmy" in each language, so the two are changed together.
    return table;
}

}  // namespace zarnoth
