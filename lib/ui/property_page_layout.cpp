/*
 * The fixed contents of the two property pages: where each box and label lies, what the labels
 * say, and in which order the settings travel. PropertyPage walks the rows once, in its
 * constructor, to build its form, and walks the transfer order on each show and apply, finding a
 * row by its setting name. Rows and order must therefore name the same settings, which a
 * compile-time check enforces. PropertyPage keeps a reference to its layout, and the layouts only
 * view these arrays, so all of them have static storage.
 */
#include "ui/property_page_layout.h"

#include <array>

namespace kx {

namespace {

// Each two-part hint keeps exactly five spaces between its parts, as the pages have
// always shown them.
// clang-format off
constexpr std::array<PageRow, 8> kGeneralRows = {{
    // setting, box, {left, top, width, height}, tab, caption label, hint label
    {"ActiveDevice",  "txtActiveDevice",  {90, 370, 660, 330},    1,  {"lblActiveDevice", "ActiveDevice:", {90, 120, 1080, 240}},    {}},
    {"IOFunction",    "txtIOFunction",    {90, 1020, 660, 330},   3,  {"lblIOFunction", "IOFunction:", {90, 765, 960, 240}},         {"Label1", "0 - Input     1 - Output", {900, 1080, 1695, 255}}},
    {"IOType",        "txtIOType",        {90, 1670, 660, 330},   5,  {"lblIOType", "IOType:", {90, 1425, 720, 240}},                {"Label2", "0 - Single Point     1 - Waveform", {900, 1620, 1335, 435}}},
    {"ChannelString", "txtChannelString", {90, 2385, 2700, 330},  7,  {"lblChannelString", "ChannelString:", {90, 2130, 1140, 240}}, {}},
    {"ShowErrors",    "txtShowErrors",    {90, 3030, 720, 330},   9,  {"lblShowErrors", "ShowErrors:", {90, 2775, 960, 240}},        {"Label3", "1 - Show NI-DAQ error messages     0 - Don't show", {960, 3000, 2415, 435}}},
    {"Rate",          "txtRate",          {2760, 370, 1140, 330}, 11, {"lblSampleRate", "Rate:", {2760, 120, 1080, 240}},            {"Label4", "in samples per second", {4020, 360, 1035, 435}}},
    {"NumSamples",    "txtNumSamples",    {2760, 1020, 1140, 330}, 13, {"lblNumSamples", "NumSamples:", {2760, 765, 1140, 240}},     {"Label5", "Number of samples to grab", {4020, 960, 1275, 435}}},
    {"NumIterations", "txtNumIterations", {2760, 1670, 1140, 330}, 15, {"lblNumIterations", "NumIterations:", {2760, 1425, 1080, 240}}, {"Label6", "Number of times waveform is repeated", {4020, 1680, 1215, 615}}},
}};

// Tab numbers are odd because PropertyPage gives the caption label the position before its box:
// TriggerSource has 5, its label 4. Hints start at 2 * rows + 1, here 11, past the last box at 9,
// so a new row takes the next odd number. Label1 to Label5 recur from the General page, which is a
// separate form.
constexpr std::array<PageRow, 5> kTriggersRows = {{
    {"WaitForTrigger", "txtWaitForTrigger", {120, 370, 840, 330},  1, {"lblWaitForTrigger", "WaitForTrigger:", {90, 120, 1200, 240}}, {"Label1", "0 - Don't wait     1 - Wait", {1260, 420, 1755, 255}}},
    {"TriggerType",    "txtTriggerType",    {120, 1020, 840, 330}, 3, {"lblTriggerType", "TriggerType:", {90, 765, 1020, 240}},       {"Label2", "0 - Digital     1 - Analog", {1260, 1080, 1695, 255}}},
    {"TriggerSource",  "txtTriggerSource",  {90, 1670, 900, 330},  5, {"lblTriggerSource", "TriggerSource:", {90, 1425, 1200, 240}},  {"Label3", "0 - PFI0     1 - The AI Channel", {1260, 1740, 2235, 255}}},
    {"TriggerEdge",    "txtTriggerEdge",    {90, 2340, 915, 330},  7, {"lblTriggerEdge", "TriggerEdge:", {90, 2070, 1080, 240}},      {"Label4", "0 - Rising     1 - Falling", {1260, 2400, 1695, 255}}},
    {"TriggerLevel",   "txtTriggerLevel",   {90, 2970, 915, 330},  9, {"lblTriggerLevel", "TriggerLevel:", {90, 2715, 1020, 240}},    {"Label5", "The level to trigger at in volts", {1260, 3060, 2175, 255}}},
}};
// clang-format on

// The device is made active last, after the channel string, the operation type and the
// function, so that its setter sees them in place.
constexpr std::array<std::string_view, 8> kGeneralOrder = {
    "NumIterations", "NumSamples", "Rate",       "ShowErrors",
    "ChannelString", "IOType",     "IOFunction", "ActiveDevice"};
// WaitForTrigger is put last, once the edge, level, source and type have been assigned.
constexpr std::array<std::string_view, 5> kTriggersOrder = {
    "TriggerEdge", "TriggerLevel", "TriggerSource", "TriggerType", "WaitForTrigger"};

// Every setting a page transfers has its box, and every box is transferred.
constexpr bool EveryRowTransferred(std::span<const PageRow> rows,
                                   std::span<const std::string_view> order) {
  // Equal counts catch a box left out of an order that names no setting twice: eight boxes against
  // seven names stop here.
  if (rows.size() != order.size()) return false;
  for (const std::string_view setting : order) {
    bool found = false;
    for (const PageRow& row : rows) found = found || row.setting == setting;
    if (!found) return false;
  }
  return true;
}
// A setting misspelled in one list stops the build here, rather than raising a subscript error
// when a page is shown.
static_assert(EveryRowTransferred(kGeneralRows, kGeneralOrder));
static_assert(EveryRowTransferred(kTriggersRows, kTriggersOrder));

}  // namespace

// Constant-initialized, so both layouts are ready before any code that runs during static
// initialization.
const PageLayout kGeneralPage{"General", kGeneralRows, kGeneralOrder};
const PageLayout kTriggersPage{"Triggers", kTriggersRows, kTriggersOrder};

}  // namespace kx
