/*
 * Gathers the menu's component registrations in a single call.
 */
#include "menu/MenuComponents.h"

#include "host/AdButtons.h"
#include "input/BackButton.h"
#include "menu/ButtonClose.h"
#include "menu/ButtonReturn.h"
#include "menu/LoadingPanel.h"
#include "menu/MenuPictures.h"
#include "menu/MobilePhoneUI.h"
#include "menu/RateGame.h"
#include "menu/Splansh.h"
#include "menu/TouchJoystick.h"

namespace zarnoth {

void RegisterMenuComponents() {
    // LoadingPanel looks its pictures up when a layout attaches it and throws if a set has none,
    // so they must be registered before such a layout is built.
    menu_pictures::Register();
    BackButton::RegisterLayoutComponent();
    ButtonClose::RegisterLayoutComponent();
    ButtonReturn::RegisterLayoutComponent();
    Splansh::RegisterLayoutComponent();
    LoadingPanel::RegisterLayoutComponent();
    TouchJoystick::RegisterLayoutComponent();
    MobilePhoneUI::RegisterLayoutComponent();
    RateGame::RegisterLayoutComponent();
    RegisterAdButtons();
}

}  // namespace zarnoth
