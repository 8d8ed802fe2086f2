#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace shell {

// A move-only `void()` callable. Work handed between threads owns things that must not be
// copied (a pending answer), which std::function cannot hold.
class Task {
 public:
  Task() = default;

  template <typename F>
  requires(!std::same_as<std::remove_cvref_t<F>, Task> && std::invocable<std::remove_cvref_t<F>&>) Task(F&& f)
      : impl_(std::make_unique<Model<std::remove_cvref_t<F>>>(std::forward<F>(f))) {}

  Task(Task&&) noexcept = default;
  Task& operator=(Task&&) noexcept = default;

  // REQUIRES: the task holds a callable.
  void operator()() { impl_->run(); }
  explicit operator bool() const { return impl_ != nullptr; }

 private:
  struct Concept {
    virtual ~Concept() = default;
    virtual void run() = 0;
  };
  template <typename F>
  struct Model final : Concept {
    explicit Model(F fn) : f(std::move(fn)) {}
    void run() override { f(); }
    F f;
  };

  std::unique_ptr<Concept> impl_;
};

}  // namespace shell
