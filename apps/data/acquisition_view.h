#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "automation/collection.h"

namespace kx::data {

// One channel of an acquisition as the records of the control's Channels hold it. The
// samples are the record's own array, read in place: the view copies no sample, and it
// is valid only while the records keep their Data unchanged.
struct ChannelView {
  std::string key;     // the record's key in Channels: the channel string's item
  std::string name;    // the column's name in tables: "ch" and the channel's number
  int16_t number = 0;  // the board's input
  int16_t gain = 1;    // the input gain
  std::span<const double> volts;
};

// How the acquisition was started, as its settings said; files that keep the settings
// beside the samples write these.
struct TriggerSettings {
  int16_t waitForTrigger = 0;  // 1: the scan waited for the trigger
  int16_t type = 0;            // TriggerType
  int16_t source = 0;          // TriggerSource
  int16_t edge = 0;            // TriggerEdge
  double level = 0.0;          // TriggerLevel, volts
};

// What the host knows of the run beyond the records.
struct RunInfo {
  std::string board;  // the board's type name, e.g. "PCI-MIO-16E-4"
  int32_t boardType = 0;
  TriggerSettings trigger;
  // The clock time of the first conversion, where the host knows it.
  std::optional<std::chrono::system_clock::time_point> firstConversion;
};

// A completed waveform acquisition: one view per record, in the order of Channels, and
// the seconds between two conversions of the scan.
struct AcquisitionView {
  std::vector<ChannelView> channels;
  double deltaT = 0.0;
  RunInfo run;

  // The most samples that any channel holds: the rows of a table.
  size_t rows() const;
  // Whether every channel holds the same number of samples, as a scan leaves them.
  bool rectangular() const;
  // Samples per second of each channel: the scan's rate shared by its channels.
  double channelRate() const;
};

// The view of the records of `channels` after a waveform acquisition, their DeltaT taken
// from the first. Raises "Type mismatch" (13) naming the channel whose Data holds no
// array of numbers.
AcquisitionView ViewOf(const Collection& channels, RunInfo run = {});

}  // namespace kx::data
