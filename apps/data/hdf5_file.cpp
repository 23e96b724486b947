/*
 * Builds an acquisition as a complete HDF5 file in memory and passes its bytes to a sink in blocks
 * of at most kBlockSize. WriteHdf5 first refuses channels of unequal length, then FileImage
 * creates the file, WriteVolts fills the dataset one channel at a time and Describe attaches the
 * run's settings to it. Library identifiers are held by Handle objects, which close in the reverse
 * order of their making, and failures become exceptions through Check. The sink is called only
 * once the whole image exists, so a failure in the library reaches it with no bytes delivered.
 */
#include "data/hdf5_file.h"

#include <hdf5.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/utc_timestamp.h"

namespace kx::data {

namespace {

// Samples per chunk of one channel: 512 KiB of doubles, read and compressed together.
constexpr hsize_t kChunkSamples = 65536;
// The core driver grows its image of the file by this much at a time.
constexpr size_t kImageIncrement = 16 * kBlockSize;

// The library reports failure by a negative value in identifiers, status codes and sizes alike, so
// one test serves them all, provided T is signed. The result is passed through, so that a call can
// be wrapped where its value is used.
template <class T>
T Check(T result, const char* what) {
  if (result < 0) throw std::runtime_error(std::string("HDF5: ") + what + " failed");
  return result;
}

// A handle of the HDF5 library, closed by the call that fits its kind.
class Handle {
 public:
  // A refused identifier throws here, before the object exists, so the destructor never sees it.
  Handle(hid_t id, herr_t (*close)(hid_t), const char* what)
      : id_(Check(id, what)), close_(close) {}
  ~Handle() {
    // A handle that was moved from holds -1 and closes nothing; each identifier is thus closed
    // once.
    if (id_ >= 0) close_(id_);
  }
  Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, -1)), close_(other.close_) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  hid_t get() const { return id_; }

 private:
  hid_t id_;
  herr_t (*close_)(hid_t);
};

// No dimensions give a scalar space, which has exactly one element, while {0} gives a list without
// elements. The null maximum fixes the extent at the given size.
Handle Space(const std::vector<hsize_t>& dims) {
  if (dims.empty()) return Handle(H5Screate(H5S_SCALAR), H5Sclose, "a scalar space");
  return Handle(H5Screate_simple(static_cast<int>(dims.size()), dims.data(), nullptr), H5Sclose,
                "a space");
}

// With a variable length, an element in memory is a pointer to a null-terminated text, which is
// why texts() writes an array of pointers.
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

  // `type` describes both the stored attribute and the memory behind `values`, so it must match T:
  // int16_t goes with H5T_NATIVE_INT16. With `list` false, the scalar space makes the library read
  // one element, so `values` must hold one.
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
    // The pointers borrow from `values`, which must stay unchanged until the write is done.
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

void Describe(hid_t dataset, const AcquisitionView& view) {
  Attributes a(dataset);
  std::vector<std::string> keys, names;
  std::vector<int16_t> numbers, gains;
  // The four lists are filled in the order of the channels, so entry k of each describes row k of
  // the dataset.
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

// Chunks of one channel each, shuffled and deflated; an empty dataset is stored plainly.
Handle Layout(hsize_t channels, hsize_t samples) {
  Handle layout(H5Pcreate(H5P_DATASET_CREATE), H5Pclose, "a dataset layout");
  // A chunk needs dimensions above zero, and the filters below work only on chunked data.
  if (channels == 0 || samples == 0) return layout;
  // A chunk may not exceed a fixed dimension, hence the minimum: 1000 samples give chunks of 1 x
  // 1000, while 100000 give chunks of 1 x 65536, two for each channel.
  const hsize_t chunk[2] = {1, std::min(samples, kChunkSamples)};
  Check(H5Pset_chunk(layout.get(), 2, chunk), "chunking");
  // Filters run in the order they are added. Shuffling first puts the bytes of equal rank in the
  // doubles side by side, which gives deflate longer runs to work on.
  Check(H5Pset_shuffle(layout.get()), "the shuffle filter");
  Check(H5Pset_deflate(layout.get(), 1), "the deflate filter");
  return layout;
}

void WriteVolts(hid_t file, const AcquisitionView& view) {
  const hsize_t channels = view.channels.size();
  const hsize_t samples = view.rows();
  Handle group(H5Gcreate2(file, "acquisition", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT), H5Gclose,
               "the group /acquisition");
  Handle space = Space({channels, samples});
  Handle layout = Layout(channels, samples);
  // The file holds little-endian doubles on every machine; the writes below name the native type
  // and the library converts where the two differ.
  Handle dataset(H5Dcreate2(group.get(), "volts", H5T_IEEE_F64LE, space.get(), H5P_DEFAULT,
                            layout.get(), H5P_DEFAULT),
                 H5Dclose, "the dataset /acquisition/volts");
  // Each channel's row is written straight from the record's array.
  Handle row = Space({1, samples});
  for (hsize_t k = 0; k < channels; ++k) {
    const hsize_t start[2] = {k, 0};
    const hsize_t count[2] = {1, samples};
    // Each selection replaces the one before: for k = 2 it starts at {2, 0} and covers {1,
    // samples}. The write takes `samples` doubles from the channel's array, so it relies on the
    // check of equal lengths in WriteHdf5.
    Check(H5Sselect_hyperslab(space.get(), H5S_SELECT_SET, start, nullptr, count, nullptr),
          "selecting a channel");
    Check(H5Dwrite(dataset.get(), H5T_NATIVE_DOUBLE, row.get(), space.get(), H5P_DEFAULT,
                   view.channels[k].volts.data()),
          "writing a channel");
  }
  Describe(dataset.get(), view);
}

// The file is built in memory by the core driver and handed on from its image, so that
// the one writer of user files makes the file on disk.
std::vector<char> FileImage(const AcquisitionView& view) {
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);  // failures are raised, not printed
  Handle access(H5Pcreate(H5P_FILE_ACCESS), H5Pclose, "file access");
  // False means no backing store: the image is never written to disk, and the name given to
  // H5Fcreate makes no file there.
  Check(H5Pset_fapl_core(access.get(), kImageIncrement, false), "the core driver");
  Handle file(H5Fcreate("acquisition.h5", H5F_ACC_TRUNC, H5P_DEFAULT, access.get()), H5Fclose,
              "creating the file");
  WriteVolts(file.get(), view);
  // Data and metadata may still sit in the library's caches; the flush brings them into the image
  // before it is measured and copied.
  Check(H5Fflush(file.get(), H5F_SCOPE_GLOBAL), "flushing the file");
  // Without a buffer the call only returns the size, and the second call then copies that many
  // bytes.
  const ssize_t size = Check(H5Fget_file_image(file.get(), nullptr, 0), "the file's size");
  std::vector<char> image(static_cast<size_t>(size));
  Check(H5Fget_file_image(file.get(), image.data(), image.size()), "the file's image");
  return image;
}

}  // namespace

void WriteHdf5(const AcquisitionView& view, const ByteSink& sink) {
  if (!view.rectangular())
    throw std::runtime_error("an HDF5 acquisition holds channels of one length only");
  const std::vector<char> image = FileImage(view);
  // The last block may be shorter: an image of two and a half blocks makes three calls. Each view
  // points into `image`, which lives only until this function returns.
  for (size_t at = 0; at < image.size(); at += kBlockSize)
    sink(std::string_view(image.data() + at, std::min(kBlockSize, image.size() - at)));
}

}  // namespace kx::data
