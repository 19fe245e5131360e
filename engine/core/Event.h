#pragma once
// Multicast callback list. Handlers run in subscription order; a handler may subscribe or
// unsubscribe (itself or others) while the event is being raised: removals take effect at once,
// additions from the next raise on.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Token Subscribe(Handler h) {
    Token t = ++lastToken_;
    slots_->push_back(Slot{t, std::make_shared<Handler>(std::move(h))});
    return t;
  }
  /// Removes the handler with that token; unknown tokens are ignored.
  void Unsubscribe(Token t) {
    for (auto& s : *slots_)
      if (s.token == t) s.handler.reset();
    if (raising_ == 0) Compact();
  }
  void Clear() {
    for (auto& s : *slots_) s.handler.reset();
    if (raising_ == 0) slots_->clear();
  }
  bool Empty() const {
    for (auto& s : *slots_)
      if (s.handler) return false;
    return true;
  }

  void Invoke(Args... args) {
    // Hold the list alive and iterate a size snapshot, so handlers can change it.
    auto list = slots_;
    size_t n = list->size();
    ++raising_;
    struct Guard {
      Event* e;
      ~Guard() {
        if (--e->raising_ == 0) e->Compact();
      }
    } guard{this};
    for (size_t i = 0; i < n && i < list->size(); ++i) {
      std::shared_ptr<Handler> h = (*list)[i].handler;
      if (h) (*h)(args...);
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Slot {
    Token token;
    std::shared_ptr<Handler> handler;
  };
  void Compact() {
    std::erase_if(*slots_, [](const Slot& s) { return !s.handler; });
  }
  std::shared_ptr<std::vector<Slot>> slots_ = std::make_shared<std::vector<Slot>>();
  Token lastToken_ = 0;
  int raising_ = 0;
};

}  // namespace engine
