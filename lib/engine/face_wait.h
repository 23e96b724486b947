#pragma once

#include "engine/engine_context.h"

namespace kx {

// The face while an operation can be cancelled: cmdCancel in front of cmdAqSend, and,
// while it waits for a trigger, the settings and cmdAqSend disabled. The run's end puts
// the face back in its own order; a fault that ends the run before then finds the face
// put back here (settings enabled, cmdAqSend in front) before it reaches the host.
class FaceWait {
 public:
  explicit FaceWait(EngineContext& ctx) : ctx_(ctx) {}
  FaceWait(const FaceWait&) = delete;
  FaceWait& operator=(const FaceWait&) = delete;
  ~FaceWait();

  void showCancel();
  void disableSettings();
  // The run has put the face back itself.
  void done() { changed_ = false; }

 private:
  EngineContext& ctx_;
  bool changed_ = false;
};

}  // namespace kx
