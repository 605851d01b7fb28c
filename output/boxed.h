#pragma once

#include <memory>
#include <utility>

namespace orvalo {

// A value kept on the heap, so that a variant holding it stays as narrow as its small
// alternatives. It copies and compares as the value; it reads as a const T&, whose address
// stays put when the box moves.
template <class T>
class Boxed {
  public:
    Boxed(T value) : value_(std::make_unique<T>(std::move(value))) {}  // NOLINT: a T is a Boxed
    Boxed(const Boxed& other) : value_(std::make_unique<T>(*other.value_)) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other) {
        value_ = std::make_unique<T>(*other.value_);
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;
    ~Boxed() = default;

    operator const T&() const { return *value_; }  // NOLINT: reads as the value
    bool operator==(const Boxed& other) const { return *value_ == *other.value_; }

  private:
    std::unique_ptr<T> value_;
};

}  // namespace orvalo
