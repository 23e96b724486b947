#include "library/library_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "sim/config_file.h"

namespace kx::library {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Refuse(const std::string& file, const std::string& problem) {
  throw comedi::ConfigError(file + ": " + problem);
}

// Reads the text once for what the library's parser does not check, before any tree is
// built: a key given twice in one object (the parser keeps the last one silently) and a
// number beyond a double, each named by its entry ("boards[0].pfi0.level"). A SAX pass,
// since the parser's callback looks through each enclosing object again at every
// object's end, which costs the square of the text's size.
class EntryCheck final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override {
    frames_.push_back(Frame{false, {}, 0, {}});
    return true;
  }
  bool key(string_t& name) override {
    Frame& top = frames_.back();
    top.key = name;
    if (top.keys.insert(name).second) return true;
    problem_ = entry() + ": is given twice";
    return false;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    frames_.push_back(Frame{true, {}, 0, {}});
    return true;
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // A syntax fault is the simulated board's to word; a number beyond a double is named
    // with the entry it was given for.
    if (dynamic_cast<const Json::out_of_range*>(&e)) {
      const std::string at = entry();
      problem_ = (at.empty() ? "" : at + ": ") + "cannot be read (" + e.what() + ")";
    }
    return false;
  }

  const std::optional<std::string>& problem() const { return problem_; }

 private:
  struct Frame {
    bool array = false;
    std::string key;   // an object's current key
    size_t index = 0;  // an array's current element
    std::set<std::string> keys;
  };
  bool value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }
  bool close() {
    frames_.pop_back();
    return value();
  }
  std::string entry() const {
    std::string name;
    for (const Frame& f : frames_) {
      if (f.array) {
        name.append("[").append(std::to_string(f.index)).append("]");
      } else if (!f.key.empty()) {
        name.append(name.empty() ? "" : ".").append(f.key);
      }
    }
    return name;
  }

  std::vector<Frame> frames_;
  std::optional<std::string> problem_;
};

// The file's JSON; nothing for a text that is no JSON at all, which the simulated board
// (whose file it is while it names no backend) refuses in its own words.
std::optional<Json> ParseStrict(const std::string& text, const std::string& file) {
  EntryCheck check;
  if (!Json::sax_parse(text, &check)) {
    if (check.problem()) Refuse(file, *check.problem());
    return std::nullopt;
  }
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    Refuse(file, std::string("is not JSON (") + e.what() + ")");
  }
}

std::string ReadBounded(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) Refuse(file, std::string("cannot be opened (") + std::strerror(errno) + ")");
  const std::unique_ptr<const int, void (*)(const int*)> closing(&fd,
                                                                 [](const int* f) { ::close(*f); });
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) Refuse(file, "is not a regular file");
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return text;
    if (n < 0) {
      if (errno == EINTR) continue;
      Refuse(file, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    // Counted as it is read: the file may grow after its size was asked.
    if (text.size() + static_cast<size_t>(n) > kMostConfigBytes) {
      Refuse(file, "is larger than a configuration can be (" + std::to_string(kMostConfigBytes) +
                       " bytes)");
    }
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

// A file that names no backend is the simulated board's, which refuses any setting it
// does not know; one that names a backend gives that backend the rest of its settings.
LibraryConfig ParseLibraryConfig(const std::string& text, const std::string& file) {
  std::optional<Json> parsed = ParseStrict(text, file);
  LibraryConfig config;
  if (!parsed || !parsed->is_object() || !parsed->contains("backend")) {
    config.sim = sim::ParseConfig(text, file);
    return config;
  }
  Json& settings = *parsed;
  const Json& named = settings["backend"];
  config.backend = named.is_string() ? named.get<std::string>() : "";
  if (config.backend != "sim" && config.backend != "comedi")
    Refuse(file, "backend: must be one of sim, comedi");
  settings.erase("backend");
  try {
    if (config.backend == "sim") {
      config.sim = sim::ParseConfig(settings.dump(), file);
    } else {
      config.comedi = comedi::ParseComediConfig(settings, file);
    }
  } catch (const Json::exception& e) {
    Refuse(file,
           std::string("is not a configuration of ") + config.backend + " (" + e.what() + ")");
  }
  return config;
}

LibraryConfig ReadLibraryConfig(const std::string& file) {
  return ParseLibraryConfig(ReadBounded(file), file);
}

}  // namespace kx::library
