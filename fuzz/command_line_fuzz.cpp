// The command line of `kestrix` and the CSV reader of `kestrix send --csv`. The first
// byte chooses: even, the rest is a table read for a column (by header, by number or
// the default one); odd, the rest is the command line, one word per line, run as
// `kestrix WORD...`. A command line ends with a status of 0, 1, 2, 130 or 141 and
// whatever it prints; a table gives numbers or refuses with its automation error
// (no number, no such column, or a number beyond a double's range).
// Nothing else may escape.
//
// Commands run on what they name: without a board driver library beside the fuzzer, on
// none, or on the scripted driver (`--driver script`), whose operations end at once.
// Left out are command lines that name the simulated board (which keeps real time, and
// may be asked for a day's acquisition), `log` (which waits between its readings) and
// whatever writes files (`doc`, `--save`, `--csv`: the reader is fuzzed on its own).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "automation/error.h"
#include "cli/cli.h"
#include "host/csv.h"

namespace {

using namespace kx;
using namespace kx::host;
using namespace kx::cli;

void ReadTable(std::string_view text, std::optional<std::string> column) {
  try {
    (void)ReadCsvColumn(text, "fuzz.csv", column);
  } catch (const AutomationError& e) {
    const int n = e.number();
    if (n != err::TypeMismatch && n != err::SubscriptRange && n != err::Overflow) std::abort();
  }
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words{"kestrix"};
  size_t start = 0;
  while (start < text.size() && words.size() < 64) {
    const size_t end = std::min(text.find('\n', start), text.size());
    words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

bool LeftOut(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    if (w == "log" || w == "doc") return true;
    for (const char* part : {"sim", "--save", "--csv"})
      if (w.find(part) != std::string::npos) return true;
  }
  return false;
}

void RunCommandLine(std::string_view text) {
  std::vector<std::string> words = Words(text);
  if (words.size() < 2 || LeftOut(words) || !IsCliCommand(words[1])) return;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  const int status = RunCli(static_cast<int>(words.size()), argv.data(), out, err);
  if (status != 0 && status != 1 && status != 2 && status != 130 && status != 141) std::abort();
}

}  // namespace

// The user's configuration is none of the fuzzer's business.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/kx-fuzz-cli-XXXXXX";
  if (::mkdtemp(folder) == nullptr) std::abort();
  ::setenv("XDG_CONFIG_HOME", folder, 1);
  ::setenv("XDG_DATA_HOME", folder, 1);
  ::unsetenv("KESTRIX_SIM_CONFIG");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 1) {
    RunCommandLine(rest);
    return 0;
  }
  switch (data[0] % 6) {
    case 0:
      ReadTable(rest, std::nullopt);
      break;
    case 2:
      ReadTable(rest, "2");
      break;
    default:
      ReadTable(rest, "ch0");
      break;
  }
  return 0;
}
