#include "kestrix/server_commands.h"

#include <filesystem>
#include <string>

#include "automation/dispatch.h"
#include "loader/server_library.h"
#include "module/entry_points.h"
#include "registry/component_registry.h"

namespace kx::program {

namespace fs = std::filesystem;

namespace {

constexpr int kFailedStatus = 1;
constexpr int kUsageStatus = 2;

fs::path DefaultLibrary() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) Raise(err::CannotCreate, "Cannot tell where kestrix lies: name the server library");
  // Beside kestrix in the build tree; in the prefix's library folder once installed.
  const fs::path beside = self.parent_path() / server::kServerLibraryName;
  const fs::path installed =
      (self.parent_path() / KX_LIBDIR_FROM_BINDIR / server::kServerLibraryName).lexically_normal();
  return fs::exists(beside, ec) || !fs::exists(installed, ec) ? beside : installed;
}

}  // namespace

bool IsServerCommand(std::string_view command) {
  return command == "register" || command == "unregister";
}

// The options are read before any path is used, and a library is loaded only from where
// the user said in full or from beside kestrix: a relative name would load whatever the
// current folder holds under it.
int RunServerCommand(std::string_view command, std::span<char* const> args, std::ostream& out,
                     std::ostream& err) {
  const std::string usage =
      "usage: kestrix " + std::string(command) +
      " [LIBRARY]\n  LIBRARY: the component server's absolute path "
      "(default: the one beside kestrix, else the one in its prefix's library folder)\n";
  if (args.size() == 1 &&
      (std::string_view(args[0]) == "--help" || std::string_view(args[0]) == "-h")) {
    out << usage;
    return 0;
  }
  if (args.size() > 1 || (args.size() == 1 && args[0][0] == '-')) {
    err << usage;
    return kUsageStatus;
  }
  if (args.size() == 1 && !fs::path(args[0]).is_absolute()) {
    err << "kestrix " << command << ": " << args[0]
        << " is a relative path: give the library's absolute path\n";
    return kUsageStatus;
  }
  const bool adding = command == "register";
  const CallResult r = Guarded([&] {
    const fs::path library = args.empty() ? DefaultLibrary() : fs::path(args[0]);
    const auto server = server::ServerLibrary::Load(library);
    adding ? server->registerServer() : server->unregisterServer();
    out << library.string() << (adding ? " registered in " : " unregistered from ")
        << server::ComponentRegistryFile().string() << "\n";
    return Variant();
  });
  if (r.ok()) return 0;
  err << "kestrix: error " << r.error->number() << ": " << r.error->description() << "\n";
  return kFailedStatus;
}

}  // namespace kx::program
