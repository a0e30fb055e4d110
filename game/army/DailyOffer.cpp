/*
 * Picks a species from the local date, shows it with a price that shifts by the day, and sells it.
 * ShowOffer stores the species in `index`, and BuyAnimal sells that stored species, so the offer
 * must have been shown first. A purchase passes through the menu's readiness check, the payment,
 * the start of a save and the show, in that order. Date and price are static functions, the same
 * for each slot.
 */
#include "army/DailyOffer.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "army/GetAnimalSequence.h"
#include "army/MoneyIconCounter.h"
#include "catalogue/SpeciesTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "persistence/PersistenData.h"
#include "render/SpeciesIcons.h"

namespace zarnoth {

int DailyOffer::DayOfYear() {
    const engine::LocalDate today = engine::SystemInfo::Today();
    static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // Gregorian leap years: 2000 is one, 1900 is not. The extra day counts only from March on, so
    // 1 March is 59 + 1 = 60, or 61 in a leap year.
    const bool leap = (today.year % 4 == 0 && today.year % 100 != 0) || today.year % 400 == 0;
    // Keeps the table index within 0 to 11 whatever month the platform reports.
    const int month = today.month < 1 ? 1 : (today.month > 12 ? 12 : today.month);
    return kDaysBefore[month - 1] + today.day + (leap && month > 2 ? 1 : 0);
}

// The offset runs from -2 to +2 and repeats every five days: on day 61 it is 183 mod 5 - 2 = +1.
// An unknown species counts as price 0 and so costs at least 1.
int DailyOffer::GetAnimalSellPrice(int species) {
    const SpeciesEntry* row = SpeciesTable::Get(species);
    const int base = row ? row->price : 0;
    // Never free, nor paid to take: a price of 1 or 2 moved down still costs 1.
    return std::max(1, base + (DayOfYear() * 3) % 5 - 2);
}

void DailyOffer::ShowOffer() {
    auto find = [this](const std::string& path) -> engine::GameObject* {
        engine::Transform* t = path.empty() ? nullptr : transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    // The parts are looked up only while unset, so ones assigned directly win over the paths.
    if (!price)
        if (engine::GameObject* go = find(pricePath)) price = go->GetComponent<engine::Text>();
    if (!icon)
        if (engine::GameObject* go = find(iconPath)) icon = go->GetComponent<engine::Image>();
    const int n = SpeciesTable::Count();
    // An empty catalogue would make the modulo below divide by zero.
    if (n == 0) return;
    // With 40 species, day 61 and shift 2 this is (61 + 2 * 8) mod 40 = 37. With fewer than five
    // species n / 5 is 0, and the shift has no effect.
    index = (DayOfYear() + shift * (n / 5)) % n;
    if (price) price->SetText(std::to_string(GetAnimalSellPrice(index) * 10) + " SP");
    if (icon) icon->sprite = SpeciesIcons::GetSprite(index);
}

void DailyOffer::BuyAnimal() {
    if (index < 0) return;
    if (!sequence_) {
        engine::Log::Error("The daily offer has no menu to hand the animal to; nothing bought");
        return;
    }
    // A menu change under way would drop the show: nothing is charged for it.
    if (!sequence_->ReadyToShow()) return;
    // The same ten-fold amount as on the label; if the payment fails, nothing is saved or shown.
    if (!MoneyIconCounter::TrySpend(GetAnimalSellPrice(index) * 10)) return;
    StartCoroutine(PersistenData::SaveRoutine(false, {}));
    sequence_->ShowGetAnimalUI(index);
}

void DailyOffer::RegisterLayoutComponent() {
    engine::UiComponents::Register(
        "DailyOffer",
        [](engine::GameObject& element, const std::map<std::string, std::string>& args) {
            auto* offer = element.AddComponent<DailyOffer>();
            for (const auto& [field, value] : args) {
                if (field == "shift") {
                    offer->shift = std::stoi(value);
                } else if (field == "price") {
                    offer->pricePath = value;
                } else if (field == "icon") {
                    offer->iconPath = value;
                } else {
                    throw std::invalid_argument("DailyOffer has no field \"" + field + "\"");
                }
            }
        });
    engine::UiHandlers::Register("DailyOffer.BuyAnimal", [](const engine::UiEventArgs& args) {
        // The press may come from a button nested in the offer, so the search climbs from the
        // sender to the nearest DailyOffer and stops there.
        for (engine::Transform* t = args.sender ? args.sender->transform() : nullptr; t;
             t = t->parent())
            if (auto* offer = t->gameObject()->GetComponent<DailyOffer>()) {
                offer->BuyAnimal();
                return;
            }
    });
}

}  // namespace zarnoth
