#pragma once

#include <unistd.h>

#include <cerrno>

namespace shell {

// A file descriptor closed on every path out, so none leaks from an early return.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }  // -1 once closed
  // Answers 0 or the errno of close: a full disk may only show up here.
  int close() {
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

}  // namespace shell
