// A file layer that fails its k-th operation (opens for writing, writes, flushes and renames
// counted together), for the tests that every whole-file rewrite survives any one failure.
#pragma once

#include "ledger/file_io.h"

namespace vorn::testing {

class FailingDevice final : public ledger::FileFaults {
 public:
  explicit FailingDevice(int k) : k_(k) { ledger::InstallFileFaults(this); }
  ~FailingDevice() override { ledger::InstallFileFaults(nullptr); }
  FailingDevice(const FailingDevice&) = delete;
  FailingDevice& operator=(const FailingDevice&) = delete;

  bool Fails(ledger::FileOp op) override {
    if (++count_ != k_) return false;
    last_failure_ = op;
    return true;
  }
  ledger::FileOp LastFailure() const { return last_failure_; }
  // False once k is past the last operation: the run went through untouched.
  bool Failed() const { return count_ >= k_; }

 private:
  int k_;
  int count_ = 0;
  ledger::FileOp last_failure_ = ledger::FileOp::Open;
};

// Runs `attempt(k)` with the k-th operation failing, for k = 1, 2, ... until an attempt
// meets no failure; `attempt` returns whether its device failed. Returns the number of
// failing attempts.
template <typename Attempt>
int ForEveryFailingOperation(Attempt attempt) {
  int k = 1;
  while (attempt(k)) ++k;
  return k - 1;
}

}  // namespace vorn::testing
