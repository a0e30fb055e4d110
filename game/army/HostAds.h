#pragma once

namespace zarnoth {

// The requests the battle's end makes to the host activity. Here they only write their
// log lines; the host bridge answers them on Android.
class AndroidTool {
  public:
    static AndroidTool& single();
    // The interstitial advertisement ("ChaPing").
    void Ad2Func();
};

struct Advertisment {
    // The result panel's menu button.
    static void ShowInsertAdWhileBtnMenuClicked();
    // The edit-army menu's spear, row and rows formations.
    static void ShowInsertAdWhileEditArmyClicked();
};

}  // namespace zarnoth
