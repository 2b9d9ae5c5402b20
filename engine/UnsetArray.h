#pragma once
// An array of trivially copyable values whose elements start unset, for a
// step that writes every element itself: a std::vector of the same size
// would first be zeroed, on one thread, before the step's threads start
// (about 0.2 ms for 10^6 row numbers, a twentieth of a grouping).
// Running out of memory here ends the process, as it would for the vector.

#include <cstddef>
#include <memory>
#include <span>

template <typename T>
class UnsetArray {
 public:
  UnsetArray() = default;
  // new T[count] leaves trivially copyable values unset (what
  // make_unique_for_overwrite does, which not every standard library has).
  explicit UnsetArray(std::size_t count) : values(new T[count]), count(count) {}

  std::size_t size() const { return count; }
  T* data() { return values.get(); }
  const T* data() const { return values.get(); }
  T& operator[](std::size_t index) { return values[index]; }
  const T& operator[](std::size_t index) const { return values[index]; }
  std::span<const T> view() const { return {values.get(), count}; }
  // Every element set to `value`.
  void fill(T value) {
    for (std::size_t index = 0; index < count; ++index) values[index] = value;
  }

 private:
  std::unique_ptr<T[]> values;
  std::size_t count = 0;
};
