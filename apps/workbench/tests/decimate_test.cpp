#include "workbench/data/decimate.h"

#include <QTest>
#include <random>

#include "workbench/tests/workbench_tests.h"

namespace kx::wb {

// Every sample lies inside its column's extremes and each column's extremes are samples
// of that column: no peak is lost and nothing is invented, whatever the split.
void DecimateTest::everyExtremeSurvives() {
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 1);
  for (int round = 0; round < 200; ++round) {
    const size_t n = 1 + random() % 5000;
    std::vector<double> samples(n);
    for (double& s : samples) s = noise(random);
    samples[random() % n] = 1e6;  // one spike somewhere
    const size_t first = random() % n;
    const size_t last = first + 1 + random() % (n - first);
    const size_t columns = 1 + random() % 1500;
    const std::vector<ColumnExtent> out = Decimate(samples, first, last, columns);
    QCOMPARE(out.size(), std::min(columns, last - first));
    for (size_t k = 0; k < out.size(); ++k) {
      const size_t begin = ColumnStart(first, last, columns, k);
      const size_t end = ColumnStart(first, last, columns, k + 1);
      QVERIFY(begin < end);
      bool minSeen = false, maxSeen = false;
      for (size_t i = begin; i < end; ++i) {
        QVERIFY(samples[i] >= out[k].min && samples[i] <= out[k].max);
        minSeen |= samples[i] == out[k].min;
        maxSeen |= samples[i] == out[k].max;
      }
      QVERIFY(minSeen && maxSeen);
    }
    QCOMPARE(ColumnStart(first, last, columns, out.size()), last);
  }
  QVERIFY(Decimate(std::vector<double>{1, 2}, 1, 1, 10).empty());
  QVERIFY(Decimate(std::vector<double>{1, 2}, 0, 2, 0).empty());
}

}  // namespace kx::wb
