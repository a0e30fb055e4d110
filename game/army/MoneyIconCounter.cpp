#include "army/MoneyIconCounter.h"

#include <cstdint>

#include "core/EventManager.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

void MoneyIconCounter::AddSPMoneyCount(int delta) {
    if (!PersistenData::gameData) return;
    // In 64 bits, so a large prize cannot wrap the balance.
    const long long balance = static_cast<long long>(PersistenData::gameData->SP) + delta;
    PersistenData::gameData->SP =
        static_cast<std::int32_t>(balance < 0 ? 0 : (balance > INT32_MAX ? INT32_MAX : balance));
    EventManager::InvokByMethodName("MoneyUpdated");
}

}  // namespace zarnoth
