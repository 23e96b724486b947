#include "automation/double_buffer.h"

#include <algorithm>

namespace kx {

DoubleBuffer::DoubleBuffer(std::initializer_list<double> values)
    : DoubleBuffer(std::vector<double>(values)) {}

DoubleBuffer::DoubleBuffer(std::vector<double> values) : size_(values.size()) {
  if (values.empty()) return;
  auto held = std::make_shared<std::vector<double>>(std::move(values));
  // Points at the first element but shares ownership of the whole vector, which therefore lives as
  // long as the last copy or owner() handle.
  elements_ = std::shared_ptr<double>(held, held->data());
}

DoubleBuffer DoubleBuffer::ForOverwrite(size_t n) {
  DoubleBuffer b;
  if (n == 0) return b;
  std::shared_ptr<double[]> block = std::make_shared_for_overwrite<double[]>(n);
  b.elements_ = std::shared_ptr<double>(block, block.get());
  b.size_ = n;
  return b;
}

DoubleBuffer DoubleBuffer::Adopt(std::shared_ptr<double> elements, size_t n) {
  DoubleBuffer b;
  if (n == 0) return b;
  b.elements_ = std::move(elements);
  b.size_ = n;
  return b;
}

std::span<double> DoubleBuffer::writable() {
  // Handles from owner() count here too, so a host's view keeps its values.
  if (elements_.use_count() > 1) {
    DoubleBuffer copy = ForOverwrite(size_);
    std::copy(begin(), end(), copy.elements_.get());
    *this = std::move(copy);
  }
  return {elements_.get(), size_};
}

bool DoubleBuffer::operator==(const DoubleBuffer& other) const {
  return std::equal(begin(), end(), other.begin(), other.end());
}

}  // namespace kx
