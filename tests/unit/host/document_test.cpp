#include "host/document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "automation/raises.h"
#include "core/identifiers.h"
#include "host/document_file.h"
#include "host/document_json.h"

namespace kx::host {
namespace {

namespace fs = std::filesystem;

using testing::RaisedError;

// Exact equality, NaN equal to NaN, elements of arrays included.
bool Same(const Variant& a, const Variant& b);

bool SameDouble(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

bool Same(const Variant& a, const Variant& b) {
  if (a.type() != b.type()) return false;
  if (const double* x = a.get<double>()) return SameDouble(*x, *b.get<double>());
  if (const DoubleArray* x = a.get<DoubleArray>()) {
    const DoubleArray& y = *b.get<DoubleArray>();
    if (x->lower != y.lower || x->items.size() != y.items.size()) return false;
    for (size_t i = 0; i < x->items.size(); ++i) {
      if (!SameDouble(x->items[i], y.items[i])) return false;
    }
    return true;
  }
  if (const VariantArray* x = a.get<VariantArray>()) {
    const VariantArray& y = *b.get<VariantArray>();
    if (x->lower != y.lower || x->items.size() != y.items.size()) return false;
    for (size_t i = 0; i < x->items.size(); ++i) {
      if (!Same(x->items[i], y.items[i])) return false;
    }
    return true;
  }
  return a == b;
}

Document OneControl(Entries entries, std::string name = "AnalogIO1") {
  return Document{
      {ControlSettings{std::move(name), std::string(kAnalogIOClassId), std::move(entries)}}};
}

TEST(Document, EveryVariantTypeSurvivesASaveAndALoadInOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Entries entries = {
      {"Empty", Variant()},
      {"Null", Variant::Null()},
      {"Nothing", Variant::Nothing()},
      {"SmallestI2", Variant(int16_t{-32768})},
      {"LargestI2", Variant(int16_t{32767})},
      {"SmallestI4", Variant(std::numeric_limits<int32_t>::min())},
      {"TenthR8", Variant(0.1)},
      {"WholeR8", Variant(10000.0)},
      {"NegativeZero", Variant(-0.0)},
      {"Tiny", Variant(5e-324)},
      {"NotANumber", Variant(nan)},
      {"Infinite", Variant(-inf)},
      {"True", Variant::Boolean(true)},
      {"False", Variant::Boolean(false)},
      {"Text", Variant("a \"quoted\" \\ text\nwith\ttabs and \xC3\xA4")},
      {"NoText", Variant("")},
      {"Doubles", Variant(DoubleArray{-3, {1.5, -2.0, inf, nan}})},
      {"NoDoubles", Variant(DoubleArray{})},
      {"Variants", Variant(VariantArray{7,
                                        {Variant(int16_t{1}), Variant("x"), Variant::Null(),
                                         Variant(DoubleArray{1, {2.5}})}})},
  };
  const Document back = ParseDocument(SerializeDocument(OneControl(entries)), "doc.json");
  ASSERT_EQ(back.controls.size(), 1u);
  EXPECT_EQ(back.controls[0].name, "AnalogIO1");
  EXPECT_EQ(back.controls[0].classId, kAnalogIOClassId);
  const Entries& read = back.controls[0].entries;
  ASSERT_EQ(read.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(read[i].first, entries[i].first);
    EXPECT_TRUE(Same(read[i].second, entries[i].second)) << entries[i].first;
  }
}

TEST(Document, AnObjectCannotBeSaved) {
  const AutomationError e = RaisedError([] {
    SerializeDocument(OneControl({{"Channels", Variant(Collection::Create())}}));
  });
  EXPECT_EQ(e.number(), kCannotSave);
  EXPECT_NE(e.description().find("\"Channels\""), std::string::npos) << e.description();
}

TEST(Document, MalformedDocumentsAreRefusedSayingWhatIsWrong) {
  const std::string head = R"({"format": "KestrixDAQ document", "version": 1, "controls": )";
  const std::string control =
      head + R"([{"name": "AnalogIO1", "class": "{6B1E43A1-52C7-4E8B-9F0D-3A8C21D4E701}", )";
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {"{\"format\": ", "not valid JSON"},
      {"[]", "JSON object"},
      {R"({"format": "something else", "version": 1, "controls": []})", "format"},
      {R"({"format": "KestrixDAQ document", "version": 2, "controls": []})", "version 2"},
      {R"({"format": "KestrixDAQ document", "version": 1})", "\"controls\""},
      {head + R"([{"class": "{x}", "entries": []}]})", "\"name\""},
      {head + R"([{"name": "A", "class": "{x}", "entries": []},
                  {"name": "a", "class": "{x}", "entries": []}]})",
       "twice"},
      {control + R"("entries": [{"name": "Rate", "type": "CURRENCY", "value": 1}]}]})",
       "unknown type \"CURRENCY\""},
      {control + R"("entries": [{"name": "Rate"}]}]})", "\"type\""},
      {control + R"("entries": [{"name": "ActiveDevice", "type": "I2", "value": 40000}]}]})",
       "does not fit the type I2"},
      {control + R"("entries": [{"name": "NumSamples", "type": "I4", "value": 1.5}]}]})",
       "does not fit the type I4"},
      {control + R"("entries": [{"name": "Rate", "type": "R8", "value": "fast"}]}]})",
       "does not fit the type R8"},
      {control + R"("entries": [{"name": "X", "type": "BOOL", "value": 1}]}]})",
       "does not fit the type BOOL"},
      {control + R"("entries": [{"name": "X", "type": "BSTR"}]}]})", "needs a value"},
      {control + R"("entries": [{"name": "X", "type": "EMPTY", "value": 0}]}]})",
       "does not fit the type EMPTY"},
      {control + R"("entries": [{"name": "X", "type": "R8 ARRAY", "value": [1]}]}]})", "lower"},
      {control + R"("entries": [{"name": "X", "type": "R8 ARRAY", "lower": 0,
                                  "value": [1, "two"]}]}]})",
       "element 1"},
      {control + R"("entries": [{"name": "X", "type": "VARIANT ARRAY", "lower": 0,
                                  "value": [{"type": "I2", "value": 1e9}]}]}]})",
       "element 0"},
      {control + R"("entries": [{"name": "IOTYpe", "type": "I4", "value": 1},
                                 {"name": "IOType", "type": "I4", "value": 1}]}]})",
       "twice"},
      {control + R"("entries": [{"name": "Rate", "type": "R8", "value": 1e999}]}]})",
       "entry \"Rate\": the number at line 1, column 187 is beyond the range of a double"},
      {control + R"("entries": [{"name": "X", "type": "R8 ARRAY", "lower": 0,
                                  "value": [-1E+400]}]}]})",
       "entry \"X\": the number at line 2, column 45 is beyond the range of a double"},
      {head + "[]}" + std::string("\0{}", 3), "line 1, column 64: expected nothing more"},
      {head + "[]}\n]", "line 2, column 1: expected nothing more after the document"},
      {head + R"([], "controls": []})", "the member \"controls\" appears twice"},
      {head + "[{\"name\": \"\xFF\"}]}", "column 72: a text holds bytes that are not UTF-8"},
  };
  for (const auto& c : cases) {
    const AutomationError e = RaisedError([&] { ParseDocument(c.text, "doc.json"); });
    EXPECT_EQ(e.number(), kBadDocument) << c.text;
    EXPECT_EQ(e.description().rfind("doc.json: ", 0), 0u) << e.description();
    EXPECT_NE(e.description().find(c.says), std::string::npos) << e.description();
  }
}

