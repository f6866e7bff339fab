#pragma once

// POSIX only: a limit on the size of the files this process writes, met as a full disk is met by a
// program: a write beyond it fails (EFBIG, with SIGXFSZ ignored). Root is held to it as well, so a
// test of a failing save runs unprivileged and everywhere. The limit lasts as long as the object.

#include <sys/resource.h>

#include <csignal>

namespace tolvane::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool set() const { return set_; }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
  bool set_ = false;
};

}  // namespace tolvane::testing
