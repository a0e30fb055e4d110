#pragma once

namespace zarnoth {

// The player's SP. AddSPMoneyCount is the one way the balance changes.
struct MoneyIconCounter {
    // Adds `delta` (which may be negative) to the loaded progress record, never leaving it
    // below 0, and raises "MoneyUpdated". Nothing happens without a loaded record. It does
    // not save.
    static void AddSPMoneyCount(int delta);
};

}  // namespace zarnoth
