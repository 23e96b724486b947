#include "data/sigrok_recording.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "data/sigrok_session.h"
#include "data/zip_failure.h"

namespace kx::data {

namespace {

// Member texts are handed to the archive from memory that it does not free.
void AddMember(zip_t* archive, const std::string& name, const void* data, size_t size) {
  zip_source_t* source = zip_source_buffer(archive, data, size, 0);
  if (source == nullptr) ZipFailed(name, archive);
  const zip_int64_t existing = zip_name_locate(archive, name.c_str(), 0);
  const zip_int64_t index =
      existing >= 0
          ? (zip_file_replace(archive, static_cast<zip_uint64_t>(existing), source, 0) == 0
                 ? existing
                 : -1)
          : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    ZipFailed(name, archive);
  }
  zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
}

// The metadata member leaves its place so that its new text comes after the chunks.
void DropMetadata(zip_t* archive) {
  const zip_int64_t index = zip_name_locate(archive, "metadata", 0);
  if (index >= 0 && zip_delete(archive, static_cast<zip_uint64_t>(index)) != 0)
    ZipFailed("metadata", archive);
}

constexpr char kVersion[] = "2";

}  // namespace

SigrokRecording::SigrokRecording(const std::filesystem::path& file, RunInfo run, bool replace)
    : file_(file, replace), run_(std::move(run)) {}

void SigrokRecording::begin(const RecordingLayout& layout) {
  try {
    metadata_ = SigrokMetadata(LayoutView(layout, run_));
    chunks_.assign(layout.channels.size(), {});
    for (auto& chunk : chunks_) chunk.reserve(kChunkSamples * sizeof(float));
    zip_.emplace(file_.fd());
    zip_t* archive = zip_->open();
    AddMember(archive, "version", kVersion, sizeof kVersion - 1);
    AddMember(archive, "metadata", metadata_.data(), metadata_.size());
    zip_->close(archive);
    file_.sync(false);
  } catch (const std::runtime_error& e) {
    file_.failed(e.what());
  }
}

void SigrokRecording::write(const RecordedBlock& block) {
  const size_t n = block.samples();
  for (size_t at = 0; at < n;) {
    const size_t take = std::min(n - at, kChunkSamples - filled_);
    for (size_t k = 0; k < chunks_.size(); ++k) {
      std::vector<unsigned char>& chunk = chunks_[k];
      const size_t end = chunk.size();
      chunk.resize(end + take * sizeof(float));
      unsigned char* out = chunk.data() + end;
      for (size_t i = 0; i < take; ++i) {
        const uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(block.volts[k][at + i]));
        for (int b = 0; b < 4; ++b) *out++ = static_cast<unsigned char>(bits >> (8 * b));
      }
    }
    filled_ += take;
    at += take;
    if (filled_ == kChunkSamples) writeChunk();
  }
  if (filled_ > 0 && file_.syncDue()) writeChunk();
}

void SigrokRecording::writeChunk() {
  try {
    zip_t* archive = zip_->open();
    DropMetadata(archive);
    for (size_t k = 0; k < chunks_.size(); ++k) {
      const std::string name = "analog-1-" + std::to_string(k + 1) + "-" + std::to_string(chunk_);
      AddMember(archive, name, chunks_[k].data(), chunks_[k].size());
    }
    AddMember(archive, "metadata", metadata_.data(), metadata_.size());
    zip_->close(archive);
    file_.sync(true);
  } catch (const std::runtime_error& e) {
    file_.failed(e.what());
  }
  kept_ = written_ + static_cast<int64_t>(filled_);
  if (filled_ < kChunkSamples) return;
  written_ += static_cast<int64_t>(filled_);
  filled_ = 0;
  ++chunk_;
  for (auto& chunk : chunks_) chunk.clear();
}

void SigrokRecording::finish(int64_t) {
  if (zip_ && filled_ > 0 && kept_ < written_ + static_cast<int64_t>(filled_)) writeChunk();
  file_.close(kept_ > 0);
}

}  // namespace kx::data
