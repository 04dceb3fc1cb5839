#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Distinct texts numbered in the order they first come, kept end to end in
// one buffer: a pass over thousands of rows allocates only when the buffer
// or the table grows, never per row.
namespace tree {

template <class Char>
class Interner {
 public:
  using View = std::basic_string_view<Char>;

  explicit Interner(size_t expected = 64) {
    size_t n = 16;
    while (n < 2 * expected) n *= 2;
    slots_.assign(n, -1);
    starts_.reserve(expected + 1);
    hashes_.reserve(expected);
    starts_.push_back(0);
  }

  // The number of `s`, a new one when it has not come before.
  int intern(View s) {
    const size_t h = std::hash<View>{}(s);
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      const int id = slots_[i];
      if (id < 0) {
        const int added = int(hashes_.size());
        text_.append(s);
        starts_.push_back(uint32_t(text_.size()));
        hashes_.push_back(h);
        slots_[i] = added;
        if (2 * hashes_.size() > slots_.size()) grow();
        return added;
      }
      if (hashes_[size_t(id)] == h && at(id) == s) return id;
    }
  }
  View at(int id) const {
    const uint32_t b = starts_[size_t(id)], e = starts_[size_t(id) + 1];
    return View(text_.data() + b, e - b);
  }
  int size() const { return int(hashes_.size()); }

 private:
  void grow() {
    std::vector<int> table(slots_.size() * 2, -1);
    const size_t mask = table.size() - 1;
    for (int id = 0; id < size(); ++id) {
      size_t i = hashes_[size_t(id)] & mask;
      while (table[i] >= 0) i = (i + 1) & mask;
      table[i] = id;
    }
    slots_.swap(table);
  }

  std::basic_string<Char> text_;
  std::vector<uint32_t> starts_;
  std::vector<size_t> hashes_;
  std::vector<int> slots_;
};

}  // namespace tree
