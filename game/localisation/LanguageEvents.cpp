#include "localisation/LanguageEvents.h"

#include <utility>

#include "core/EventManager.h"

namespace zarnoth {

namespace {

std::function<void()>& LanguageUpdatedHook() {
    static std::function<void()> hook = [] { EventManager::InvokByMethodName("LanguageUpdated"); };
    return hook;
}

std::function<void()>& ShowCurrentLanguageInSettingsHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void RaiseLanguageUpdated() {
    if (const auto& hook = LanguageUpdatedHook()) hook();
}

std::function<void()> SetLanguageUpdatedHook(std::function<void()> hook) {
    return std::exchange(LanguageUpdatedHook(), std::move(hook));
}

void ShowCurrentLanguageInSettings() {
    if (const auto& hook = ShowCurrentLanguageInSettingsHook()) hook();
}

std::function<void()> SetShowCurrentLanguageInSettingsHook(std::function<void()> hook) {
    return std::exchange(ShowCurrentLanguageInSettingsHook(), std::move(hook));
}

}  // namespace zarnoth
