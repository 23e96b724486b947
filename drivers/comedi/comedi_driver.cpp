#include "comedi/comedi_driver.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "board/demultiplex.h"
#include "board/timebases.h"
#include "comedi/board_names.h"
#include "comedi/comedi_status.h"

namespace kx::comedi {

namespace {

// Device numbers run from 1 to 16, so with the default prefix the files are /dev/comedi0 to
// /dev/comedi15.
constexpr int16_t kDevices = 16;

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

ComediDriver::ComediDriver(ComediApi& api, ComediConfig config, ReportSink report)
    : api_(api), config_(std::move(config)), report_(std::move(report)) {
  // A code at either end of the range is a value like any other, not "out of range".
  comedi_set_global_oor_behavior(COMEDI_OOR_NUMBER);
}

ComediDriver::~ComediDriver() {
  for (auto& [device, b] : boards_) close(*b);
}

// Results are ignored, since this also runs for a board already gone. The cancels come first
// because they need the open handle.
void ComediDriver::close(ComediBoard& b) {
  // A finished command keeps its subdevice busy until it is cancelled.
  if (b.acquisition) api_.cancel(b.dev, static_cast<unsigned>(b.ai.index));
  if (b.output) api_.cancel(b.dev, static_cast<unsigned>(b.ao.index));
  api_.close(b.dev);
}

// Call it right after the failing call, before another can replace the error number. The board is
// only marked, not closed, because the caller still holds a reference to it.
int16_t ComediDriver::failed(ComediBoard& b) {
  const int16_t s = StatusOfError(api_.error());
  if (s == status::kDeviceGone) b.gone = true;
  return s;
}

std::unique_ptr<ComediBoard> ComediDriver::open(int16_t device, int16_t& status) {
  auto b = std::make_unique<ComediBoard>();
  b->path = config_.devicePrefix + std::to_string(device - 1);
  b->dev = api_.open(b->path.c_str());
  if (!b->dev) {
    status = StatusOfError(api_.error());
    if (status == status::kNoAccess)
      report_(b->path + ": status " + std::to_string(status) +
              ": permission denied; the user needs read and write access to it (its group)");
    return nullptr;
  }
  const char* name = api_.boardName(b->dev);
  if (!name) {
    status = failed(*b);
    api_.close(b->dev);
    return nullptr;
  }
  // A subdevice the board does not have is one comedilib does not find; one it finds
  // but cannot describe is a failure.
  const auto describe = [&](Subdevice& s, int type) {
    s.index = api_.findSubdevice(b->dev, type);
    if (!s.present()) return true;
    const unsigned sub = static_cast<unsigned>(s.index);
    s.channels = api_.channels(b->dev, sub);
    s.maxdata = s.channels > 0 ? api_.maxdata(b->dev, sub, 0) : 0;
    s.flags = s.maxdata > 0 ? api_.subdeviceFlags(b->dev, sub) : -1;
    return s.flags >= 0;
  };
  if (!describe(b->ai, COMEDI_SUBD_AI) || !describe(b->ao, COMEDI_SUBD_AO)) {
    status = failed(*b);
    api_.close(b->dev);
    return nullptr;
  }
  b->aref = config_.aref.value_or((b->ai.flags & SDF_DIFF) ? AREF_DIFF : AREF_GROUND);

  const auto declared = config_.boardTypes.find(Lower(name));
  if (declared != config_.boardTypes.end()) {
    b->typeCode = declared->second;
  } else if (const auto code = CatalogCodeOfBoard(name)) {
    b->typeCode = *code;
  } else {
    report_(b->path + ": Comedi names this board \"" + name +
            "\", which the catalog does not know; it is not supported (the configuration's "
            "\"boards\" can give it a catalog type)");
  }
  status = 0;
  return b;
}

ComediBoard* ComediDriver::board(int16_t device, int16_t& status) {
  status = board::status::kNoBoard;
  if (device < 1 || device > kDevices) return nullptr;
  auto it = boards_.find(device);
  if (it != boards_.end() && it->second->gone) {
    close(*it->second);
    boards_.erase(it);
    it = boards_.end();
  }
  if (it == boards_.end()) {
    std::unique_ptr<ComediBoard> b = open(device, status);
    if (!b) return nullptr;
    it = boards_.emplace(device, std::move(b)).first;
  }
  lastDevice_ = device;
  status = 0;
  return it->second.get();
}

int16_t ComediDriver::inputRange(ComediBoard& b, int16_t channel, int16_t gain, unsigned& range) {
  if (!b.ai.present()) return status::kNoInputs;
  if (channel < 0 || channel >= b.ai.channels) return board::status::kBadChannel;
  if (gain < 1) return board::status::kBadGain;
  const double full = 10.0 / gain;
  const int r = api_.findRange(b.dev, static_cast<unsigned>(b.ai.index), channel, -full, full);
  if (r < 0) return board::status::kBadGain;
  range = static_cast<unsigned>(r);
  return 0;
}

int16_t ComediDriver::outputRange(ComediBoard& b, int16_t channel, unsigned& range) {
  if (!b.ao.present()) return status::kNoOutputs;
  if (channel < 0 || channel >= b.ao.channels) return board::status::kBadChannel;
  const int r = api_.findRange(b.dev, static_cast<unsigned>(b.ao.index), channel, -10.0, 10.0);
  if (r < 0) return status::kRefused;
  range = static_cast<unsigned>(r);
  return 0;
}

int16_t ComediDriver::Get_DAQ_Device_Info(int16_t device, int32_t infoType, int32_t& value) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  if (infoType != kInfoDeviceTypeCode) return board::status::kBadInfoType;
  value = b->typeCode;
  return 0;
}

int16_t ComediDriver::SCAN_Demux(std::span<int16_t> raw, int32_t totalCount, int16_t channelCount,
                                 int16_t muxBoards) {
  if (muxBoards != 0) return board::status::kBadMode;
  if (channelCount < 1 || totalCount < 1 || static_cast<size_t>(totalCount) > raw.size() ||
      totalCount % channelCount != 0)
    return board::status::kBadCount;
  Demultiplex(raw.first(static_cast<size_t>(totalCount)), static_cast<size_t>(channelCount));
  return 0;
}

int16_t ComediDriver::NIDAQErrorHandler(int16_t status, std::string_view callName,
                                        int16_t reserved) {
  (void)reserved;  // always 0
  if (status != 0) report_(kx::ErrorReportText(status, callName));
  return 0;
}

}  // namespace kx::comedi
