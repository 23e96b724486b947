#include "data/recording_sink.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "automation/error.h"
#include "data/csv_table.h"
#include "files/replace_file.h"

namespace kx::data {
namespace {

namespace fs = std::filesystem;

// A scan of three channels whose samples need every digit (so the CSV's bytes show any
// difference in formatting or in the time column) and that Python makes the same.
struct Samples {
  std::vector<std::vector<double>> columns;
  double deltaT = 1.0 / 30000.0;

  explicit Samples(size_t n) : columns(3, std::vector<double>(n)) {
    for (size_t k = 0; k < 3; ++k)
      for (size_t i = 0; i < n; ++i)
        columns[k][i] = static_cast<double>((i * 7 + k * 13) % 1009) / 1009.0 - 0.5;
  }

  RecordingLayout layout() const {
    RecordingLayout layout;
    layout.channels = {{"0", 0, 1}, {"5", 5, 2}, {"a", 2, 1}};
    layout.deltaT = deltaT;
    layout.plannedSamples = static_cast<int64_t>(columns[0].size());
    return layout;
  }

  AcquisitionView view() const {
    AcquisitionView view = LayoutView(layout(), {});
    for (size_t k = 0; k < 3; ++k) view.channels[k].volts = columns[k];
    return view;
  }

  // Hands the samples on in blocks of `block`, the last one shorter.
  void record(RecordingSink& sink, size_t block) const {
    sink.begin(layout());
    const size_t n = columns[0].size();
    int64_t taken = 0;
    for (size_t at = 0; at < n; at += block) {
      const size_t m = std::min(block, n - at);
      std::vector<std::span<const double>> spans;
      for (const auto& c : columns) spans.emplace_back(c.data() + at, m);
      sink.write(RecordedBlock{spans, static_cast<int64_t>(at), deltaT});
      taken += static_cast<int64_t>(m);
    }
    sink.finish(taken);
  }
};

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a client nobody here wrote reads of a recording: h5py's sample count, dataset
// length and the largest difference from Samples' values; sigrok-cli's sample count.
std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

int64_t SamplesRead(DataFormat format, const fs::path& file, const Samples& samples) {
  if (format == DataFormat::Csv) {
    const std::string text = Contents(file);
    const auto rows = static_cast<size_t>(std::count(text.begin(), text.end(), '\n') - 1);
    Samples cut = samples;
    for (auto& c : cut.columns) c.resize(rows);
    std::string table;
    WriteCsv(cut.view(), [&](std::string_view b) { table += b; });
    EXPECT_EQ(text, table) << "the CSV is not the table of its first rows";
    return static_cast<int64_t>(rows);
  }
  if (format == DataFormat::Hdf5) {
    const std::string script =
        "import h5py, numpy as np, sys\n"
        "v = h5py.File(sys.argv[1], 'r', swmr=True)['acquisition/volts']\n"
        "n = v.shape[1]; i = np.arange(n)\n"
        "want = np.array([((i * 7 + k * 13) % 1009) / 1009.0 - 0.5 for k in range(3)])\n"
        "assert v.attrs['sample_count'] == n, (v.attrs['sample_count'], n)\n"
        "assert (v[:, :] == want).all()\n"
        "print(n)\n";
    const std::string out =
        Output("/usr/bin/python3 -c \"" + script + "\" " + file.string() + " 2>&1");
    EXPECT_EQ(out.find_first_not_of("0123456789\n"), std::string::npos) << out;
    return std::atoll(out.c_str());
  }
  const std::string out = Output("sigrok-cli -i " + file.string() + " --show 2>&1");
  const size_t at = out.find("Analog sample count: ");
  EXPECT_NE(at, std::string::npos) << out;
  return at == std::string::npos ? -1 : std::atoll(out.c_str() + at + 21);
}

class RecordingSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kx-recording-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A recording's CSV is byte for byte the block acquisition's table of the same samples,
// however the blocks fall (one sample, a prime, exactly all, more than all).
TEST_F(RecordingSinkTest, CsvHasTheBlockTablesBytes) {
  const std::pair<size_t, size_t> cases[] = {
      {3000, 1}, {70001, 997}, {70001, 70001}, {70001, 100000}};
  for (const auto& [n, block] : cases) {
    const Samples samples(n);
    std::string table;
    WriteCsv(samples.view(), [&](std::string_view b) { table += b; });
    const fs::path file = dir_ / ("run" + std::to_string(block) + ".csv");
    auto sink = OpenRecording(file, DataFormat::Csv, {}, false);
    samples.record(*sink, block);
    EXPECT_EQ(sink->kept(), static_cast<int64_t>(n));
    EXPECT_EQ(sink->bytesWritten(), table.size());
    EXPECT_EQ(Contents(file), table) << "blocks of " << block;
  }
}

// The name is the user's: an existing file is refused unless replacing was asked for,
// and then it stays as it was until a block has been written; a link is never followed.
TEST_F(RecordingSinkTest, AnExistingNameIsReplacedOnlyWhenAskedAndOnlyOnceABlockIsKept) {
  const Samples samples(100);
  for (DataFormat format : {DataFormat::Csv, DataFormat::Hdf5, DataFormat::Sigrok}) {
    const fs::path file = dir_ / "old";
    std::ofstream(file) << "the old file";
    try {
      OpenRecording(file, format, {}, false);
      ADD_FAILURE() << "an existing file was opened";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), files::kFileAccess);
      EXPECT_NE(e.description().find("it exists"), std::string::npos) << e.description();
    }
    {
      auto sink = OpenRecording(file, format, {}, true);
      sink->begin(samples.layout());
      EXPECT_EQ(Contents(file), "the old file") << "replaced before a block was written";
      sink->finish(0);
    }
    EXPECT_EQ(Contents(file), "the old file") << "a recording that kept nothing replaced it";
    {
      auto sink = OpenRecording(file, format, {}, true);
      samples.record(*sink, 40);
      EXPECT_EQ(sink->kept(), 100);
    }
    EXPECT_EQ(SamplesRead(format, file, samples), 100);
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<fs::path>{file}) << "a temporary was left";
    fs::remove(file);

