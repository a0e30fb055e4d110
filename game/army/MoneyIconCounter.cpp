/*
 * Keeps the SP balance in the loaded game record and shows it. TrySpend checks the price first and
 * then pays through AddSPMoneyCount with a negative delta, so gains and costs share one clamp and
 * one moneyUpdated event. An enabled counter answers that event by reading the record again and
 * holds no balance of its own.
 */
#include "army/MoneyIconCounter.h"

#include <cstdint>
#include <map>
#include <string>

#include "core/ColorMess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "localisation/Language.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

void MoneyIconCounter::AddSPMoneyCount(int delta) {
    std::optional<GameData>& gameData = PersistenData::records().gameData;
    if (!gameData) return;
    // In 64 bits, so a large prize cannot wrap the balance.
    const long long balance = static_cast<long long>(gameData->SP) + delta;
    // The sum is clamped before it is narrowed: 30 SP with a delta of -50 gives 0, not -20.
    gameData->SP =
        static_cast<std::int32_t>(balance < 0 ? 0 : (balance > INT32_MAX ? INT32_MAX : balance));
    EventManager::Raise(&EventManager::moneyUpdated);
}

bool MoneyIconCounter::TrySpend(int price) {
    const std::optional<GameData>& gameData = PersistenData::records().gameData;
    const int balance = gameData ? gameData->SP : 0;
    // Without a record even a price of 0 is refused. A negative price is refused too, since paying
    // it would add SP.
    if (!gameData || price < 0 || balance < price) {
        AddMessColor(
            Language::notEnoughSP() + " " +
                Language::Format("sp_needed", {std::to_string(price), std::to_string(balance)}),
            engine::Color::red());
        return false;
    }
    AddSPMoneyCount(-price);
    return true;
}

void MoneyIconCounter::ShowSPUI() {
    const std::optional<GameData>& gameData = PersistenData::records().gameData;
    if (!gameData || transform()->childCount() == 0) return;
    if (auto* text = transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
        text->SetText(std::to_string(gameData->SP));
}

void MoneyIconCounter::OnEnable() {
    onMoneyUpdated_ = EventManager::Listen(&EventManager::moneyUpdated, [this] { ShowSPUI(); });
    // The event reports later changes only, so the current balance has to be read once here.
    ShowSPUI();
}

void MoneyIconCounter::OnDisable() {
    onMoneyUpdated_.Reset();
}

void MoneyIconCounter::RegisterLayoutComponent() {
    engine::UiComponents::Register(
        "MoneyIconCounter",
        [](engine::GameObject& element, const std::map<std::string, std::string>&) {
            element.AddComponent<MoneyIconCounter>();
        });
}

}  // namespace zarnoth
