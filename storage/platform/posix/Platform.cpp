#include "storage/Platform.h"

#include <sys/resource.h>
#include <unistd.h>

std::size_t stackLimitBytes() {
  constexpr std::size_t kUsual = std::size_t{8} << 20;
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUsual;
  return static_cast<std::size_t>(limit.rlim_cur);
}

bool isTerminal(int descriptor) { return isatty(descriptor) == 1; }
