#include "tests/faults/fault_matrix.h"

#include <gtest/gtest.h>

namespace fault {

std::string Case::Describe() const {
  return std::string("failing ") + NameOf(op) + " #" + std::to_string(nth) + (from_then_on ? " and after" : " once");
}

int RunEveryFault(const std::string& root, const std::function<void()>& prepare, const std::function<void()>& act,
                  const std::function<void(const Case&)>& check) {
  int runs = 0;
  for (Op op : kAllOps) {
    prepare();
    int count = 0;
    {
      Scope counting({root, op, 0, false});
      act();
      count = Seen();
    }
    // One more than were seen: a path that makes fewer operations after a failure is
    // still run to its end.
    for (int nth = 1; nth <= count; ++nth) {
      for (bool from_then_on : {false, true}) {
        const Case c{op, nth, from_then_on};
        SCOPED_TRACE(c.Describe());
        prepare();
        {
          Scope failing({root, op, nth, from_then_on});
          act();
        }
        check(c);
        ++runs;
      }
    }
  }
  return runs;
}

}  // namespace fault
