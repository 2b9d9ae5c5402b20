// The memory limits of a POSIX process on Linux (see MemoryGuard.h): the
// resource limits, the memory cgroup and the machine's available memory.
#include "storage/MemoryGuard.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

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

// The first bytes of a small file such as those of /proc and /sys, or none.
// On the stack, with plain reads: this runs when memory may have run out,
// where a heap allocation would fail (and throw) in turn.
class SmallFile {
 public:
  explicit SmallFile(const char* path) {
    int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return;
    ssize_t count = read(descriptor, bytes, sizeof bytes);
    close(descriptor);
    length = count > 0 ? static_cast<std::size_t>(count) : 0;
  }
  std::string_view text() const { return std::string_view(bytes, length); }

 private:
  char bytes[4096];
  std::size_t length = 0;
};

// A path of a few parts, on the stack; empty when it would not fit.
class Path {
 public:
  Path(std::string_view first, std::string_view second = {}, std::string_view third = {}) {
    if (first.size() + second.size() + third.size() >= sizeof bytes) return;
    char* end = bytes;
    for (std::string_view part : {first, second, third}) end = std::copy(part.begin(), part.end(), end);
    *end = '\0';
  }
  const char* c_str() const { return bytes; }

 private:
  char bytes[4200] = "";
};

// The number at the start of `text` after blanks; kUnlimited when there is
// none ("max"). `text` is moved past it.
std::size_t takeNumber(std::string_view& text) {
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return kUnlimited;
  unsigned long long value = 0;
  auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (error != std::errc()) return kUnlimited;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return static_cast<std::size_t>(value);
}

// Room under RLIMIT_AS and RLIMIT_DATA, from /proc/self/statm (pages: size,
// resident, shared, text, lib, data).
std::size_t processRoom() {
  std::size_t addressLimit = softLimit(RLIMIT_AS);
  std::size_t dataLimit = softLimit(RLIMIT_DATA);
  if (addressLimit == kUnlimited && dataLimit == kUnlimited) return kUnlimited;
  SmallFile statm("/proc/self/statm");
  std::string_view fields = statm.text();
  std::size_t pages[6] = {};
  for (std::size_t& field : pages) field = takeNumber(fields);
  if (pages[5] == kUnlimited) return kUnlimited;
  return std::min(below(addressLimit, pages[0] * pageSize()), below(dataLimit, pages[5] * pageSize()));
}

// The number in the first line of `path`, or kUnlimited ("max", unreadable).
std::size_t numberIn(const Path& path) {
  SmallFile file(path.c_str());
  std::string_view view = file.text();
  return takeNumber(view);
}

// The number after `key` at the start of a line of `view`, the text of a
// file of "key value" lines such as memory.stat or /proc/meminfo; 0 when
// there is none.
std::size_t valueAfter(std::string_view view, std::string_view key) {
  for (std::size_t at = 0; at < view.size();) {
    std::size_t end = view.find('\n', at);
    std::string_view line = view.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (line.starts_with(key) && line.size() > key.size() && (line[key.size()] == ' ' || line[key.size()] == '\t')) {
      line.remove_prefix(key.size());
      std::size_t value = takeNumber(line);
      return value == kUnlimited ? 0 : value;
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return 0;
}

// The cgroup folders that may hold this process's memory controller: the
// path /proc/self/cgroup names under the mount, or the mount's root (a
// container sees its own cgroup there). Lines are "id:controllers:path".
// `cgroups` is /proc/self/cgroup.
std::string_view cgroupPath(const SmallFile& cgroups, std::string_view controller) {
  std::string_view view = cgroups.text();
  while (!view.empty()) {
    std::size_t end = view.find('\n');
    std::string_view line = view.substr(0, end);
    view.remove_prefix(end == std::string_view::npos ? view.size() : end + 1);
    std::size_t first = line.find(':');
    std::size_t second = line.find(':', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) continue;
    if (line.substr(first + 1, second - first - 1) == controller) return line.substr(second + 1);
  }
  return {};
}

// Room under one cgroup folder's limit, or kUnlimited. Version 1 writes "no
// limit" as a number near 2^63.
// `folder` is the mount's path and the cgroup's path under it.
std::size_t roomIn(std::string_view mount, std::string_view folder, bool version2) {
  constexpr std::uint64_t kNoLimit = std::uint64_t{1} << 62;
  std::size_t limit = numberIn(Path(mount, folder, version2 ? "/memory.max" : "/memory.limit_in_bytes"));
  if (static_cast<std::uint64_t>(limit) >= kNoLimit) return kUnlimited;
  std::size_t used = numberIn(Path(mount, folder, version2 ? "/memory.current" : "/memory.usage_in_bytes"));
  if (used == kUnlimited) return kUnlimited;
  SmallFile stat(Path(mount, folder, "/memory.stat").c_str());
  std::size_t cache = valueAfter(stat.text(), version2 ? "inactive_file" : "total_inactive_file");
  return below(limit, below(used, cache));
}

std::size_t cgroupRoom() {
  constexpr std::string_view kVersion2 = "/sys/fs/cgroup";
  constexpr std::string_view kVersion1 = "/sys/fs/cgroup/memory";
  SmallFile cgroups("/proc/self/cgroup");
  std::size_t room = std::min(roomIn(kVersion2, cgroupPath(cgroups, ""), true), roomIn(kVersion2, "", true));
  return std::min({room, roomIn(kVersion1, cgroupPath(cgroups, "memory"), false), roomIn(kVersion1, "", false)});
}

// Memory the machine can give without ending other processes: available
// memory and free swap.
std::size_t machineRoom() {
  SmallFile meminfo("/proc/meminfo");
  std::size_t availableKiB = valueAfter(meminfo.text(), "MemAvailable:");
  if (availableKiB == 0) return kUnlimited;
  return (availableKiB + valueAfter(meminfo.text(), "SwapFree:")) * 1024;
}
}  // namespace

std::size_t measureMemoryHeadroom() { return std::min({processRoom(), cgroupRoom(), machineRoom()}); }
