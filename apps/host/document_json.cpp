#include "host/document_json.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/read_file.h"

namespace kx::host {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsByteBeyondAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The text as the JSON library reads it, one byte after the other, noting how far it has
// read: the library says where a value ends only through how much it has taken.
class CountingInput {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingInput(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
  reference operator*() const { return *at_; }
  CountingInput& operator++() {
    *furthest_ = ++at_;
    return *this;
  }
  CountingInput operator++(int) {
    CountingInput before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingInput& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** furthest_;
};

// What the reader waits for next; the separators ',' and ':' move it on without the
// library telling, so the reader finds them in the text itself.
enum class Next {
  Document,     // the document's value
  End,          // nothing more
  FirstItem,    // after '['
  Item,         // after ',' in a list
  AfterItem,    // after a value in a list
  FirstMember,  // after '{'
  Member,       // after ',' in an object
  Colon,        // after a member name
  MemberValue,  // after ':'
  AfterMember,  // after a member's value
};

const char* Expected(Next next) {
  switch (next) {
    case Next::Document:
    case Next::Item:
    case Next::MemberValue:
      return "a value (a text, a number, true, false, null, a list or an object)";
    case Next::FirstItem:
      return "a value or ']'";
    case Next::AfterItem:
      return "',' or ']'";
    case Next::FirstMember:
      return "a member name in double quotes or '}'";
    case Next::Member:
      return "a member name in double quotes";
    case Next::Colon:
      return "':' after the member name";
    case Next::AfterMember:
      return "',' or '}'";
    case Next::End:
      break;
  }
  return "nothing more after the document";
}

bool WantsValue(Next next) {
  return next == Next::Document || next == Next::FirstItem || next == Next::Item ||
         next == Next::MemberValue;
}

bool WantsName(Next next) { return next == Next::FirstMember || next == Next::Member; }

// Whether a token that starts with `c` may stand where the reader is: then a fault there
// is in the token itself.
bool MayStart(Next next, char c) {
  if (c == '"') return WantsValue(next) || WantsName(next);
  const bool number = c == '-' || (c >= '0' && c <= '9');
  return WantsValue(next) && (number || c == 't' || c == 'f' || c == 'n');
}

// A list or object being read, with the name of the member whose value comes next.
struct Open {
  ReadJson* value;
  std::string member;
};

// Builds the value from the library's events, refusing what a document must not hold
// (nesting deeper than kDeepestNesting, a member name twice in one object), and turns
// the library's faults into what a user reads: where, and what was expected there.
class TreeBuilder final : public nlohmann::json_sax<ReadJson> {
 public:
  explicit TreeBuilder(std::string_view text) : text_(text) {
    if (text.starts_with(files::kByteOrderMark)) valueEnd_ = files::kByteOrderMark.size();
  }

  ReadJson read() {
    const char* furthest = text_.data();
    const CountingInput begin(text_.data(), &furthest);
    const CountingInput end(text_.data() + text_.size(), &furthest);
    furthest_ = &furthest;
    if (!ReadJson::sax_parse(begin, end, this, nlohmann::detail::input_format_t::json, true)) {
      throw DocumentProblem(problem_.value_or("the text cannot be read as JSON"));
    }
    // The library also ends the document at a NUL byte, which no JSON text holds.
    const size_t after = tokenStart();
    if (after < text_.size()) fail(after, "expected " + std::string(Expected(next_)));
    return std::move(root_);
  }

  bool null() override { return add(nullptr); }
  bool boolean(bool b) override { return add(b); }
  bool number_integer(number_integer_t i) override { return addNumber(i); }
  bool number_unsigned(number_unsigned_t u) override { return addNumber(u); }
  bool number_float(number_float_t d, const string_t&) override { return addNumber(d); }
  bool string(string_t& s) override { return add(std::move(s)); }
  bool binary(binary_t&) override { return false; }  // not in a JSON text

  bool start_object(std::size_t) override { return open(ReadJson::object(), Next::FirstMember); }
  bool start_array(std::size_t) override { return open(ReadJson::array(), Next::FirstItem); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& name) override {
    const size_t at = tokenStart();
    if (open_.back().value->contains(name)) {
      return refuse(notJson(at, "the member \"" + name + "\" appears twice in one object"));
    }
    open_.back().member = std::move(name);
    tokenEnd(Next::Colon);
    return true;
  }

  bool parse_error(std::size_t read, const std::string&,
                   const nlohmann::detail::exception& e) override {
    // `read` counts the bytes taken, the one that did not fit included; past the end of
    // the text it counts one more.
    const size_t stop = std::min(read == 0 ? 0 : read - 1, text_.size());
    const size_t at = tokenStart();
    if (e.id == kNumberOutOfRange) {
      problem_ = namedBy() + "the number at " + where(at) + " is beyond the range of a double";
    } else if (at < text_.size() && MayStart(next_, text_[at])) {
      problem_ = faultInToken(at, stop);
    } else {
      problem_ = expected(at, Expected(next_));
    }
    return false;
  }

 private:
  // The objects being read that carry a "name" (in a document: the control, then the
  // entry), so that a fault the reader cannot read past still says whose value it is:
  // `control "AnalogIO1", entry "Rate": `.
  std::string namedBy() const {
    static constexpr const char* kKinds[] = {"control", "entry"};
    std::string said;
    size_t named = 0;
    for (const Open& o : open_) {
      const auto name = o.value->is_object() ? o.value->find("name") : o.value->end();
      if (name == o.value->end() || !name->is_string()) continue;
      said.append(said.empty() ? "" : ", ")
          .append(named < std::size(kKinds) ? kKinds[named] : "object")
          .append(" \"")
          .append(name->get_ref<const std::string&>())
          .append("\"");
      ++named;
    }
    return said.empty() ? said : said + ": ";
  }

  // The library's number for a number beyond the range of a double.
  static constexpr int kNumberOutOfRange = 406;

  // Where the next token starts: after the blanks and the one separator that the reader
  // passed since the last value. Moves `next_` past that separator.
  size_t tokenStart() {
    size_t at = skipBlanks(valueEnd_);
    if (at < text_.size()) {
      const char c = text_[at];
      std::optional<Next> passed;
      if (c == ',' && next_ == Next::AfterItem) passed = Next::Item;
      if (c == ',' && next_ == Next::AfterMember) passed = Next::Member;
      if (c == ':' && next_ == Next::Colon) passed = Next::MemberValue;
      if (passed) {
        next_ = *passed;
        at = skipBlanks(at + 1);
      }
    }
    valueEnd_ = at;
    return at;
  }

  size_t skipBlanks(size_t at) const {
    while (at < text_.size() && IsBlank(text_[at])) ++at;
    return at;
  }

  size_t taken() const { return static_cast<size_t>(*furthest_ - text_.data()); }

  // The reader has taken the token that ends here; `next` is what may follow it.
  void tokenEnd(Next next) {
    valueEnd_ = taken();
    next_ = next;
  }

  Next afterValue() const {
    if (open_.empty()) return Next::End;
    return open_.back().value->is_array() ? Next::AfterItem : Next::AfterMember;
  }

  bool add(ReadJson value) {
    tokenStart();
    place(std::move(value));
    tokenEnd(afterValue());
    return true;
  }

  // A number ends at the byte that the library had to read to see its end, which it takes
  // again for the next token; at the end of the text there is no such byte.
  template <class T>
  bool addNumber(T number) {
    add(number);
    const bool sawPastIt = valueEnd_ < text_.size() || !isDigitAt(text_.size() - 1);
    if (sawPastIt) --valueEnd_;
    return true;
  }

  bool isDigitAt(size_t at) const { return text_[at] >= '0' && text_[at] <= '9'; }

  bool open(ReadJson empty, Next next) {
    const size_t at = tokenStart();
    if (open_.size() == kDeepestNesting) {
      return refuse("lists and objects are nested more than " + std::to_string(kDeepestNesting) +
                    " levels deep at " + where(at));
    }
    ReadJson* placed = place(std::move(empty));
    open_.push_back(Open{placed, {}});
    tokenEnd(next);
    return true;
  }

  bool close() {
    tokenStart();
    open_.pop_back();
    tokenEnd(afterValue());
    return true;
  }

  ReadJson* place(ReadJson value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    ReadJson& into = *open_.back().value;
    if (into.is_array()) {
      into.push_back(std::move(value));
      return &into.back();
    }
    return &(into[open_.back().member] = std::move(value));
  }

  // A token that may stand here but is not whole: told by the byte the library stopped at.
  std::string faultInToken(size_t at, size_t stop) const {
    const char first = text_[at];
    if (first == '"') return faultInText(at, stop);
    if (first == 't' || first == 'f' || first == 'n') return expected(at, Expected(next_));
    const char before = text_[stop - 1];
    const bool exponent = before == 'e' || before == 'E' ||
                          ((before == '+' || before == '-') && stop >= at + 2 &&
                           (text_[stop - 2] == 'e' || text_[stop - 2] == 'E'));
    if (before == '.') return expected(stop, "a digit after the decimal point");
    return expected(stop, exponent ? "a digit in the exponent" : "a digit");
  }

  std::string faultInText(size_t at, size_t stop) const {
    if (stop == text_.size()) return notJson(at, "the text that starts here has no closing '\"'");
    const char c = text_[stop];
    if (static_cast<unsigned char>(c) < 0x20) {
      return notJson(stop, "a control character in a text must be written as an escape");
    }
    if (IsByteBeyondAscii(c) || IsByteBeyondAscii(text_[stop - 1])) {
      return notJson(stop, "a text holds bytes that are not UTF-8");
    }
    if (text_[stop - 1] == '\\') return notJson(stop, "an unknown escape in a text");
    return notJson(stop, "a \\u escape needs four hexadecimal digits, and a surrogate its pair");
  }

  std::string expected(size_t at, const std::string& what) const {
    if (at == text_.size()) return notJson(at, "the text ends where " + what + " was expected");
    return notJson(at, "expected " + what);
  }

  std::string notJson(size_t at, const std::string& problem) const {
    return "not valid JSON at " + where(at) + ": " + problem;
  }

  [[noreturn]] void fail(size_t at, const std::string& problem) const {
    throw DocumentProblem(notJson(at, problem));
  }

  bool refuse(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  // Line and column of a byte, both counted in bytes from 1.
  std::string where(size_t at) const {
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < at; ++i) {
      if (text_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
  }

  std::string_view text_;
  const char** furthest_ = nullptr;
  size_t valueEnd_ = 0;  // where the last token the reader passed ends
  Next next_ = Next::Document;
  std::vector<Open> open_;
  ReadJson root_;
  std::optional<std::string> problem_;
};

}  // namespace

ReadJson ReadJsonText(std::string_view text) { return TreeBuilder(text).read(); }

}  // namespace kx::host
