// Runs one write path once for every single injected failure: every kind of file
// operation, every position N among the operations the path makes, failing once and
// failing from then on. `prepare` puts the card back as it was before each run; `check`
// looks at what the run left.
#pragma once

#include <functional>
#include <string>

#include "tests/faults/fault_shim.h"

namespace fault {

struct Case {
  Op op = Op::Write;
  int nth = 0;
  bool from_then_on = false;
  std::string Describe() const;
};

// The number of runs made, so that a test can tell that it ran any fault at all.
int RunEveryFault(const std::string& root, const std::function<void()>& prepare, const std::function<void()>& act,
                  const std::function<void(const Case&)>& check);

}  // namespace fault
