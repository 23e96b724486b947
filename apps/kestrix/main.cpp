#include <clocale>
#include <fstream>
#include <iostream>
#include <span>
#include <string_view>

#include "cli/cli.h"
#include "files/replace_file.h"
#include "host/output_check.h"
#include "kestrix/server_commands.h"
#include "shell/shell.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kCannotOpenStatus = 1;

constexpr const char* kShellUsage =
    "usage: kestrix shell [FILE]\n"
    "  runs the commands of FILE (or of standard input) on KestrixDAQ controls\n";

int Usage() {
  std::cerr << kShellUsage
            << "       kestrix register|unregister [LIBRARY]\n"
               "  records the component server in the user's component registry, or removes it\n"
               "       kestrix devices|acquire|send|log|doc ...\n"
               "  finds boards, acquires and sends data, edits documents (kestrix --help)\n";
  return kUsageStatus;
}

int Run(int argc, char** argv) {
  // The process takes its C locale from the environment, as graphical hosts do. What the
  // shell itself prints must not depend on the process locale; running under the user's
  // locale is how that is tested.
  std::setlocale(LC_ALL, "");
  kx::files::KeepRunningPastFileSizeLimit();
  if (argc >= 2 && kx::program::IsServerCommand(argv[1])) {
    return kx::program::RunServerCommand(argv[1], std::span(argv + 2, argv + argc), std::cout,
                                         std::cerr);
  }
  if (argc >= 2 && kx::cli::IsCliCommand(argv[1]))
    return kx::cli::RunCli(argc, argv, std::cout, std::cerr);
  if (argc < 2 || argc > 3 || std::string_view(argv[1]) != "shell") return Usage();
  if (argc == 2) return kx::shell::RunScript(std::cin, std::cout, std::cerr);
  // --help asks for the usage; a script of that name is still run as ./--help.
  if (std::string_view(argv[2]) == "--help" || std::string_view(argv[2]) == "-h") {
    std::cout << kShellUsage << "  its language is described in man kestrix-shell\n";
    return 0;
  }
  std::ifstream script(argv[2]);
  if (!script) {
    std::cerr << "kestrix: cannot open " << argv[2] << "\n";
    return kCannotOpenStatus;
  }
  return kx::shell::RunScript(script, std::cout, std::cerr, argv[2]);
}
}  // namespace

int main(int argc, char** argv) {
  // Whatever a command printed counts only once it has reached standard output.
  return kx::host::FinishOutput(Run(argc, argv), std::cerr);
}
