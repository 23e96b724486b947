#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "automation/dispatch.h"

namespace kx {

// A host's receiver of a control's events (the source interface).
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void onEvent(DispId id, std::string_view name) = 0;
};

// A control's connection point: hosts connect sinks, the control fires events to them
// in the order of connection, synchronously.
class ConnectionPoint {
 public:
  explicit ConnectionPoint(const TypeInfo& source) : source_(source) {}

  uint32_t connect(std::shared_ptr<EventSink> sink);
  void disconnect(uint32_t cookie);
  // Fires the event with the given DISPID of the source interface.
  void fire(DispId id) const;
  const TypeInfo& source() const { return source_; }

 private:
  const TypeInfo& source_;
  struct Connection {
    uint32_t cookie;
    std::shared_ptr<EventSink> sink;
  };
  std::vector<Connection> sinks_;
  uint32_t next_ = 1;
};

}  // namespace kx
