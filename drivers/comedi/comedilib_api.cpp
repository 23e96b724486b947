/*
 * Carries out the driver's board calls through comedilib, except that samples are read and written
 * directly on the device's file descriptor. Results pass through unchanged, and a failure's error
 * number is stored at once in error_, from comedi_errno() or errno depending on which side failed.
 * A later success does not clear it, so it has meaning only right after a failed call. The other
 * calls need a handle that open returned and close has not yet taken.
 */
#include "comedi/comedilib_api.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kx::comedi {

// For calls that report failure as a negative number; zero and positive results leave error_
// alone.
int Comedilib::kept(int result) {
  if (result < 0) error_ = comedi_errno();
  return result;
}

// The device's file is switched to non-blocking reads and writes: the backend only ever
// moves what the buffer holds, and a host's thread must never wait on the board.
comedi_t* Comedilib::open(const char* path) {
  comedi_t* dev = comedi_open(path);
  if (!dev) {
    error_ = errno != 0 ? errno : comedi_errno();
    return nullptr;
  }
  const int fd = comedi_fileno(dev);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    // Saved before comedi_close, which may change errno. The handle is closed here because the
    // caller gets null and could not do it.
    error_ = errno;
    comedi_close(dev);
    return nullptr;
  }
  return dev;
}

int Comedilib::close(comedi_t* dev) { return kept(comedi_close(dev)); }

const char* Comedilib::boardName(comedi_t* dev) {
  const char* name = comedi_get_board_name(dev);
  if (!name) error_ = comedi_errno();
  return name;
}

int Comedilib::findSubdevice(comedi_t* dev, int type) {
  // The search starts at subdevice 0, so a board with several of one type always yields the first.
  return kept(comedi_find_subdevice_by_type(dev, type, 0));
}

int Comedilib::subdeviceFlags(comedi_t* dev, unsigned sub) {
  return kept(comedi_get_subdevice_flags(dev, sub));
}

int Comedilib::channels(comedi_t* dev, unsigned sub) {
  return kept(comedi_get_n_channels(dev, sub));
}

lsampl_t Comedilib::maxdata(comedi_t* dev, unsigned sub, unsigned chan) {
  const lsampl_t value = comedi_get_maxdata(dev, sub, chan);
  // The result is unsigned and comedilib signals failure with 0, so kept() cannot tell.
  if (value == 0) error_ = comedi_errno();
  return value;
}

int Comedilib::findRange(comedi_t* dev, unsigned sub, unsigned chan, double min, double max) {
  return kept(comedi_find_range(dev, sub, chan, UNIT_volt, min, max));
}

comedi_range* Comedilib::range(comedi_t* dev, unsigned sub, unsigned chan, unsigned range) {
  // The range belongs to comedilib and must not be freed by the caller.
  comedi_range* r = comedi_get_range(dev, sub, chan, range);
  if (!r) error_ = comedi_errno();
  return r;
}

int Comedilib::dataRead(comedi_t* dev, unsigned sub, unsigned chan, unsigned range, unsigned aref,
                        lsampl_t* data) {
  return kept(comedi_data_read(dev, sub, chan, range, aref, data));
}

int Comedilib::dataWrite(comedi_t* dev, unsigned sub, unsigned chan, unsigned range, unsigned aref,
                         lsampl_t data) {
  return kept(comedi_data_write(dev, sub, chan, range, aref, data));
}

int Comedilib::commandTest(comedi_t* dev, comedi_cmd* cmd) {
  // A positive result is not an error number but the stage at which the command was rejected, and
  // comedilib may have adjusted the fields of cmd.
  return kept(comedi_command_test(dev, cmd));
}

int Comedilib::command(comedi_t* dev, comedi_cmd* cmd) { return kept(comedi_command(dev, cmd)); }

int Comedilib::cancel(comedi_t* dev, unsigned sub) { return kept(comedi_cancel(dev, sub)); }

int Comedilib::internalTrigger(comedi_t* dev, unsigned sub, unsigned trigger) {
  return kept(comedi_internal_trigger(dev, sub, trigger));
}

int Comedilib::bufferSize(comedi_t* dev, unsigned sub) {
  return kept(comedi_get_buffer_size(dev, sub));
}

int Comedilib::bufferContents(comedi_t* dev, unsigned sub) {
  return kept(comedi_get_buffer_contents(dev, sub));
}

ssize_t Comedilib::read(comedi_t* dev, void* bytes, size_t size) {
  // With the file non-blocking, an empty buffer of a running acquisition gives -1 and EAGAIN
  // instead of a wait.
  const ssize_t n = ::read(comedi_fileno(dev), bytes, size);
  if (n < 0) error_ = errno;
  return n;
}

ssize_t Comedilib::write(comedi_t* dev, const void* bytes, size_t size) {
  const ssize_t n = ::write(comedi_fileno(dev), bytes, size);
  if (n < 0) error_ = errno;
  return n;
}

}  // namespace kx::comedi
