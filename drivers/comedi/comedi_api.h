#pragma once

#include <comedilib.h>
#include <sys/types.h>

#include <cstddef>

namespace kx::comedi {

// The few comedilib calls the backend makes, behind an interface so that a test can make
// any of them fail. Each returns what its comedilib function returns (-1 or null for a
// failure); read and write work on the device's file without blocking. `error()` is the
// error number of the last failed call: an errno value, or one of comedilib's own.
class ComediApi {
 public:
  virtual ~ComediApi() = default;

  virtual comedi_t* open(const char* path) = 0;
  virtual int close(comedi_t* dev) = 0;
  virtual const char* boardName(comedi_t* dev) = 0;
  virtual int findSubdevice(comedi_t* dev, int type) = 0;
  virtual int subdeviceFlags(comedi_t* dev, unsigned sub) = 0;
  virtual int channels(comedi_t* dev, unsigned sub) = 0;
  virtual lsampl_t maxdata(comedi_t* dev, unsigned sub, unsigned chan) = 0;
  virtual int findRange(comedi_t* dev, unsigned sub, unsigned chan, double min, double max) = 0;
  virtual comedi_range* range(comedi_t* dev, unsigned sub, unsigned chan, unsigned range) = 0;
  virtual int dataRead(comedi_t* dev, unsigned sub, unsigned chan, unsigned range, unsigned aref,
                       lsampl_t* data) = 0;
  virtual int dataWrite(comedi_t* dev, unsigned sub, unsigned chan, unsigned range, unsigned aref,
                        lsampl_t data) = 0;
  virtual int commandTest(comedi_t* dev, comedi_cmd* cmd) = 0;
  virtual int command(comedi_t* dev, comedi_cmd* cmd) = 0;
  virtual int cancel(comedi_t* dev, unsigned sub) = 0;
  virtual int internalTrigger(comedi_t* dev, unsigned sub, unsigned trigger) = 0;
  virtual int bufferSize(comedi_t* dev, unsigned sub) = 0;
  virtual int bufferContents(comedi_t* dev, unsigned sub) = 0;
  virtual ssize_t read(comedi_t* dev, void* bytes, size_t size) = 0;
  virtual ssize_t write(comedi_t* dev, const void* bytes, size_t size) = 0;
  virtual int error() = 0;
};

}  // namespace kx::comedi
