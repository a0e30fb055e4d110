/*
 * Answers each advertisement request with one line in the log and shows nothing itself; the shared
 * tool object is created on the first call to single().
 */
#include "army/HostAds.h"

#include "engine/core/Log.h"

namespace zarnoth {

AndroidTool& AndroidTool::single() {
    static AndroidTool tool;
    return tool;
}

void AndroidTool::Ad2Func() {
    engine::Log::Info("插屏广告");
}

void Advertisment::ShowInsertAdWhileBtnMenuClicked() {
    engine::Log::Info("战斗结束，点击“菜单”返回游戏主页时。点击菜单按钮，弹出插屏广告。");
}

void Advertisment::ShowInsertAdWhileEditArmyClicked() {
    engine::Log::Info("编辑军队：矛，行，2行，3行 （后4个）点击时，弹出广告。");
}

}  // namespace zarnoth
