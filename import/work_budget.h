#pragma once

namespace orvalo {

// The work one imported file may cost. Every step of every rule's expansion spends from the
// same budget, so a file stays quick however many rules it holds.
class WorkBudget {
  public:
    explicit WorkBudget(long long steps) : left_(steps) {}
    bool Spend(long long steps = 1) {
        if (left_ < steps) {
            left_ = 0;
            exhausted_ = true;
            return false;
        }
        left_ -= steps;
        return true;
    }
    bool Exhausted() const { return exhausted_; }
    long long Spent(long long given) const { return given - left_; }

  private:
    long long left_;
    bool exhausted_ = false;
};

}  // namespace orvalo
