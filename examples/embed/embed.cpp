// Acquires a block of four channels on the first board (the simulated one unless the
// driver library is set up for real boards) and prints them, a row per scan.
#include <kestrix/kestrix.h>

#include <cstdio>

int main() try {
  kestrix::Control daq = kestrix::Control::New();
  daq.setIOType(kestrix::IOType::Waveform);
  daq.setChannelString("0:3");
  daq.setNumSamples(10);
  daq.setRate(4000);
  daq.on(kestrix::Event::DataAcquired, [] { std::puts("# DataAcquired"); });
  const kestrix::Verdict verdict = daq.run();
  if (!verdict.good) {
    std::fprintf(stderr, "embed: %s\n", verdict.reason.c_str());
    return 1;
  }
  const std::vector<kestrix::Channel> channels = daq.channels();
  std::printf("time");
  for (const kestrix::Channel& c : channels) std::printf(",ch%s", c.key().c_str());
  for (size_t k = 0; k < channels.front().samples().size(); ++k) {
    std::printf("\n%g", channels.front().time(k));
    for (const kestrix::Channel& c : channels) std::printf(",%g", c.samples()[k]);
  }
  std::printf("\n# %s (KestrixDAQ %s)\n", verdict.status.c_str(), KX_VERSION);
} catch (const kestrix::Error& e) {
  std::fprintf(stderr, "embed: error %d: %s\n", e.number(), e.what());
  return 1;
}
