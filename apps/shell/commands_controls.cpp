#include <charconv>
#include <chrono>

#include "shell/commands.h"
#include "shell/script_values.h"

namespace kx::shell {

namespace {

Action Create(ShellState& s, Args a) {
  ExpectArgs(a, 0, 1, "create [NAME]");
  const std::optional<std::string> name = a.empty() ? std::nullopt : std::optional(a[0].text);
  // The default name is asked for when the action runs, so it follows from the shell's state then
  // and not from that at parsing.
  return [&s, name] { s.create(name ? *name : s.nextDefaultName(), nullptr); };
}

Action Use(ShellState& s, Args a) {
  ExpectArgs(a, 1, 1, "use NAME");
  const std::string name = a[0].text;
  return [&s, name] { s.select(s.get(name)); };
}

Action Destroy(ShellState& s, Args a) {
  ExpectArgs(a, 0, 0, "destroy");
  return [&s] { s.destroyCurrent(); };
}

Action Resize(ShellState& s, Args a) {
  ExpectArgs(a, 2, 2, "resize WIDTH HEIGHT");
  const int32_t w = ParseInteger(a[0]);
  const int32_t h = ParseInteger(a[1]);
  return [&s, w, h] { s.control().requestSize(w, h); };
}

Action Size(ShellState& s, Args a) {
  ExpectArgs(a, 0, 0, "size");
  return [&s] { s.out << s.control().width() << " " << s.control().height() << "\n"; };
}

Action SetLocale(ShellState& s, Args a) {
  ExpectArgs(a, 1, 1, "locale en|de|C");
  Locale locale;
  if (a[0].is("en")) {
    locale = Locale::English();
  } else if (a[0].is("de")) {
    locale = Locale::German();
  } else if (a[0].is("C")) {
    locale = Locale::C();
  } else {
    throw SyntaxError("usage: locale en|de|C");
  }
  return [&s, locale] { s.site.setLocale(locale); };
}

// YYYY-MM-DD, a date of the calendar.
Date ParseDate(const Word& w) {
  const std::string& t = w.text;
  // Gives -1 unless the number fills the whole field: "1-" stops early and is refused. from_chars
  // accepts a minus sign, so "-1" also comes out negative, and the caller's test for negative
  // fields catches both.
  const auto field = [&](size_t pos, size_t len) {
    int v = -1;
    const char* end = t.data() + pos + len;
    const auto [stop, ec] = std::from_chars(t.data() + pos, end, v);
    return ec == std::errc{} && stop == end ? v : -1;
  };
  if (w.kind != Word::Kind::Bare || t.size() != 10 || t[4] != '-' || t[7] != '-' ||
      t.find_first_not_of("0123456789-") != std::string::npos) {
    throw SyntaxError("usage: clock YYYY-MM-DD");
  }
  const Date d{field(0, 4), field(5, 2), field(8, 2)};
  const std::chrono::year_month_day ymd{std::chrono::year(d.year),
                                        std::chrono::month(static_cast<unsigned>(d.month)),
                                        std::chrono::day(static_cast<unsigned>(d.day))};
  // Negative fields are tested before ok(), since casting them to unsigned leaves no meaningful
  // month or day. ok() then knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does
  // not.
  if (d.year < 0 || d.month < 0 || d.day < 0 || !ymd.ok()) {
    throw SyntaxError("not a date of the calendar: " + t);
  }
  return d;
}

Action Clock(ShellState& s, Args a) {
  ExpectArgs(a, 1, 1, "clock YYYY-MM-DD");
  const Date d = ParseDate(a[0]);
  return [&s, d] { s.site.setToday(d); };
}

Action Log(ShellState& s, Args a) {
  ExpectArgs(a, 0, 1, "log [clear]");
  // Checked while parsing, so a mistyped word is not taken for a plain `log`.
  if (a.size() == 1 && !a[0].is("clear")) throw SyntaxError("usage: log [clear]");
  if (a.size() == 1) return [&s] { s.log.clear(); };
  return [&s] {
    for (const std::string& line : s.log.take()) s.out << line << "\n";
  };
}

const Command kCommands[] = {
    {"create", Create}, {"use", Use},          {"destroy", Destroy}, {"resize", Resize},
    {"size", Size},     {"locale", SetLocale}, {"clock", Clock},     {"log", Log},
};

}  // namespace

std::span<const Command> ControlCommands() { return kCommands; }

}  // namespace kx::shell
