/*
 * Reads JSON text strictly into a value tree and says by line and column where the text is wrong.
 * Reader walks the text once with a single position, keeping the lists and objects still open on a
 * stack of its own instead of recursing. A finished value is handed to the innermost open one,
 * which may in turn be finished by the bracket that follows. Problems are thrown as
 * DocumentProblem.
 */
#include "kestrix/document_json.h"

#include <locale.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "kestrix/document_values.h"

namespace kx::host {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The length of the UTF-8 sequence at the start of `s`, or 0 when it is not one
// (overlong forms, surrogates and code points beyond U+10FFFF included).
size_t Utf8Length(std::string_view s) {
  // `s` must not be empty, since the first byte is read before any check of the size.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // The lead byte sets the length and, for some leads, narrows the range of the second byte. C0
  // and C1 are left out because they could only start overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F would
    // be a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // After F0 a second byte below 90 would be overlong, and after F4 one above 8F would go beyond
    // U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Comes before the further bytes are read, so a sequence cut off by the end of the text is
  // refused rather than read past.
  if (s.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// Splits the code point into groups of six bits behind a lead byte that tells the length: U+20AC
// becomes E2 82 AC. Surrogates are not checked here; codePoint refuses or joins them first.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A number with a fraction or an exponent, read by the C locale's rules whatever the
// process's locale is; beyond the range of a double it is an infinity, below it zero.
double CDouble(std::string_view token) {
  // Made once at the first call and kept for the life of the process.
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
  // strtod_l needs a terminating zero, which a view into the text does not have.
  const std::string text(token);
  return ::strtod_l(text.c_str(), nullptr, c);
}

template <class T>
bool Whole(std::string_view token, T& value) {
  // True only when the whole token was used and the value fits T; number falls back to a double
  // otherwise.
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  return error == std::errc() && end == token.data() + token.size();
}

// A list or object being read, with the name of the member whose value comes next.
struct Open {
  ReadJson value;
  std::string member;
  // Where the member's opening quote stands, so that a repeated name is reported there and not
  // after its value.
  size_t memberAt = 0;
};

// The reading methods start at pos_ and leave it just past what they took. A problem ends the
// reading by an exception, so no method has to return a failure.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // In "[1,[2]]" the outer list is opened and takes 1; the comma asks for another value, so the
  // inner list is opened and takes 2. Its bracket makes it the value in hand, which the outer list
  // takes, and the last bracket leaves nothing open, so the outer list is the result.
  ReadJson document() {
    std::vector<Open> open;
    for (;;) {
      ReadJson value;
      if (!beginValue(open, value)) continue;
      // Hand the value to the lists and objects it ends, innermost first.
      for (;;) {
        if (open.empty()) {
          skipBlanks();
          if (pos_ < text_.size()) expected("nothing more after the document");
          return value;
        }
        // True means that a comma followed and the next value must be read; false means that this
        // list or object is complete and becomes the value for the one around it.
        if (add(open.back(), std::move(value))) break;
        value = std::move(open.back().value);
        open.pop_back();
      }
    }
  }

 private:
  // Reads a scalar into `value`, or opens a list or object; false when one was opened
  // that is not empty, whose first value comes next.
  bool beginValue(std::vector<Open>& open, ReadJson& value) {
    skipBlanks();
    const char c = peek();
    if (c != '[' && c != '{') {
      value = scalar();
      return true;
    }
    // Checked before anything is opened, so exactly kDeepestNesting levels may be open at once,
    // and one more is refused even if it is empty.
    if (open.size() == kDeepestNesting) {
      throw DocumentProblem("lists and objects are nested more than " +
                            std::to_string(kDeepestNesting) + " levels deep at " + where(pos_));
    }
    ++pos_;
    skipBlanks();
    const char close = c == '[' ? ']' : '}';
    // Only here may a bracket close without a value before it. After a comma a value or member
    // name must follow, so "[1,]" is refused.
    if (peek() == close) {
      ++pos_;
      value = c == '[' ? ReadJson::array() : ReadJson::object();
      return true;
    }
    open.push_back(Open{c == '[' ? ReadJson::array() : ReadJson::object(), {}, 0});
    // The first name is read now, so that `member` is set by the time add receives the value; add
    // reads each later name after its comma.
    if (c == '{') memberName(open.back());
    return false;
  }

  // Adds the value to the list or object, then reads what follows it: true after a
  // comma (another value comes), false after the closing bracket.
  bool add(Open& into, ReadJson value) {
    const bool list = into.value.is_array();
    if (list) {
      // emplace leaves an existing member alone and reports false, which is how a repeated name is
      // noticed.
      into.value.push_back(std::move(value));
    } else if (!into.value.emplace(into.member, std::move(value)).second) {
      fail(into.memberAt, "the member \"" + into.member + "\" appears twice in one object");
    }
    skipBlanks();
    if (peek() == ',') {
      ++pos_;
      if (!list) memberName(into);
      return true;
    }
    if (peek() == (list ? ']' : '}')) {
      ++pos_;
      return false;
    }
    expected(list ? "',' or ']'" : "',' or '}'");
  }

  void memberName(Open& object) {
    skipBlanks();
    if (peek() != '"') expected("a member name in double quotes");
    object.memberAt = pos_;
    object.member = text();
    skipBlanks();
    if (peek() != ':') expected("':' after the member name");
    ++pos_;
  }

  ReadJson scalar() {
    const char c = peek();
    if (c == '"') return text();
    if (c == '-' || IsDigit(c)) return number();
    if (literal("true")) return true;
    if (literal("false")) return false;
    if (literal("null")) return nullptr;
    expected("a value (a text, a number, true, false, null, a list or an object)");
  }

  // Compares only the word's own length. In "truex" it takes "true", and the x is then refused by
  // whatever reads on.
  bool literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  ReadJson number() {
    const size_t start = pos_;
    bool whole = true;
    if (peek() == '-') ++pos_;
    // A leading zero stands alone: "01" is read as 0, and the 1 after it is refused as something
    // unexpected.
    if (peek() == '0') {
      ++pos_;
    } else {
      digits("a digit");
    }
    if (peek() == '.') {
      whole = false;
      ++pos_;
      digits("a digit after the decimal point");
    }
    if (peek() == 'e' || peek() == 'E') {
      whole = false;
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      digits("a digit in the exponent");
    }
    const std::string_view token = text_.substr(start, pos_ - start);
    // The sign picks the type, so the full range of both 64-bit types is kept:
    // 18446744073709551615 stays a whole number, and the next one up becomes a double.
    if (whole) {
      // Whole numbers beyond 64 bits are read as doubles.
      if (int64_t i = 0; token[0] == '-' && Whole(token, i)) return i;
      if (uint64_t u = 0; token[0] != '-' && Whole(token, u)) return u;
    }
    return CDouble(token);
  }

  void digits(const char* what) {
    if (!IsDigit(peek())) expected(what);
    while (IsDigit(peek())) ++pos_;
  }

  std::string text() {
    // Steps over the opening quote but remembers it, since a text with no end is best reported
    // where it began.
    const size_t start = pos_++;
    std::string s;
    for (;;) {
      if (pos_ == text_.size()) fail(start, "the text that starts here has no closing '\"'");
      const char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return s;
      }
      if (c == '\\') {
        escape(s);
      } else if (static_cast<unsigned char>(c) < 0x20) {
        fail(pos_, "a control character in a text must be written as an escape");
      } else if (static_cast<unsigned char>(c) < 0x80) {
        s += c;
        ++pos_;
      } else {
        // Takes a whole sequence at a time, so a broken one is reported at its first byte.
        const size_t length = Utf8Length(text_.substr(pos_));
        if (length == 0) fail(pos_, "a text holds bytes that are not UTF-8");
        s.append(text_.substr(pos_, length));
        pos_ += length;
      }
    }
  }

  void escape(std::string& s) {
    // Keeps the backslash's position, so that messages point at the start of the escape.
    const size_t start = pos_++;
    if (pos_ == text_.size()) expected("an escaped character");
    const char c = text_[pos_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        s += c;
        return;
      case 'b':
        s += '\b';
        return;
      case 'f':
        s += '\f';
        return;
      case 'n':
        s += '\n';
        return;
      case 'r':
        s += '\r';
        return;
      case 't':
        s += '\t';
        return;
      case 'u':
        AppendUtf8(s, codePoint(start));
        return;
      default:
        fail(start, "an unknown escape in a text");
    }
  }

  // The code point of a \u escape whose backslash is at `start`, a surrogate pair as one.
  uint32_t codePoint(size_t start) {
    const uint32_t first = hex4(start);
    // The second half of a pair cannot come first. A first half must be followed directly by
    // another escape holding a second half.
    if (first >= 0xDC00 && first <= 0xDFFF) fail(start, "a \\u escape is half of a pair");
    if (first < 0xD800 || first > 0xDBFF) return first;
    if (text_.substr(pos_, 2) != "\\u") fail(start, "a \\u escape is half of a pair");
    pos_ += 2;
    const uint32_t second = hex4(start);
    if (second < 0xDC00 || second > 0xDFFF) fail(start, "a \\u escape is half of a pair");
    // Each half carries ten bits: D83D and DE00 give 10000 + F400 + 200, which is U+1F600.
    return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
  }

  uint32_t hex4(size_t start) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i, ++pos_) {
      const char c = peek();
      uint32_t digit = 0;
      if (IsDigit(c)) {
        digit = static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<uint32_t>(c - 'A' + 10);
      } else {
        fail(start, "a \\u escape needs four hexadecimal digits");
      }
      // Four digits fill at most 16 bits, so this cannot overflow: "00e9" ends as 14 * 16 + 9 =
      // 233.
      value = value * 16 + digit;
    }
    return value;
  }

  // At the end of the text this gives a zero character, which no rule accepts, so callers can test
  // it without checking the position.
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  void skipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }

  [[noreturn]] void expected(const std::string& what) {
    // Compares the position and not the character, because a zero byte within the text looks the
    // same to peek.
    if (pos_ == text_.size()) fail(pos_, "the text ends where " + what + " was expected");
    fail(pos_, "expected " + what);
  }

  [[noreturn]] void fail(size_t at, const std::string& problem) {
    throw DocumentProblem("not valid JSON at " + where(at) + ": " + problem);
  }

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
  size_t pos_ = 0;
};

}  // namespace

// The result is built on its own, but the reader looks into `text` while it works, so the caller's
// text must last through the call.
ReadJson ReadJsonText(std::string_view text) { return Reader(text).document(); }

}  // namespace kx::host
