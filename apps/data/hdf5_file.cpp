#include "data/hdf5_file.h"

#include <algorithm>
#include <cerrno>

#include "data/hdf5_handles.h"

namespace kx::data {

namespace {

using hdf5::Check;
using hdf5::Handle;
using hdf5::Space;

// Samples per chunk of one channel: 512 KiB of doubles, read and compressed together.
constexpr hsize_t kChunkSamples = 65536;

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
  Handle group = hdf5::AcquisitionGroup(file);
  Handle space = Space({channels, samples});
  Handle layout = Layout(channels, samples);
  Handle dataset(H5Dcreate2(group.get(), "volts", H5T_IEEE_F64LE, space.get(), H5P_DEFAULT,
                            layout.get(), H5P_DEFAULT),
                 H5Dclose, "the dataset /acquisition/volts");
  const hdf5::DiscardOnFailure discard(file);
  // Each channel's row is written straight from the record's array.
  Handle row = Space({1, samples});
  for (hsize_t k = 0; k < channels; ++k) {
    const hsize_t start[2] = {k, 0};
    const hsize_t count[2] = {1, samples};
    Check(H5Sselect_hyperslab(space.get(), H5S_SELECT_SET, start, nullptr, count, nullptr),
          "selecting a channel");
    Check(H5Dwrite(dataset.get(), H5T_NATIVE_DOUBLE, row.get(), space.get(), H5P_DEFAULT,
                   view.channels[k].volts.data()),
          "writing a channel");
  }
  hdf5::Describe(dataset.get(), view);
  dataset.close("writing the dataset");
}

}  // namespace

void WriteHdf5(const AcquisitionView& view, const std::string& openName) {
  if (!view.rectangular())
    throw std::runtime_error("an HDF5 acquisition holds channels of one length only");
  hdf5::Quiet();
  errno = 0;
  Handle file(H5Fcreate(openName.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT), H5Fclose,
              "creating the file");
  WriteVolts(file.get(), view);
  const hdf5::DiscardOnFailure discard(file.get());
  file.close("writing the file");
}

}  // namespace kx::data
