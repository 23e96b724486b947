#include "shell/words.h"

#include "automation/text.h"

namespace kx::shell {

namespace {

// A carriage return counts as blank, so lines ending in CRLF split like any others.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

char Unescape(char c) {
  switch (c) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case 'n':
      return '\n';
    case 't':
      return '\t';
    default:
      throw SyntaxError(std::string("unknown escape \\") + c + " in a quoted word");
  }
}

// Reads the quoted word that starts at `pos` (on its opening quote); returns the
// position just after the closing quote.
size_t ReadQuoted(std::string_view line, size_t pos, std::string& out) {
  for (size_t i = pos + 1; i < line.size(); ++i) {
    if (line[i] == '"') return i + 1;
    if (line[i] == '\\') {
      // A backslash as the last character has nothing to escape, so the word is reported as
      // unclosed.
      if (++i == line.size()) break;
      out += Unescape(line[i]);
    } else {
      out += line[i];
    }
  }
  throw SyntaxError("a quoted word has no closing quote");
}

size_t ReadList(std::string_view line, size_t pos, std::string& out) {
  // The first closing bracket ends the list, so lists do not nest. For `[1.5, -2]` at position 0,
  // close is 8, nine characters are kept and 9 is returned.
  const size_t close = line.find(']', pos);
  if (close == std::string_view::npos) throw SyntaxError("a list has no closing bracket");
  out = line.substr(pos, close - pos + 1);
  return close + 1;
}

size_t ReadBare(std::string_view line, size_t pos, std::string& out) {
  size_t end = pos;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  out = line.substr(pos, end - pos);
  return end;
}

}  // namespace

bool Word::is(std::string_view keyword) const {
  return kind == Kind::Bare && EqualsNoCase(text, keyword);
}

std::vector<Word> SplitWords(std::string_view line) {
  std::vector<Word> words;
  size_t pos = 0;
  while (true) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos == line.size()) break;
    // A # starts a comment only as the first character of the first word; later it is ordinary
    // text.
    if (words.empty() && line[pos] == '#') break;
    Word w;
    if (line[pos] == '"') {
      w.kind = Word::Kind::Quoted;
      pos = ReadQuoted(line, pos, w.text);
    } else if (line[pos] == '[') {
      w.kind = Word::Kind::List;
      pos = ReadList(line, pos, w.text);
    } else {
      pos = ReadBare(line, pos, w.text);
    }
    // A bare word stops only at a blank or the line's end, so this catches input such as `"a"b`.
    if (pos < line.size() && !IsBlank(line[pos])) {
      throw SyntaxError("a quoted word or a list must be followed by a blank");
    }
    words.push_back(std::move(w));
  }
  return words;
}

}  // namespace kx::shell
