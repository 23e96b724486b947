#pragma once

#include <QObject>

namespace kx::wb {

class DecimateTest : public QObject {
  Q_OBJECT
 private slots:
  void everyExtremeSurvives();
};

}  // namespace kx::wb
