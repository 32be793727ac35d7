// Makes the N-th file operation below one folder fail, once or from then on, for tests
// of what every write path leaves on the card after a failure. The shim stands between
// the program and the C library's file calls (open, write, fsync, rename, unlink, rmdir,
// close), so the program's code runs unchanged; it counts only operations on paths
// below the armed folder and is inert while disarmed.
#pragma once

#include <string>

namespace fault {

enum class Op { Open, Write, Sync, Rename, Delete, RemoveFolder, Close };
constexpr Op kAllOps[] = {Op::Open, Op::Write, Op::Sync, Op::Rename, Op::Delete, Op::RemoveFolder, Op::Close};
const char* NameOf(Op op);

struct Plan {
  std::string root;       // host folder whose operations count
  Op op = Op::Write;      // which kind fails
  int nth = 0;            // the first failing one (1-based); 0 fails none, only counts
  bool from_then_on = false;
};

void Arm(const Plan& plan);
void Disarm();
// Operations of the armed kind seen below the root since Arm.
int Seen();
// Whether an injected failure happened since Arm.
bool Injected();

// Arms for the scope of a block.
class Scope {
 public:
  explicit Scope(const Plan& plan) { Arm(plan); }
  ~Scope() { Disarm(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

}  // namespace fault
