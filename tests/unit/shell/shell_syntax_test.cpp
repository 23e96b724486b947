#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "shell/shell.h"
#include "shell/words.h"

namespace kx::shell {
namespace {

TEST(ShellSyntax, LinesThatAreNotCommandsEndTheScript) {
  const char* lines[] = {
      "frobnicate",
      "\"get\" Rate",
      "get",
      "get Rate extra",
      "put Rate abc",
      "put Rate 1.5.2",
      "put Rate 1,5",
      "put Rate i2:1.5",
      "put Rate [1, two]",
      "put Rate [1,]",
      "put Rate [1, 2",
      "put Rate \"abc",
      "put Rate \"a\\qb\"",
      "put Rate \"a\"b",
      "resize 10",
      "resize 10 wide",
      "spin spnChan sideways",
      "locale fr",
      "clock 2023-02-30",
      "clock 23-02-01",
      "log everything",
      "during 0 click cmdAqSend",
      "during 1 get Rate",
      "during 1 frobnicate",
      "during 1 click",
      "channel 1 Data =",
      "channel one Data",
      "channel 1 Data = 5 6",
      "fail \"AI_VRead\" -1",
      "board 1 x",
      "driver foo",
      "driver script extra",
      "putref Channels \"x\"",
      "page General",
      "reading \"1\"",
  };
  for (const char* line : lines) {
    std::ostringstream out;
    ShellState shell(out);
    EXPECT_THROW(RunLine(shell, line), SyntaxError) << line;
    EXPECT_EQ(out.str(), "") << line;
  }
}

TEST(ShellSyntax, CommentsBlanksAndFailingCommandsAreNoSyntaxErrors) {
  const struct {
    const char* line;
    const char* prints;
  } cases[] = {
      {"", ""},
      {" \t ", ""},
      {"  # get Rate", ""},
      {"get Rate", "error 91: No control is current: create or load one first\n"},
      {"put Rate i2:99999", "error 6: Overflow\n"},
      {"during 3 face lblStatus Caption", ""},
      {"clock 2024-02-29", ""},
      {"LOG CLEAR", ""},
      {"Log", ""},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    ShellState shell(out);
    EXPECT_NO_THROW(RunLine(shell, c.line)) << c.line;
    EXPECT_EQ(out.str(), c.prints) << c.line;
  }
}

TEST(ShellSyntax, WordsKeepQuotedBlanksEscapesAndLists) {
  const std::vector<Word> words = SplitWords("put  \"a b\\\"c\\\\\\n\\t\"\t[1, 2]  x#y");
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[1].text, "a b\"c\\\n\t");
  EXPECT_TRUE(words[1].quoted());
  EXPECT_EQ(words[2].text, "[1, 2]");
  EXPECT_EQ(words[2].kind, Word::Kind::List);
  EXPECT_EQ(words[3].text, "x#y");
  EXPECT_TRUE(words[3].is("X#Y"));
}

TEST(ShellSyntax, TheScriptStopsAtTheFirstLineThatIsNotACommand) {
  std::istringstream script("# one\nlog\n\nbogus line\nget Rate\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunScript(script, out, err), kSyntaxStatus);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "syntax: 4: unknown command bogus\n");
}

}  // namespace
}  // namespace kx::shell
