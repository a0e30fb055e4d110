#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace zarnoth {

// What an item covers of the ground.
struct GroundBounds {
    float minX, maxX, minZ, maxZ;
};

// Square cells of the ground, each listing the items whose bounds touch it, in the items'
// order: the unit grid's questions and the crowd's pushes both look their units up so.
struct GroundCells {
    static constexpr float kCell = 2.0f;
    // Keeps a grid of a sensible size whatever strays far off the field.
    static constexpr int kMaxSide = 512;

    int x0 = 0, z0 = 0, columns = 1, rows = 1;
    // Cell c (z * columns + x) holds items[start[c]] up to items[start[c + 1] - 1].
    std::vector<int> start;
    std::vector<int> items;

    static int CellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }
    int Column(float x) const { return std::clamp(CellOf(x) - x0, 0, columns - 1); }
    int Row(float z) const { return std::clamp(CellOf(z) - z0, 0, rows - 1); }

    // Calls visit(cell) for every cell that `b` touches, row by row.
    template <class Visit>
    void EachCell(const GroundBounds& b, Visit&& visit) const {
        const int x1 = Column(b.maxX), z1 = Row(b.maxZ);
        for (int z = Row(b.minZ); z <= z1; ++z)
            for (int x = Column(b.minX); x <= x1; ++x) visit(static_cast<size_t>(z * columns + x));
    }

    // Lays the cells over `area` and files `count` items, item i covering boundsOf(i): two
    // passes, one counting each cell's items and one filing them.
    template <class BoundsOf>
    void File(const GroundBounds& area, int count, BoundsOf&& boundsOf) {
        x0 = CellOf(area.minX);
        z0 = CellOf(area.minZ);
        columns = std::clamp(CellOf(area.maxX) - x0 + 1, 1, kMaxSide);
        rows = std::clamp(CellOf(area.maxZ) - z0 + 1, 1, kMaxSide);
        start.assign(static_cast<size_t>(columns * rows) + 1, 0);
        for (int i = 0; i < count; ++i)
            EachCell(boundsOf(i), [&](size_t cell) { ++start[cell + 1]; });
        for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
        items.assign(static_cast<size_t>(start.back()), 0);
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int i = 0; i < count; ++i)
            EachCell(boundsOf(i),
                     [&](size_t cell) { items[static_cast<size_t>(fill[cell]++)] = i; });
    }
};

}  // namespace zarnoth
