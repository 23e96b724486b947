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

// Where the parser is, as an entry's name ("boards[0].pfi0.level"), and the keys each
// open object has had, so that a key given twice is refused rather than the last one
// silently kept.
class EntryTracker {
 public:
  // The parser's callback: keeps every value, refuses a repeated key.
  bool step(int /*depth*/, Json::parse_event_t event, const Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        frames_.push_back(Frame{false, {}, 0, {}});
        break;
      case Json::parse_event_t::array_start:
        frames_.push_back(Frame{true, {}, 0, {}});
        break;
      case Json::parse_event_t::key: {
        Frame& top = frames_.back();
        top.key = parsed.get<std::string>();
        if (!top.keys.insert(top.key).second) duplicate_ = entry();
        break;
      }
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        frames_.pop_back();
        valueDone();
        break;
      case Json::parse_event_t::value:
        valueDone();
        break;
    }
    return true;
  }

  // The entry the parser is in: "" at the top.
  std::string entry() const {
    std::string name;
    for (const Frame& f : frames_) {
      if (f.array) {
        name += "[" + std::to_string(f.index) + "]";
      } else if (!f.key.empty()) {
        name += (name.empty() ? "" : ".") + f.key;
      }
    }
    return name;
  }
  const std::optional<std::string>& duplicate() const { return duplicate_; }

 private:
  struct Frame {
    bool array = false;
    std::string key;   // an object's current key
    size_t index = 0;  // an array's current element
    std::set<std::string> keys;
  };
  void valueDone() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }

  std::vector<Frame> frames_;
  std::optional<std::string> duplicate_;
};

// The file's JSON; nothing for a text that is no JSON at all, which the simulated board
// (whose file it is while it names no backend) refuses in its own words.
std::optional<Json> ParseStrict(const std::string& text, const std::string& file) {
  EntryTracker tracker;
  Json json;
  try {
    json = Json::parse(text, [&tracker](int depth, Json::parse_event_t event, Json& parsed) {
      return tracker.step(depth, event, parsed);
    });
  } catch (const Json::parse_error&) {
    return std::nullopt;
  } catch (const Json::exception& e) {
    // A number beyond a double (out_of_range): named with the entry it was given for.
    const std::string entry = tracker.entry();
    Refuse(file, (entry.empty() ? "" : entry + ": ") + "cannot be read (" + e.what() + ")");
  }
  if (tracker.duplicate()) Refuse(file, *tracker.duplicate() + ": is given twice");
  return json;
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
