#pragma once

#include <algorithm>

#include "comedi/failing_comedi.h"

namespace kx::test {

// The timing rules of the kernel's E-series driver (ni_mio_common.c, ni_ai_cmdtest and
// ni_ao_cmdtest) over the stand-in board: a 50 ns master clock, conversions from the
// board's fastest up to 0xffff ticks apart, scans up to 0xffffff ticks, every period
// rounded to the nearest tick; on the 611x, which converts its channels at once, the
// conversion argument must be 0. Each test step answers as the kernel's does: 1 for a
// source it lacks, 3 for an argument beyond its limits (set to the limit), 4 for one it
// rounded.
struct ESeriesBoard {
  const char* name;
  unsigned aiSpeed;  // ns, the fastest conversion
  unsigned aoSpeed;  // ns, the fastest update
  bool simultaneous = false;
};

inline constexpr ESeriesBoard kPciMio16E4{"pci-mio-16e-4", 2000, 1000};
inline constexpr ESeriesBoard kPci6110{"pci-6110", 200, 250, true};

class ESeriesComedi : public FailingComedi {
 public:
  explicit ESeriesComedi(ESeriesBoard board) : board_(board) {}

  const char* boardName(comedi_t* dev) override {
    return FailingComedi::boardName(dev) ? board_.name : nullptr;
  }

  int commandTest(comedi_t* dev, comedi_cmd* cmd) override {
    if (FailingComedi::commandTest(dev, cmd) < 0) return -1;
    return cmd->subdev == 0 ? inputTest(*cmd) : outputTest(*cmd);
  }

 private:
  static constexpr unsigned kClockNs = 50;

  static bool Source(unsigned& src, unsigned allowed) {
    const unsigned asked = src;
    src &= allowed;
    return src != 0 && src == asked;
  }
  static bool Is(unsigned& arg, unsigned value) {
    const bool ok = arg == value;
    arg = value;
    return ok;
  }
  static bool Min(unsigned& arg, unsigned least) {
    if (arg >= least) return true;
    arg = least;
    return false;
  }
  static bool Max(unsigned& arg, unsigned most) {
    if (arg <= most) return true;
    arg = most;
    return false;
  }
  static bool Rounded(unsigned& arg) {
    const unsigned ticks = (arg + kClockNs / 2) / kClockNs;
    return Is(arg, ticks * kClockNs);
  }

  int inputTest(comedi_cmd& cmd) const {
    bool ok = Source(cmd.start_src, TRIG_NOW | TRIG_INT | TRIG_EXT);
    ok &= Source(cmd.scan_begin_src, TRIG_TIMER | TRIG_EXT);
    ok &= Source(cmd.convert_src, TRIG_TIMER | TRIG_EXT | (board_.simultaneous ? TRIG_NOW : 0));
    ok &= Source(cmd.scan_end_src, TRIG_COUNT);
    ok &= Source(cmd.stop_src, TRIG_COUNT | TRIG_NONE);
    if (!ok) return 1;
    if (cmd.start_src != TRIG_EXT) ok &= Is(cmd.start_arg, 0);
    if (cmd.scan_begin_src == TRIG_TIMER) {
      ok &= Min(cmd.scan_begin_arg,
                board_.simultaneous ? board_.aiSpeed : board_.aiSpeed * cmd.chanlist_len);
      ok &= Max(cmd.scan_begin_arg, kClockNs * 0xffffff);
    }
    if (cmd.convert_src == TRIG_TIMER && board_.simultaneous) {
      ok &= Is(cmd.convert_arg, 0);
    } else if (cmd.convert_src == TRIG_TIMER) {
      ok &= Min(cmd.convert_arg, board_.aiSpeed);
      ok &= Max(cmd.convert_arg, kClockNs * 0xffff);
    } else if (cmd.convert_src == TRIG_NOW) {
      ok &= Is(cmd.convert_arg, 0);
    }
    ok &= Is(cmd.scan_end_arg, cmd.chanlist_len);
    if (cmd.stop_src == TRIG_COUNT) {
      ok &= Max(cmd.stop_arg, 0x01000000);
      ok &= Min(cmd.stop_arg, 1);
    } else {
      ok &= Is(cmd.stop_arg, 0);
    }
    if (!ok) return 3;
    if (cmd.scan_begin_src == TRIG_TIMER) ok &= Rounded(cmd.scan_begin_arg);
    if (cmd.convert_src == TRIG_TIMER && !board_.simultaneous) {
      ok &= Rounded(cmd.convert_arg);
      if (cmd.scan_begin_src == TRIG_TIMER &&
          cmd.scan_begin_arg < cmd.convert_arg * cmd.scan_end_arg) {
        cmd.scan_begin_arg = cmd.convert_arg * cmd.scan_end_arg;
        ok = false;
      }
    }
    return ok ? 0 : 4;
  }

  int outputTest(comedi_cmd& cmd) const {
    bool ok = Source(cmd.start_src, TRIG_INT | TRIG_EXT);
    ok &= Source(cmd.scan_begin_src, TRIG_TIMER | TRIG_EXT);
    ok &= Source(cmd.convert_src, TRIG_NOW);
    ok &= Source(cmd.scan_end_src, TRIG_COUNT);
    ok &= Source(cmd.stop_src, TRIG_COUNT | TRIG_NONE);
    if (!ok) return 1;
    if (cmd.start_src == TRIG_INT) ok &= Is(cmd.start_arg, 0);
    if (cmd.scan_begin_src == TRIG_TIMER) {
      ok &= Min(cmd.scan_begin_arg, board_.aoSpeed);
      ok &= Max(cmd.scan_begin_arg, kClockNs * 0xffffff);
    }
    ok &= Is(cmd.convert_arg, 0);
    ok &= Is(cmd.scan_end_arg, cmd.chanlist_len);
    ok &= Max(cmd.stop_arg, 0x00ffffff);
    if (!ok) return 3;
    if (cmd.scan_begin_src == TRIG_TIMER && !Rounded(cmd.scan_begin_arg)) return 4;
    return 0;
  }

  ESeriesBoard board_;
};

}  // namespace kx::test
