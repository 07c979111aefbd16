#pragma once
// A list that grows only at its end and never moves an item, so a reference
// to an item stays valid while more are added. The items are kept in blocks
// of a fixed capacity: a full block is never enlarged, the next item starts
// a new one.

#include <cstddef>
#include <utility>
#include <vector>

namespace tolva {

template <class Item>
class BlockList {
  public:
    /// Adds an item made from `args`. On an exception the list is unchanged.
    template <class... Args>
    Item& emplace_back(Args&&... args) {
        if (blocks.empty() || blocks.back().size() == blockSize) add_block();
        return blocks.back().emplace_back(std::forward<Args>(args)...);
    }

    /// The item added as number `number`, counted from 0.
    Item& operator[](size_t number) { return blocks[number / blockSize][number % blockSize]; }

    size_t size() const { return blocks.empty() ? 0 : (blocks.size() - 1) * blockSize + blocks.back().size(); }

    /// Calls `visit(const Item&)` for every item in the order they were added.
    template <class Visit>
    void for_each(Visit&& visit) const {
        for (const std::vector<Item>& block : blocks) {
            for (const Item& item : block) visit(item);
        }
    }

  private:
    static constexpr size_t blockSize = 1024;

    void add_block() {
        std::vector<Item> block;
        block.reserve(blockSize);
        blocks.push_back(std::move(block));
    }

    /// Every block but the last is full; none is ever reallocated.
    std::vector<std::vector<Item>> blocks;
};

}  // namespace tolva
