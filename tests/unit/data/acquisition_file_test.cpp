/*
 * Follows samples from device records to a saved file. ViewOf turns a collection of records into
 * an AcquisitionView that points into their arrays, FormatOf picks a format from the file name,
 * and WriteAcquisitionFile writes the view or refuses it with an AutomationError. A view does not
 * own its samples, so each test keeps the vectors or records alive for as long as it uses the
 * view.
 */
#include "data/acquisition_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/error.h"
#include "data/sigrok_session.h"
#include "devices/records.h"
#include "files/replace_file.h"

namespace kx::data {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<KestrixDAQChannel> Record(int16_t number, Variant data, double deltaT) {
  auto record = std::make_shared<KestrixDAQChannel>();
  record->Number = Variant(number);
  record->AIGain = Variant(int16_t{2});
  record->Data = std::move(data);
  record->DeltaT = Variant(deltaT);
  return record;
}

// The view reads each record's array where it lies, and the first record's DeltaT.
TEST(AcquisitionView, ItReadsTheRecordsInPlace) {
  auto channels = Collection::Create();
  channels->Add(Variant(ObjectRef(Record(5, Variant(DoubleArray{0, {1.5, -2}}), 1e-5))), "05");
  channels->Add(Variant(ObjectRef(Record(2, Variant(DoubleArray{0, {3, 4}}), 9.0))), "2");
  const AcquisitionView view = ViewOf(*channels);
  ASSERT_EQ(view.channels.size(), 2u);
  // At counts from 1, so this is the record added first. Comparing addresses, not values, is what
  // tells a view from a copy.
  const auto& first = ObjectAs<KestrixDAQChannel>(channels->At(1))->Data.get<DoubleArray>()->items;
  EXPECT_EQ(view.channels[0].volts.data(), first.data()) << "a copy of the samples";
  EXPECT_EQ(view.channels[0].key, "05");
  EXPECT_EQ(view.channels[0].name, "ch5");
  EXPECT_EQ(view.channels[0].gain, 2);
  EXPECT_EQ(view.deltaT, 1e-5);
  // The two channels take turns on one clock, so each gets 1 / (2 x 1e-5) = 50000 samples a
  // second.
  EXPECT_DOUBLE_EQ(view.channelRate(), 50000.0);
  EXPECT_TRUE(view.rectangular());

  // A single number in place of an array makes the whole call fail, although the two records
  // before it are valid.
  channels->Add(Variant(ObjectRef(Record(7, Variant(0.0), 1e-5))), "7");
  try {
    ViewOf(*channels);
    ADD_FAILURE() << "a record without a waveform";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), err::TypeMismatch);
    EXPECT_EQ(e.description(), "ch7 holds no waveform");
  }
}

// Case does not matter and only the last suffix counts, so run.sr.txt has none that is known. A
// name such as .sr is all stem and has no suffix, as in std::filesystem.
TEST(AcquisitionFile, TheSuffixChoosesTheFormat) {
  const std::pair<const char*, std::optional<DataFormat>> cases[] = {
      {"run.csv", DataFormat::Csv}, {"RUN.CSV", DataFormat::Csv}, {"a/run.sr", DataFormat::Sigrok},
      {"run.h5", DataFormat::Hdf5}, {"run.hdf5", std::nullopt},   {"run", std::nullopt},
      {"run.sr.txt", std::nullopt}, {".sr", std::nullopt},
  };
  for (const auto& [file, format] : cases) EXPECT_EQ(FormatOf(file), format) << file;
}

// The rate that libsigrok reads is a whole number of hertz, rounded, not cut.
TEST(SigrokSession, TheMetadataNamesEveryChannelAndTheRoundedRate) {
  const std::vector<double> samples{0.0};
  AcquisitionView view;
  view.channels = {{"0", "ch0", 0, 1, samples}, {"3", "ch3", 3, 1, samples}};
  // Two channels at this spacing give 999.95 Hz each, which rounds to 1000; cutting would give
  // 999.
  view.deltaT = 1.0 / (2 * 999.95);
  EXPECT_EQ(SigrokMetadata(view),
            "[global]\nsigrok version=0.5.2\n\n[device 1]\nsamplerate=1000\n"
            "total analog=2\nanalog1=ch0\nanalog2=ch3\n");
}

class AcquisitionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kx-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed never reached TearDown, and its leftovers would break the check for an
    // empty directory.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Channels of unequal length fit only a table; the other formats refuse them and leave
// nothing behind, and so does a suffix that names no format.
TEST_F(AcquisitionFileTest, WhatAFormatCannotHoldLeavesNoFile) {
  const std::vector<double> longer{1, 2, 3}, shorter{1};
  AcquisitionView view;
  view.channels = {{"0", "ch0", 0, 1, longer}, {"1", "ch1", 1, 1, shorter}};
  view.deltaT = 1e-3;
  const std::pair<const char*, const char*> cases[] = {
      {"run.sr", "a sigrok session holds channels of one length only"},
      {"run.h5", "an HDF5 acquisition holds channels of one length only"},
      {"run.txt", "no format has its suffix; use .csv"},
  };
  for (const auto& [name, why] : cases) {
    const fs::path file = dir_ / name;
    try {
      WriteAcquisitionFile(file, view);
      ADD_FAILURE() << name;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), files::kFileAccess);
      // rfind from position 0 can match only at the start, so this compares the prefix and leaves
      // the rest of the message open.
      EXPECT_EQ(e.description().rfind(file.string() + ": cannot be saved (" + why, 0), 0u)
          << e.description();
    }
  }
  EXPECT_TRUE(fs::is_empty(dir_));
  WriteAcquisitionFile(dir_ / "run.csv", view);
  std::ifstream in(dir_ / "run.csv");
  std::stringstream text;
  text << in.rdbuf();
  // Rows are 2 x 1e-3 apart, and ch1 has no sample after the first row, so its fields stay empty.
  EXPECT_EQ(text.str(), "time,ch0,ch1\n0,1,1\n0.002,2,\n0.004,3,\n");
}

}  // namespace
}  // namespace kx::data
