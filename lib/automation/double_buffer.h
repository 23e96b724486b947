#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace kx {

// The elements of an automation array of doubles. Copies share the elements until one of
// them is written: a copy still behaves as a copy, as automation arrays do, while a
// waveform of millions of samples reaches a host without being copied. A host that keeps
// a view of the elements holds `owner()`; a later write to the array then goes to a
// fresh copy, and the view stays as it was.
class DoubleBuffer {
 public:
  DoubleBuffer() = default;
  DoubleBuffer(std::initializer_list<double> values);
  // Takes the vector's elements over without copying them.
  DoubleBuffer(std::vector<double> values);
  // `n` elements that are left unset, for a writer that sets every one of them before
  // anything reads them: the pages are not touched twice. Throws std::bad_alloc.
  static DoubleBuffer ForOverwrite(size_t n);
  // `n` elements that `elements` owns, for memory made elsewhere (one mapping that holds
  // the arrays of several channels, say). Its use count must be the array's alone.
  static DoubleBuffer Adopt(std::shared_ptr<double> elements, size_t n);

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const double* data() const { return elements_.get(); }
  const double* begin() const { return data(); }
  const double* end() const { return data() + size_; }
  const double& operator[](size_t i) const { return elements_.get()[i]; }
  std::span<const double> view() const { return {data(), size_}; }
  std::vector<double> toVector() const { return {begin(), end()}; }

  // The elements to write, copied first while another array or a view shares them.
  std::span<double> writable();
  // Keeps the elements alive, unchanged, for as long as it is held.
  std::shared_ptr<const double> owner() const { return elements_; }

  // The same elements, compared as numbers.
  bool operator==(const DoubleBuffer& other) const;

 private:
  std::shared_ptr<double> elements_;
  size_t size_ = 0;
};

}  // namespace kx