TEST(Document, JsonFaultsAreToldByWhereAndWhatWasExpected) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"{\"format\": ",
       "line 1, column 12: the text ends where a value (a text, a number, true, false, "
       "null, a list or an object) was expected"},
      {"{\"format\" 1}", "line 1, column 11: expected ':' after the member name"},
      {"{\n  \"a\": [1 2]}", "line 2, column 11: expected ',' or ']'"},
      {"{\"a\": 1,}", "line 1, column 9: expected a member name in double quotes"},
      {"{\"a\": tru}", "line 1, column 7: expected a value"},
      {"{\"a\": \"b}", "line 1, column 7: the text that starts here has no closing '\"'"},
      {"{\"a\": \"\\q\"}", "line 1, column 9: an unknown escape in a text"},
      {"{\"a\": \"\\ud800\"}",
       "line 1, column 14: a \\u escape needs four hexadecimal digits, "
       "and a surrogate its pair"},
      {"{\"a\": \"\\u00g0\"}", "line 1, column 12: a \\u escape needs four hexadecimal"},
      {"{\"a\": \"\x01\"}", "line 1, column 8: a control character in a text"},
      {"{\"a\": -}", "line 1, column 8: expected a digit"},
      {"{\"a\": 1.}", "line 1, column 9: expected a digit after the decimal point"},
      {"{\"a\": 1e}", "line 1, column 9: expected a digit in the exponent"},
      {"{\"a\": 1e+}", "line 1, column 10: expected a digit in the exponent"},
      {"{\"a\": [1 23]}", "line 1, column 10: expected ',' or ']'"},
      {"{\"a\": [1", "line 1, column 9: the text ends where ',' or ']' was expected"},
      {"{\"a\": [1 ", "line 1, column 10: the text ends where ',' or ']' was expected"},
      {std::string("{\"a\": [1\0]}", 11), "line 1, column 9: expected ',' or ']'"},
      {"{\"a\": \"\xC3(\"}", "line 1, column 9: a text holds bytes that are not UTF-8"},
      {"{\"a\" : 1, \"a\": 2}", "line 1, column 11: the member \"a\" appears twice"},
  };
  for (const auto& c : cases) {
    const AutomationError e = RaisedError([&] { ParseDocument(c.text, "doc.json"); });
    EXPECT_EQ(e.number(), kBadDocument) << c.text;
    EXPECT_EQ(e.description().rfind("doc.json: not valid JSON at " + c.message, 0), 0u)
        << e.description();
  }
  EXPECT_EQ(ReadJsonText(R"({"a": "\u00e4\ud83d\ude00\/\t"})")["a"], "\xC3\xA4\xF0\x9F\x98\x80/\t");
  EXPECT_EQ(ReadJsonText("\xEF\xBB\xBF[1]"), ReadJson::parse("[1]"));  // a byte-order mark
  EXPECT_EQ(ReadJsonText("[-0, 18446744073709551615, -9223372036854775808, 1e-999]"),
            ReadJson::parse("[-0, 18446744073709551615, -9223372036854775808, 0.0]"));
}

