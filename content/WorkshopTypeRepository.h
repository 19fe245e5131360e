#pragma once
// An ordered list of user-content items of one record class, each filed under the source it came
// from (built in, the player's own folders, subscriptions, the built-in and subscribed lobbies).
// Every item is held once in the whole list and once in its source's list; both keep the order
// the items were added in, and an item added again under a folder already present takes the old
// record's place in both lists. The repositories of levels, model parts and presets derive from
// it. Main thread only.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "content/WorkshopItemType.h"

template <typename T>
class WorkshopTypeRepository {
 public:
  using ItemPtr = std::shared_ptr<T>;
  using List = std::vector<ItemPtr>;
  static constexpr size_t kSourceCount = 5;

  virtual ~WorkshopTypeRepository() = default;

  /// Files `item` under `source`. When GetItem finds an item with the same folder, the new record
  /// replaces it at the same position of the whole list and of the list that held it (the lengths
  /// do not change); otherwise it is appended to both. A null item is ignored.
  void AddItem(WorkshopItemSource source, ItemPtr item) {
    if (!item) return;
    if (ItemPtr old = GetItem(item->folder)) {
      std::replace(items_.begin(), items_.end(), old, item);
      // An item comes back from the source it first came from; should it not, it stays where the
      // old record was, so it is never held twice.
      for (List& list : bySource_) std::replace(list.begin(), list.end(), old, item);
      return;
    }
    items_.push_back(item);
    bySource_.at(Index(source)).push_back(std::move(item));
  }

  /// Removes the item from the whole list and from every source's list. `source` is not needed:
  /// an item is found wherever it is filed. A null item is ignored.
  void RemoveItem(WorkshopItemSource /*source*/, const ItemPtr& item) {
    if (!item) return;
    ItemPtr keep = item;  // the caller's reference may be one of the list entries
    std::erase(items_, keep);
    for (List& list : bySource_) std::erase(list, keep);
  }

  /// Removes every item of that source from the whole list and empties the source's list; the
  /// other items keep their order.
  void Clear(WorkshopItemSource source) {
    List& list = bySource_.at(Index(source));
    for (const ItemPtr& item : list) std::erase(items_, item);
    list.clear();
  }

  /// The items filed under `source`, in the order they were added.
  const List& BySource(WorkshopItemSource source) const { return bySource_.at(Index(source)); }
  /// Every item, in the order it was added.
  const List& Items() const { return items_; }
  size_t Count() const { return items_.size(); }

  /// The first item, in list order, whose folder equals `folder` exactly; null when none.
  virtual ItemPtr GetItem(std::string_view folder) const {
    for (const ItemPtr& item : items_)
      if (item->folder == folder) return item;
    return nullptr;
  }

 private:
  static size_t Index(WorkshopItemSource source) { return static_cast<size_t>(source); }

  List items_;
  std::array<List, kSourceCount> bySource_;
};
