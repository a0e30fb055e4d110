// Routines for the self-test of routine-pointers: each marked line must be found, and no
// other.
#include "engine/core/Routine.h"

engine::Routine HeldRow(Menu& menu) {
    Row* row = menu.FirstRow();  // held: plain pointer
    co_await engine::WaitForSeconds{0.1f};
    row->Slide();
}

engine::Routine HeldList(Menu& menu) {
    const std::vector<Row*> rows = menu.Rows();  // held: list of plain pointers
    for (std::size_t i = 0; i < rows.size(); ++i) {
        co_await engine::WaitForFixedUpdate{};
    }
}

engine::Routine HeldAroundTheLoop(engine::GameObject& panel) {
    engine::Transform* window = panel.transform()->GetChild(0);  // held: plain pointer
    while (true) {
        window->SetAsLastSibling();
        co_await engine::WaitForFixedUpdate{};
    }
}

engine::Routine HeldReference() {
    auto& unit = *Units().front();  // held: reference
    co_await engine::NextFrame{};
    unit.Stop();
}

engine::Routine Fine(const Menu& menu, int count) {
    engine::Ref<Row> row(menu.FirstRow());
    const float pitch = count * 2.0f;
    Row* first = menu.FirstRow();
    first->Slide();
    co_await engine::WaitForSeconds{pitch};
    if (row) row->Slide();
    first = menu.FirstRow();
    if (first) first->Slide();
    for (Row* each : menu.Rows()) each->Slide();
    co_await engine::NextFrame{};
    if (Row* again = menu.FirstRow()) {
        co_await engine::NextFrame{};
        co_return;
    } else {
        Row* other = menu.FirstRow();
        other->Slide();
    }
}

void NotARoutine(Row* row) {
    Wait();
    row->Slide();
}
