#include "automation/events.h"

#include <algorithm>

#include "automation/error.h"

namespace kx {

uint32_t ConnectionPoint::connect(std::shared_ptr<EventSink> sink) {
  if (!sink) Raise(err::InvalidCall);
  sinks_.push_back(Connection{next_, std::move(sink)});
  return next_++;
}

void ConnectionPoint::disconnect(uint32_t cookie) {
  for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
    if (it->cookie == cookie) {
      sinks_.erase(it);
      return;
    }
  }
  Raise(err::InvalidCall);
}

void ConnectionPoint::fire(DispId id) const {
  const auto event = std::find_if(source_.members.begin(), source_.members.end(),
                                  [&](const MemberInfo& m) { return m.id == id; });
  if (event == source_.members.end()) Raise(err::InvalidCall);
  // Delivered to the sinks connected when the event was raised: a sink may connect or
  // disconnect (itself or another) while it handles the event.
  const std::vector<Connection> receivers = sinks_;
  for (const Connection& c : receivers) c.sink->onEvent(id, event->name);
}

}  // namespace kx
