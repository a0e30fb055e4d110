/*
 * Answers questions about species and body-head pairs from the current session's catalogue.
 * Lookups by index go through Get, whose null result the pair functions turn into 0 or a body-only
 * answer before handing the stats to the free functions of the same names.
 */
#include "catalogue/SpeciesTable.h"

#include "catalogue/FusionRules.h"
#include "core/SessionPart.h"

namespace zarnoth {

SpeciesTable& SpeciesTable::current() {
    return SessionPart<SpeciesTable>();
}

int SpeciesTable::Count() {
    return static_cast<int>(current().entries.size());
}

// The pointer leads into the vector itself, so adding or removing entries can invalidate it; look
// it up again after such a change.
const SpeciesEntry* SpeciesTable::Get(int index) {
    const std::vector<SpeciesEntry>& entries = current().entries;
    if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<size_t>(index)];
}

SpeciesEntry SpeciesEntry::Of(const SpeciesRow& row) {
    SpeciesEntry entry;
    entry.animal = row.animal;
    entry.nameID = row.nameID;
    entry.rarity = row.rarity;
    entry.price = row.price;
    entry.mass = row.body.mass;
    entry.bodyPartlife = row.body.partlife;
    entry.headPartlife = row.head.partlife;
    return entry;
}

int SpeciesTable::Getrarity(int index1, int index2) {
    const SpeciesEntry* body = Get(index1);
    const SpeciesEntry* head = Get(index2);
    if (!body || !head) return 0;
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide. The last argument tells it whether both parts are one species.
    return ::zarnoth::Getrarity(body->rarity, head->rarity, index1 == index2);
}

int SpeciesTable::GetMass(int body, int head) {
    const SpeciesEntry* bodyEntry = Get(body);
    if (!bodyEntry) return 0;
    const SpeciesEntry* headEntry = Get(head);
    if (!headEntry) return ::zarnoth::GetMass(bodyEntry->mass);
    return ::zarnoth::GetMass(bodyEntry->mass, headEntry->mass);
}

int SpeciesTable::GetPartLife(int body, int head) {
    const SpeciesEntry* bodyEntry = Get(body);
    if (!bodyEntry) return 0;
    const SpeciesEntry* headEntry = Get(head);
    if (!headEntry) return ::zarnoth::GetPartLife(bodyEntry->bodyPartlife);
    // Sameness is judged here by the animal stored in the entries, not by comparing the indices as
    // Getrarity does.
    return ::zarnoth::GetPartLife(bodyEntry->bodyPartlife, headEntry->headPartlife,
                                  bodyEntry->animal == headEntry->animal);
}

}  // namespace zarnoth
