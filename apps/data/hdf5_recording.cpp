#include "data/hdf5_recording.h"

#include <algorithm>
#include <cerrno>

namespace kx::data {

namespace {

using hdf5::Check;
using hdf5::Handle;
using hdf5::Space;

// Samples per chunk of one channel: a block's, so that each block fills whole chunks and
// its flush writes no chunk twice; within the block acquisition's chunk size, and not so
// small that a slow recording's chunk index outgrows its samples.
constexpr hsize_t kMostChunkSamples = 65536;
constexpr hsize_t kFewestChunkSamples = 4096;

hsize_t ChunkSamples(int64_t blockSamples) {
  return std::clamp(static_cast<hsize_t>(std::max<int64_t>(blockSamples, 1)), kFewestChunkSamples,
                    kMostChunkSamples);
}
// Slots of the chunk cache: a prime well above the chunks it holds.
constexpr size_t kCacheSlots = 10007;

// SWMR needs the file format of the latest library.
Handle Access() {
  Handle access(H5Pcreate(H5P_FILE_ACCESS), H5Pclose, "file access");
  Check(H5Pset_libver_bounds(access.get(), H5F_LIBVER_LATEST, H5F_LIBVER_LATEST),
        "the file format");
  return access;
}

Handle Layout(hsize_t chunkSamples) {
  Handle layout(H5Pcreate(H5P_DATASET_CREATE), H5Pclose, "a dataset layout");
  const hsize_t chunk[2] = {1, chunkSamples};
  Check(H5Pset_chunk(layout.get(), 2, chunk), "chunking");
  return layout;
}

// Every channel's chunk being filled stays in the cache until it is whole, so a block
// is copied once and each chunk written once (and again at a flush that finds it part
// filled); whole chunks leave first.
Handle CacheFor(hsize_t channels, hsize_t chunkSamples) {
  Handle access(H5Pcreate(H5P_DATASET_ACCESS), H5Pclose, "dataset access");
  const size_t bytes = (channels + 1) * chunkSamples * sizeof(double);
  Check(H5Pset_chunk_cache(access.get(), kCacheSlots, bytes, 1.0), "the chunk cache");
  return access;
}

}  // namespace

Hdf5Recording::Hdf5Recording(const std::filesystem::path& file, RunInfo run, bool replace)
    : file_(file, replace), run_(std::move(run)) {}

// A recording dropped without its finish (a fault on the way) keeps its last flush.
Hdf5Recording::~Hdf5Recording() { seal(); }

void Hdf5Recording::begin(const RecordingLayout& layout) {
  try {
    hdf5::Quiet();
    errno = 0;
    channels_ = layout.channels.size();
    Handle h5(H5Fcreate(file_.openName().c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, Access().get()),
              H5Fclose, "creating the file");
    Handle group = hdf5::AcquisitionGroup(h5.get());
    Handle space = Space({channels_, 0}, {channels_, H5S_UNLIMITED});
    const hsize_t chunk = ChunkSamples(layout.blockSamples);
    Handle dataset(H5Dcreate2(group.get(), "volts", H5T_IEEE_F64LE, space.get(), H5P_DEFAULT,
                              Layout(chunk).get(), CacheFor(channels_, chunk).get()),
                   H5Dclose, "the dataset /acquisition/volts");
    const hdf5::DiscardOnFailure discard(h5.get());
    hdf5::Describe(dataset.get(), LayoutView(layout, run_));
    hdf5::AddCount(dataset.get(), "sample_count", 0);
    // SWMR starts with no attribute open; the count is written in place from then on.
    Check(H5Fstart_swmr_write(h5.get()), "SWMR writing");
    Handle count(H5Aopen(dataset.get(), "sample_count", H5P_DEFAULT), H5Aclose, "sample_count");
    h5_.emplace(Objects{std::move(h5), std::move(group), std::move(dataset), std::move(count)});
    file_.sync(false);
  } catch (const std::exception& e) {
    file_.failed(e.what());
  }
}

void Hdf5Recording::write(const RecordedBlock& block) {
  try {
    const hsize_t n = block.samples();
    const hsize_t start = static_cast<hsize_t>(samples_);
    const hsize_t extent[2] = {channels_, start + n};
    Check(H5Dset_extent(h5_->dataset.get(), extent), "extending the dataset");
    Handle space(H5Dget_space(h5_->dataset.get()), H5Sclose, "the dataset's space");
    Handle row = Space({1, n});
    for (hsize_t k = 0; k < channels_; ++k) {
      const hsize_t at[2] = {k, start};
      const hsize_t count[2] = {1, n};
      Check(H5Sselect_hyperslab(space.get(), H5S_SELECT_SET, at, nullptr, count, nullptr),
            "selecting a channel");
      Check(H5Dwrite(h5_->dataset.get(), H5T_NATIVE_DOUBLE, row.get(), space.get(), H5P_DEFAULT,
                     block.volts[k].data()),
            "writing a channel");
    }
    samples_ += static_cast<int64_t>(n);
    Check(H5Awrite(h5_->count.get(), H5T_NATIVE_INT64, &samples_), "sample_count");
    flush();
  } catch (const std::exception& e) {
    seal();
    file_.failed(e.what());
  }
}

void Hdf5Recording::seal() noexcept {
  if (!h5_) return;
  hdf5::Discard(h5_->file.get());
  h5_.reset();
}

// Each block leaves the library's caches, so that a reader, or the file after a kill,
// has it; the disk is synced once a second.
void Hdf5Recording::flush() {
  Check(H5Dflush(h5_->dataset.get()), "flushing the dataset");
  Check(H5Fflush(h5_->file.get(), H5F_SCOPE_LOCAL), "flushing the file");
  kept_ = samples_;
  if (file_.syncDue()) file_.sync(kept_ > 0);
}

void Hdf5Recording::finish(int64_t) {
  if (h5_) {
    try {
      h5_->count.close("closing sample_count");
      h5_->dataset.close("closing the dataset");
      h5_->group.close("closing the group");
      h5_->file.close("closing the file");
      h5_.reset();
      kept_ = samples_;
    } catch (const std::exception& e) {
      seal();
      file_.close(kept_ > 0);
      file_.failed(e.what());
    }
  }
  file_.close(kept_ > 0);
}

}  // namespace kx::data
