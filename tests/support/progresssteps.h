#pragma once

#include <vector>

#include "documents/frame/docrunner.h"

namespace support {

// The progress steps a writer takes, in order.
struct ProgressSteps : documents::ProgressSink {
  std::vector<int> steps;
  void setRange(int) override {}
  void setStep(int k) override { steps.push_back(k); }
};

}  // namespace support
