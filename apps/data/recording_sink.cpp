#include "data/recording_sink.h"

#include "automation/convert.h"
#include "data/csv_recording.h"
#include "data/hdf5_recording.h"
#include "data/sigrok_recording.h"

namespace kx::data {

AcquisitionView LayoutView(const RecordingLayout& layout, const RunInfo& run) {
  AcquisitionView view;
  view.deltaT = layout.deltaT;
  view.run = run;
  const RunSettings& s = layout.settings;
  view.run.trigger = TriggerSettings{s.waitForTrigger, static_cast<int16_t>(s.triggerType),
                                     static_cast<int16_t>(s.triggerSource),
                                     static_cast<int16_t>(s.triggerEdge), s.triggerLevel};
  for (const RecordedChannel& c : layout.channels)
    view.channels.push_back({c.key, "ch" + ToText(c.number, Locale::C()), c.number, c.gain, {}});
  return view;
}

std::unique_ptr<FileRecording> OpenRecording(const std::filesystem::path& file, DataFormat format,
                                             RunInfo run, bool replace) {
  switch (format) {
    case DataFormat::Csv:
      return std::make_unique<CsvRecording>(file, std::move(run), replace);
    case DataFormat::Hdf5:
      return std::make_unique<Hdf5Recording>(file, std::move(run), replace);
    case DataFormat::Sigrok:
      return std::make_unique<SigrokRecording>(file, std::move(run), replace);
  }
  return nullptr;
}

}  // namespace kx::data