// A document whose entry "Deep" holds VARIANT ARRAYs nested `levels` deep around an I2.
std::string NestedDocument(int levels) {
  std::string text = R"({"format": "KestrixDAQ document", "version": 1, "controls": [
      {"name": "AnalogIO1", "class": "{6B1E43A1-52C7-4E8B-9F0D-3A8C21D4E701}", "entries": [
        {"name": "Deep", )";
  for (int i = 0; i < levels; ++i) text += R"("type": "VARIANT ARRAY", "lower": 0, "value": [{)";
  text += R"("type": "I2", "value": 7)";
  for (int i = 0; i < levels; ++i) text += "}]";
  return text + "}]}]}";
}

TEST(Document, NestingIsReadToTheLimitAndRefusedBeyondIt) {
  // Each level of array nesting is a list and an object in the document.
  const int deepest = (static_cast<int>(kDeepestNesting) - 6) / 2;
  const Document doc = ParseDocument(NestedDocument(deepest), "doc.json");
  const Variant* v = &doc.controls.at(0).entries.at(0).second;
  for (int i = 0; i < deepest; ++i) v = &v->get<VariantArray>()->items.at(0);
  EXPECT_EQ(*v, Variant(int16_t{7}));

  for (const int levels : {deepest + 1, 100000}) {
    const AutomationError e =
        RaisedError([&] { ParseDocument(NestedDocument(levels), "doc.json"); });
    EXPECT_EQ(e.number(), kBadDocument);
    EXPECT_EQ(e.description().rfind("doc.json: lists and objects are nested more than 64 "
                                    "levels deep at line 3, column ",
                                    0),
              0u)
        << e.description();
  }
}

TEST(Document, AValueThatASetterCannotUseIsNoFaultOfTheDocument) {
  const std::string text = R"({"format": "KestrixDAQ document", "version": 1, "controls": [
      {"name": "AnalogIO1", "class": "{6B1E43A1-52C7-4E8B-9F0D-3A8C21D4E701}", "entries": [
        {"name": "Rate", "type": "BSTR", "value": "fast"},
        {"name": "Unknown", "type": "R8", "value": 3}]}]})";
  const Document doc = ParseDocument(text, "doc.json");
  const Entries& entries = doc.controls.at(0).entries;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].second, Variant("fast"));
  EXPECT_EQ(entries[1].second, Variant(3.0));
}

TEST(Document, AControlIsRestoredFromItsNameElseFromTheFirstAnalogIO) {
  Document doc;
  doc.controls = {{"Other", "{00000000-0000-0000-0000-000000000000}", {}},
                  {"AnalogIO1", std::string(kAnalogIOClassId), {}},
                  {"Scope", std::string(kAnalogIOClassId), {}}};
  EXPECT_EQ(doc.settingsFor("scope")->name, "Scope");
  EXPECT_EQ(doc.settingsFor("AnalogIO7")->name, "AnalogIO1");
  EXPECT_EQ(doc.settingsFor("Other")->name, "AnalogIO1");  // not of the class
  EXPECT_EQ(Document{}.settingsFor("AnalogIO1"), nullptr);

  doc.put({"SCOPE", std::string(kAnalogIOClassId), {{"Rate", Variant(5.0)}}});
  doc.put({"AnalogIO2", std::string(kAnalogIOClassId), {}});
  ASSERT_EQ(doc.controls.size(), 4u);
  EXPECT_EQ(doc.controls[2].name, "SCOPE");
  EXPECT_EQ(doc.controls[2].entries.size(), 1u);
  EXPECT_EQ(doc.controls[3].name, "AnalogIO2");
}

class DocumentFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kx-document-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(DocumentFile, AFailedSaveLeavesThePreviousDocumentWhole) {
  const fs::path file = dir_ / "settings.json";
  SaveDocument(file, OneControl({{"Rate", Variant(250.0)}}));

  const auto halfThenFail = [](int fd, std::string_view bytes) {
    files::WriteAll(fd, bytes.substr(0, bytes.size() / 2));
    throw std::runtime_error("disk full");
  };
  const AutomationError e = RaisedError([&] {
    SaveDocument(file, OneControl({{"Rate", Variant(9.0)}}), halfThenFail);
  });
  EXPECT_EQ(e.number(), kFileAccess);
  EXPECT_NE(e.description().find("disk full"), std::string::npos) << e.description();

  const Document kept = LoadDocument(file);
  EXPECT_EQ(kept.controls.at(0).entries.at(0).second, Variant(250.0));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
      << "the temporary file is left behind";
}

TEST_F(DocumentFile, AnUnsavableValueLeavesThePreviousDocumentWhole) {
  const fs::path file = dir_ / "settings.json";
  SaveDocument(file, OneControl({{"Rate", Variant(250.0)}}));
  const AutomationError e = RaisedError([&] {
    SaveDocument(file, OneControl({{"Channels", Variant(Collection::Create())}}));
  });
  EXPECT_EQ(e.number(), kCannotSave);
  EXPECT_EQ(e.description().rfind(file.string() + ": ", 0), 0u) << e.description();
  EXPECT_EQ(LoadDocument(file).controls.at(0).entries.at(0).second, Variant(250.0));
}

TEST_F(DocumentFile, MissingAndMalformedFilesAreToldApart) {
  const fs::path missing = dir_ / "missing.json";
  EXPECT_EQ(RaisedError([&] { LoadDocument(missing); }).number(), kFileNotFound);
  EXPECT_TRUE(ExistingDocument(missing).controls.empty());

  const fs::path junk = dir_ / "junk.json";
  std::ofstream(junk) << "not a document";
  EXPECT_EQ(RaisedError([&] { LoadDocument(junk); }).number(), kBadDocument);
  EXPECT_EQ(RaisedError([&] { ExistingDocument(junk); }).number(), kBadDocument);

  EXPECT_EQ(RaisedError([&] { LoadDocument(dir_); }).number(), kFileAccess);
  EXPECT_EQ(RaisedError([&] { ExistingDocument(dir_); }).number(), kFileAccess);
}

TEST_F(DocumentFile, AFileThatCannotBeReadIsReportedAsTheSystemSaysIt) {
  const fs::path loop = dir_ / "loop.json";
  fs::create_symlink(dir_ / "other.json", loop);
  fs::create_symlink(loop, dir_ / "other.json");
  const fs::path plain = dir_ / "plain.json";
  std::ofstream(plain) << "{}";
  struct Case {
    fs::path file;
    std::string says;
  };
  std::vector<Case> cases = {{loop, "Too many levels of symbolic links"},
                             {plain / "inside.json", "Not a directory"}};
  if (::geteuid() != 0) {  // permissions do not stop the superuser
    fs::permissions(plain, fs::perms::none);
    cases.push_back({plain, "Permission denied"});
  }
  for (const Case& c : cases) {
    const AutomationError e = RaisedError([&] { LoadDocument(c.file); });
    EXPECT_EQ(e.number(), kFileAccess) << c.file;
    EXPECT_EQ(e.description(), c.file.string() + ": cannot be read (" + c.says + ")");
  }
}

}  // namespace
}  // namespace kx::host

namespace kx::host {
namespace {

// A document that another host wrote keeps what this one does not know when this one
// saves its control into it: the other members and the controls of other classes, whole.
TEST(Document, ASaveKeepsWhatItDoesNotKnow) {
  const std::string text = R"({"format": "KestrixDAQ document", "version": 1,
    "author": {"host": "another", "tags": [1, 2]},
    "controls": [
      {"name": "Chart1", "class": "{12345678-0000-0000-0000-000000000000}", "layout": {"x": 3},
       "entries": [{"name": "Color", "type": "I4", "value": 7, "note": "red"}]},
      {"name": "AnalogIO1", "class": ")" +
                           std::string(kAnalogIOClassId) + R"(", "entries": []}]})";
  Document doc = ParseDocument(text, "other.kxd");
  doc.put({"AnalogIO1", std::string(kAnalogIOClassId), {{"Rate", Variant(5.0)}}});
  const ReadJson saved = ReadJsonText(SerializeDocument(doc));
  EXPECT_EQ(saved["author"], ReadJson::parse(R"({"host": "another", "tags": [1, 2]})"));
  EXPECT_EQ(saved["controls"][0], ReadJsonText(text)["controls"][0]);
  EXPECT_EQ(saved["controls"][1]["entries"][0]["name"], "Rate");
}

}  // namespace
}  // namespace kx::host
