#include "storage/MemoryGuard.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {
constexpr std::size_t kUnlimited = SIZE_MAX;

std::size_t pageSize() {
  long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

std::size_t below(std::size_t limit, std::size_t used) { return limit > used ? limit - used : 0; }

// The soft limit `resource`, or kUnlimited.
std::size_t softLimit(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
  return static_cast<std::size_t>(limit.rlim_cur);
}

// Room under RLIMIT_AS and RLIMIT_DATA, from /proc/self/statm (pages: size,
// resident, shared, text, lib, data).
std::size_t processRoom() {
  std::size_t addressLimit = softLimit(RLIMIT_AS);
  std::size_t dataLimit = softLimit(RLIMIT_DATA);
  if (addressLimit == kUnlimited && dataLimit == kUnlimited) return kUnlimited;
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
  if (!(statm >> size >> resident >> shared >> text >> lib >> data)) return kUnlimited;
  return std::min(below(addressLimit, size * pageSize()), below(dataLimit, data * pageSize()));
}

// The number in the first line of `path`, or kUnlimited ("max", unreadable).
std::size_t numberIn(const std::string& path) {
  std::ifstream file(path);
  unsigned long long value = 0;
  if (!(file >> value)) return kUnlimited;
  return static_cast<std::size_t>(value);
}

// The number after `key` on its line of a file of "key value" lines such as
// memory.stat or /proc/meminfo, or 0.
std::size_t statValue(const std::string& path, const std::string& key) {
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    std::istringstream fields(line);
    std::string name;
    unsigned long long value = 0;
    if (fields >> name >> value && name == key) return static_cast<std::size_t>(value);
  }
  return 0;
}

// The cgroup folders that may hold this process's memory controller: the
// path /proc/self/cgroup names under the mount, or the mount's root (a
// container sees its own cgroup there).
std::string cgroupPath(const std::string& controller) {
  std::ifstream file("/proc/self/cgroup");
  for (std::string line; std::getline(file, line);) {
    std::size_t first = line.find(':');
    std::size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    if (line.substr(first + 1, second - first - 1) == controller) return line.substr(second + 1);
  }
  return "";
}

// Room under one cgroup folder's limit, or kUnlimited.
std::size_t roomIn(const std::string& folder, bool version2) {
  std::size_t limit = numberIn(folder + (version2 ? "/memory.max" : "/memory.limit_in_bytes"));
  if (limit == kUnlimited) return kUnlimited;
  std::size_t used = numberIn(folder + (version2 ? "/memory.current" : "/memory.usage_in_bytes"));
  if (used == kUnlimited) return kUnlimited;
  std::size_t cache = statValue(folder + "/memory.stat", version2 ? "inactive_file" : "total_inactive_file");
  return below(limit, below(used, cache));
}

std::size_t cgroupRoom() {
  const std::string base = "/sys/fs/cgroup";
  std::size_t room = std::min(roomIn(base + cgroupPath(""), true), roomIn(base, true));
  const std::string v1 = base + "/memory";
  return std::min({room, roomIn(v1 + cgroupPath("memory"), false), roomIn(v1, false)});
}

// Memory the machine can give without ending other processes: available
// memory and free swap.
std::size_t machineRoom() {
  std::size_t availableKiB = statValue("/proc/meminfo", "MemAvailable:");
  if (availableKiB == 0) return kUnlimited;
  return (availableKiB + statValue("/proc/meminfo", "SwapFree:")) * 1024;
}
}  // namespace

std::size_t memoryHeadroom() { return std::min({processRoom(), cgroupRoom(), machineRoom()}); }

bool memoryAllows(std::size_t bytes) {
  std::size_t room = memoryHeadroom();
  return room >= kMemoryReserve && bytes <= room - kMemoryReserve;
}
