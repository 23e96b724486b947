#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "devices/records.h"

namespace kx {

// The fresh records of one parse, made in blocks: a parse that names thousands of channels
// makes one allocation per block of records rather than one per record, and its records
// lie side by side. Every record handed out shares the ownership of its block, so a record
// lives as long as anyone holds it, in the collection or outside, and a block goes with
// its last record. Blocks stay small, so that a few records kept from a large parse keep
// little memory with them.
class NewChannels {
 public:
  // About n more records will be asked for: the next block is sized to fit them.
  void expect(size_t n) { expected_ = n; }
  // A new record of channel `number`, with the data and gain of a fresh channel.
  std::shared_ptr<KestrixDAQChannel> make(int16_t number);

 private:
  std::shared_ptr<KestrixDAQChannel[]> block_;
  size_t used_ = 0;
  size_t size_ = 0;
  size_t expected_ = 1;
};

}  // namespace kx
