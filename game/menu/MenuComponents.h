#pragma once

namespace zarnoth {

// Registers the small UI components that layouts attach by type name (BackButton,
// ButtonClose, ButtonReturn, Splansh, LoadingPanel, TouchJoystick, MobilePhoneUI,
// RateGame), the rate prompt's button handlers and the pictures they show.
void RegisterMenuComponents();

}  // namespace zarnoth
