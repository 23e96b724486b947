#include "data/hdf5_handles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "data/utc_timestamp.h"

namespace kx::data::hdf5 {

namespace {

Handle TextType() {
  Handle type(H5Tcopy(H5T_C_S1), H5Tclose, "a text type");
  Check(H5Tset_size(type.get(), H5T_VARIABLE), "a variable-length text");
  Check(H5Tset_cset(type.get(), H5T_CSET_UTF8), "UTF-8 text");
  return type;
}

// Attributes of one object: numbers of any of HDF5's native types, texts, lists of both.
class Attributes {
 public:
  explicit Attributes(hid_t owner) : owner_(owner) {}

  template <class T>
  void numbers(const char* name, hid_t type, const std::vector<T>& values, bool list = true) {
    Handle space = list ? Space({values.size()}) : Space({});
    Handle attribute(H5Acreate2(owner_, name, type, space.get(), H5P_DEFAULT, H5P_DEFAULT),
                     H5Aclose, name);
    Check(H5Awrite(attribute.get(), type, values.data()), name);
  }
  template <class T>
  void number(const char* name, hid_t type, T value) {
    numbers(name, type, std::vector<T>{value}, false);
  }
  void texts(const char* name, const std::vector<std::string>& values, bool list = true) {
    std::vector<const char*> pointers;
    for (const std::string& v : values) pointers.push_back(v.c_str());
    Handle type = TextType();
    Handle space = list ? Space({values.size()}) : Space({});
    Handle attribute(H5Acreate2(owner_, name, type.get(), space.get(), H5P_DEFAULT, H5P_DEFAULT),
                     H5Aclose, name);
    Check(H5Awrite(attribute.get(), type.get(), pointers.data()), name);
  }
  void text(const char* name, const std::string& value) { texts(name, {value}, false); }

 private:
  hid_t owner_;
};

}  // namespace

Handle Space(const std::vector<hsize_t>& dims, const std::vector<hsize_t>& most) {
  if (dims.empty()) return Handle(H5Screate(H5S_SCALAR), H5Sclose, "a scalar space");
  return Handle(H5Screate_simple(static_cast<int>(dims.size()), dims.data(),
                                 most.empty() ? nullptr : most.data()),
                H5Sclose, "a space");
}

// The library's own clean-up at exit would close again a file whose close failed, which
// it cannot survive; every file is closed (or discarded) here before that.
void Quiet() {
  static const bool once = [] {
    H5dont_atexit();
    return true;
  }();
  (void)once;
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
}

Handle AcquisitionGroup(hid_t file) {
  return Handle(H5Gcreate2(file, "acquisition", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT), H5Gclose,
                "the group /acquisition");
}

void Describe(hid_t dataset, const AcquisitionView& view) {
  Attributes a(dataset);
  std::vector<std::string> keys, names;
  std::vector<int16_t> numbers, gains;
  for (const ChannelView& c : view.channels) {
    keys.push_back(c.key);
    names.push_back(c.name);
    numbers.push_back(c.number);
    gains.push_back(c.gain);
  }
  a.number("sample_rate", H5T_NATIVE_DOUBLE, view.channelRate());
  a.number("DeltaT", H5T_NATIVE_DOUBLE, view.deltaT);
  a.texts("channel_keys", keys);
  a.texts("channel_names", names);
  a.numbers("channel_numbers", H5T_NATIVE_INT16, numbers);
  a.numbers("gains", H5T_NATIVE_INT16, gains);
  a.text("units", "V");
  a.text("time_units", "s");
  a.text("board", view.run.board);
  a.number("board_type_code", H5T_NATIVE_INT32, view.run.boardType);
  const TriggerSettings& t = view.run.trigger;
  a.number("wait_for_trigger", H5T_NATIVE_INT16, t.waitForTrigger);
  a.number("trigger_type", H5T_NATIVE_INT16, t.type);
  a.number("trigger_source", H5T_NATIVE_INT16, t.source);
  a.number("trigger_edge", H5T_NATIVE_INT16, t.edge);
  a.number("trigger_level", H5T_NATIVE_DOUBLE, t.level);
  if (view.run.firstConversion) a.text("first_conversion", UtcTimestamp(*view.run.firstConversion));
}

void Discard(hid_t file) noexcept {
  void* handle = nullptr;
  if (H5Fget_vfd_handle(file, H5P_DEFAULT, &handle) < 0 || handle == nullptr) return;
  const int nowhere = ::memfd_create("kestrix-discarded", MFD_CLOEXEC);
  if (nowhere < 0) return;
  ::dup2(nowhere, *static_cast<int*>(handle));
  ::close(nowhere);
}

void Failed(const char* what) {
  const int error = errno;
  if (error == ENOSPC || error == EFBIG || error == EDQUOT || error == EIO)
    throw std::system_error(error, std::generic_category());
  throw std::runtime_error(std::string("HDF5: ") + what + " failed");
}

void AddCount(hid_t owner, const char* name, int64_t value) {
  Attributes(owner).number(name, H5T_NATIVE_INT64, value);
}

}  // namespace kx::data::hdf5
