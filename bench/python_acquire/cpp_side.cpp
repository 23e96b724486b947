// The C++ side of bench/python_acquire.py: one control of the SDK, set up as the script
// sets up its Python control, that acquires once for every line read from standard input
// and answers with the nanoseconds that took, from the call of run() until the first
// channel's samples are in hand. It stays up between runs, so that both sides keep their
// control, and their board, from one run to the next.
//   python_acquire_cpp DRIVER CHANNEL-STRING SAMPLES RATE
#include <kestrix/kestrix.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// One acquisition, ending with the data in hand as a program reads it: the records'
// views, no copy. Returns its nanoseconds, or -1 when the run was not good or did not
// leave `samples` in each channel.
long long TimedRun(kestrix::Control& daq, size_t samples) {
  const auto begin = std::chrono::steady_clock::now();
  const kestrix::Verdict verdict = daq.run();
  const std::vector<kestrix::Channel> channels = daq.channels();
  const auto end = std::chrono::steady_clock::now();
  for (const kestrix::Channel& c : channels) {
    if (c.samples().size() != samples) return -1;
  }
  if (!verdict.good) return -1;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(end - begin).count();
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 5) {
    std::cerr << "usage: python_acquire_cpp DRIVER CHANNEL-STRING SAMPLES RATE\n";
    return 2;
  }
  kestrix::Control daq = kestrix::Control::New(argv[1]);
  daq.setIOType(kestrix::IOType::Waveform);
  daq.setChannelString(argv[2]);
  const int samples = std::stoi(argv[3]);
  daq.setNumSamples(samples);
  daq.setRate(std::stod(argv[4]));
  for (std::string line; std::getline(std::cin, line);) {
    std::printf("%lld\n", TimedRun(daq, static_cast<size_t>(samples)));
    std::fflush(stdout);
  }
} catch (const kestrix::Error& e) {
  std::fprintf(stderr, "python_acquire_cpp: error %d: %s\n", e.number(), e.what());
  return 1;
}
