/*
 * Declares the board interface's implementation for real hardware, which the driver library
 * creates once and passes to the Comedi driver. Callers open a device, pass its handle to the
 * other calls and close it at the end; the object itself keeps no list of open devices. Its only
 * state is the last error number, to be fetched with error() after a call reports failure.
 */
#pragma once

#include "comedi/comedi_api.h"

namespace kx::comedi {

// The calls as comedilib makes them, on the boards of this machine.
class Comedilib : public ComediApi {
 public:
  comedi_t* open(const char* path) override;
  int close(comedi_t* dev) override;
  // Null on failure, as for open and range.
  const char* boardName(comedi_t* dev) override;
  int findSubdevice(comedi_t* dev, int type) override;
  int subdeviceFlags(comedi_t* dev, unsigned sub) override;
  int channels(comedi_t* dev, unsigned sub) override;
  // Returns 0 on failure, not a negative number.
  lsampl_t maxdata(comedi_t* dev, unsigned sub, unsigned chan) override;
  int findRange(comedi_t* dev, unsigned sub, unsigned chan, double min, double max) override;
  comedi_range* range(comedi_t* dev, unsigned sub, unsigned chan, unsigned range) override;
  int dataRead(comedi_t* dev, unsigned sub, unsigned chan, unsigned range, unsigned aref,
               lsampl_t* data) override;
  int dataWrite(comedi_t* dev, unsigned sub, unsigned chan, unsigned range, unsigned aref,
                lsampl_t data) override;
  int commandTest(comedi_t* dev, comedi_cmd* cmd) override;
  int command(comedi_t* dev, comedi_cmd* cmd) override;
  int cancel(comedi_t* dev, unsigned sub) override;
  int internalTrigger(comedi_t* dev, unsigned sub, unsigned trigger) override;
  int bufferSize(comedi_t* dev, unsigned sub) override;
  int bufferContents(comedi_t* dev, unsigned sub) override;
  ssize_t read(comedi_t* dev, void* bytes, size_t size) override;
  ssize_t write(comedi_t* dev, const void* bytes, size_t size) override;
  int error() override { return error_; }

 private:
  // Keeps comedilib's error number, or errno for the calls on the device's file.
  int kept(int result);
  // One number for all devices used through this object: a failure on one board replaces that of
  // another, so read it before the next call.
  int error_ = 0;
};

}  // namespace kx::comedi
