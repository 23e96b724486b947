#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kx::test {

// What a run has left on the board, read from the driver log lines it wrote
// (`driver NAME(ARG, ...) = STATUS`). A call counts as made whatever its status: a
// driver that refused to start an acquisition may still hold a part of it, so every
// start asks for its clear, every arming for its disarming.
class BoardState {
 public:
  void see(std::string_view line) {
    const std::string_view prefix = "driver ";
    if (!line.starts_with(prefix)) return;
    line.remove_prefix(prefix.size());
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos) return;
    const std::string_view name = line.substr(0, open);
    const std::vector<long> a = Numbers(line.substr(open + 1, close - open - 1));
    if (name == "DAQ_Start" || name == "SCAN_Start") acquiring_ = true;
    if (name == "DAQ_Clear") acquiring_ = false;
    if (name == "WFM_Group_Control" && a.size() == 3) generating_ = a[2] != 0;
    if (name == "DAQ_Config" && a.size() == 3) startTrigger_ = a[1] != 0;
    if (name == "Select_Signal" && a.size() == 4 && a[1] == kStartTrigger) {
      routed_ = !(a[2] == kDefaultSource && a[3] == kDefaultSpec);
    }
    if (name == "Configure_HW_Analog_Trigger" && a.size() == 6) analog_[a[5]] = a[1] == kArm;
  }

  bool acquiring() const { return acquiring_; }
  bool generating() const { return generating_; }
  bool triggerArmed() const {
    bool any = startTrigger_ || routed_;
    for (const auto& [source, armed] : analog_) any = any || armed;
    return any;
  }

 private:
  static constexpr long kStartTrigger = 20900;
  static constexpr long kDefaultSource = 11400;
  static constexpr long kDefaultSpec = 15900;
  static constexpr long kArm = 27050;

  // The numeric arguments of a call, in order; any other argument counts as 0.
  static std::vector<long> Numbers(std::string_view args) {
    std::vector<long> out;
    while (!args.empty()) {
      const size_t comma = args.find(", ");
      out.push_back(std::strtol(std::string(args.substr(0, comma)).c_str(), nullptr, 10));
      if (comma == std::string_view::npos) break;
      args.remove_prefix(comma + 2);
    }
    return out;
  }

  bool acquiring_ = false;
  bool generating_ = false;
  bool startTrigger_ = false;
  bool routed_ = false;
  std::map<long, bool> analog_;
};

}  // namespace kx::test
