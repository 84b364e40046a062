// NoDestructor<T>: an object that lives until the process is gone. Its destructor never runs, so
// it still serves code that runs while the process ends.
#pragma once

#include <memory>
#include <utility>

namespace checker {

template <typename T>
class NoDestructor final {
 public:
  template <typename... Args>
  explicit NoDestructor(Args&&... args) {
    std::construct_at(&value_, std::forward<Args>(args)...);
  }
  ~NoDestructor() {}  // NOLINT: deliberately does not destroy value_
  NoDestructor(const NoDestructor&) = delete;
  NoDestructor& operator=(const NoDestructor&) = delete;

  T& get() { return value_; }

 private:
  union {
    T value_;
  };
};

}  // namespace checker