    fs::create_symlink(dir_ / "target", file);
    EXPECT_THROW(OpenRecording(file, format, {}, true), AutomationError);
    EXPECT_FALSE(fs::exists(dir_ / "target"));
    fs::remove(file);
  }
}

// A disk that fills up (here a file-size limit) ends the recording with the blocks
// before the failed one whole and readable, and the sink says how many it kept.
TEST_F(RecordingSinkTest, AFullDiskKeepsTheBlocksBefore) {
  if (Output("command -v sigrok-cli").empty()) GTEST_SKIP() << "sigrok-cli is not installed";
  const Samples samples(600000);
  for (DataFormat format : {DataFormat::Csv, DataFormat::Hdf5, DataFormat::Sigrok}) {
    const fs::path file = dir_ / ("full" + std::to_string(static_cast<int>(format)));
    const pid_t child = ::fork();
    if (child == 0) {
      files::KeepRunningPastFileSizeLimit();
      const rlimit limit{4 << 20, 4 << 20};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      auto sink = OpenRecording(file, format, {}, false);
      int code = 3;  // the limit was never met
      try {
        samples.record(*sink, 10000);
      } catch (const AutomationError& e) {
        code = e.description().find(file.string()) != std::string::npos ? 0 : 4;
        try {
          sink->finish(0);
        } catch (const AutomationError&) {
        }
      }
      std::ofstream(file.string() + ".kept") << sink->kept();
      ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "format " << static_cast<int>(format);
    const int64_t kept = std::stoll(Contents(file.string() + ".kept"));
    EXPECT_GT(kept, 0) << "format " << static_cast<int>(format);
    EXPECT_LT(kept, 600000);
    EXPECT_EQ(SamplesRead(format, file, samples), kept) << "format " << static_cast<int>(format);
  }
}

}  // namespace
}  // namespace kx::data
