// The differential run: the same statement lines through the one-pass
// expression evaluator and through the tree, compared byte for byte.
//
//   relsh_differential [--sample] [--extended] [--given DIR] FILE ...
//   relsh_differential --random COUNT --seed SEED
//   --show prints every input and the tree's record under the session policy.
//
// Each input runs four times, each in a child process of its own in a fresh
// working directory (with DIR's files copied in): one-pass and tree, under
// the session exit policy and under the default one (which ends the process
// at the first fatal error). A child writes the standard output of every
// line, then, under the session policy, the status each line halted with,
// the catalogue, the command log with its fatal marks and the files left in
// its directory. The two evaluators' records and exit statuses must be equal.
// Prints one line per difference and a summary; exit status 1 on any.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "language/InterpreterState.h"
#include "RandomInput.h"
#include "engine/Sample.h"
#include "language/Parser.h"

namespace {
// The status of a child whose par_line outcome and halt record disagreed.
constexpr int kDisagreement = 97;

struct Input {
  std::string label;
  std::vector<std::string> lines;
  bool sample = false;
  bool extended = false;
  std::string given;  // a folder whose files are copied into the working directory
};

std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> fileNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool isFolder(const std::string& path) {
  struct stat info{};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void copyFiles(const std::string& from, const std::string& to) {
  for (const std::string& name : fileNames(from)) {
    if (isFolder(from + "/" + name)) {
      mkdir((to + "/" + name).c_str(), 0700);
      copyFiles(from + "/" + name, to + "/" + name);
    } else {
      std::ofstream(to + "/" + name, std::ios::binary) << readFile(from + "/" + name);
    }
  }
}

void removeFolder(const std::string& folder) {
  for (const std::string& name : fileNames(folder)) {
    std::string path = folder + "/" + name;
    if (isFolder(path)) {
      removeFolder(path);
    } else {
      unlink(path.c_str());
    }
  }
  rmdir(folder.c_str());
}

void dumpState(const DBEngine& engine) {
  std::cout << "\n\x01" "catalogue\n";
  for (const Relation& relation : engine.catalogue()) {
    std::cout << "relation [" << relation.getTableName() << "]\n";
    for (const Attribute& column : relation.getAttributes()) {
      std::cout << " [" << column.getName() << "] [" << column.getType() << "] " << column.isKey()
                << ' ' << column.getTypeSize() << ':';
      for (const std::string& cell : column.getValues()) std::cout << " [" << cell << ']';
      std::cout << '\n';
    }
  }
  std::cout << "\x01log\n";
  const CommandLog& log = engine.commandLog();
  for (std::size_t i = 0; i < log.size(); ++i) {
    std::cout << (log.isFatal(i) ? "! " : "  ") << log[i] << '\n';
  }
  std::cout << "\x01" "files\n";
  for (const std::string& name : fileNames(".")) {
    std::cout << "file [" << name << "]\n" << (isFolder(name) ? "" : readFile(name)) << '\n';
  }
}

// The child's run: never returns.
[[noreturn]] void runChild(const Input& input, bool legacy, ExitPolicy policy, int outputFd,
                           const std::string& folder) {
  dup2(outputFd, STDOUT_FILENO);
  if (chdir(folder.c_str()) != 0) _exit(99);
  alarm(20);
  DBEngine engine;
  engine.settings().exitPolicy = policy;
  engine.settings().extensions = input.extended;
  interpreterState(engine).legacyExpressions = legacy;
  if (input.sample) addSampleRelation(engine);
  for (const std::string& line : input.lines) {
    parse(line, engine);
    if (policy == ExitPolicy::EndStatement) {
      std::optional<int> halt = engine.lastHalt();
      std::cout << "\x01halt " << (halt ? std::to_string(*halt) : "-") << '\n';
      if (halts(interpreterState(engine).lastOutcome) != halt.has_value()) {
        std::cout << "\x01outcome and halt disagree\n";
        _exit(kDisagreement);
      }
    }
  }
  if (policy == ExitPolicy::EndStatement) dumpState(engine);
  std::cout.flush();
  _exit(0);
}

struct Record {
  std::string output;
  int status = 0;
};

Record runOnce(const Input& input, bool legacy, ExitPolicy policy) {
  char folderTemplate[] = "/tmp/relsh-diff-XXXXXX";
  char outputTemplate[] = "/tmp/relsh-diff-out-XXXXXX";
  std::string folder = mkdtemp(folderTemplate);
  int outputFd = mkstemp(outputTemplate);
  if (!input.given.empty()) copyFiles(input.given, folder);
  std::cout.flush();
  pid_t child = fork();
  if (child == 0) runChild(input, legacy, policy, outputFd, folder);
  int status = 0;
  waitpid(child, &status, 0);
  close(outputFd);
  Record record{readFile(outputTemplate), status};
  unlink(outputTemplate);
  removeFolder(folder);
  return record;
}

std::string describe(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// The first line where the two outputs part, for the report.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::size_t at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
  std::size_t from = a.rfind('\n', at);
  from = from == std::string::npos ? 0 : from + 1;
  return "at byte " + std::to_string(at) + ": one-pass [" + a.substr(from, at - from + 40) +
         "] tree [" + b.substr(from, at - from + 40) + "]";
}

// Runs `input` through both evaluators under both policies; true when equal.
bool compare(const Input& input, bool show) {
  if (show) {
    for (const std::string& line : input.lines) std::cout << "  | " << line.substr(0, 200) << '\n';
    std::cout << runOnce(input, false, ExitPolicy::EndStatement).output << '\n';
  }
  bool same = true;
  for (ExitPolicy policy : {ExitPolicy::EndStatement, ExitPolicy::EndProcess}) {
    Record legacy = runOnce(input, true, policy);
    Record tree = runOnce(input, false, policy);
    const char* policyName = policy == ExitPolicy::EndStatement ? "session" : "default";
    for (const Record* record : {&legacy, &tree}) {
      if (WIFEXITED(record->status) && WEXITSTATUS(record->status) == kDisagreement) {
        std::cout << "DIFF " << input.label << " (" << policyName
                  << "): a line's outcome and its halt disagree\n";
        same = false;
      }
    }
    if (legacy.status != tree.status) {
      std::cout << "DIFF " << input.label << " (" << policyName << "): " << describe(legacy.status)
                << " vs " << describe(tree.status) << '\n';
      same = false;
    }
    if (legacy.output != tree.output) {
      std::cout << "DIFF " << input.label << " (" << policyName << "): output "
                << firstDifference(legacy.output, tree.output) << '\n';
      same = false;
    }
  }
  return same;
}
}  // namespace

int main(int argc, char** argv) {
  Input options;
  std::vector<std::string> files;
  long randomCount = 0;
  unsigned long seed = 1;
  bool show = false;  // --show: print each input and the tree's record, to see what is tested
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--sample") options.sample = true;
    else if (arg == "--show") show = true;
    else if (arg == "--extended") options.extended = true;
    else if (arg == "--given" && i + 1 < argc) options.given = argv[++i];
    else if (arg == "--random" && i + 1 < argc) randomCount = std::atol(argv[++i]);
    else if (arg == "--seed" && i + 1 < argc) seed = std::strtoul(argv[++i], nullptr, 10);
    else files.push_back(arg);
  }
  long inputs = 0;
  long differences = 0;
  for (const std::string& file : files) {
    Input input = options;
    input.label = file;
    input.lines = readLines(file);
    ++inputs;
    if (!compare(input, show)) ++differences;
  }
  std::mt19937_64 random(seed);
  for (long i = 0; i < randomCount; ++i) {
    Input input;
    input.label = "random seed " + std::to_string(seed) + " #" + std::to_string(i);
    input.extended = (random() & 3) == 0;
    input.lines = randomInput(random);
    ++inputs;
    if (!compare(input, show)) {
      ++differences;
      for (const std::string& line : input.lines) std::cout << "  | " << line << '\n';
    }
  }
  std::cout << "inputs " << inputs << " differences " << differences << '\n';
  return differences == 0 ? 0 : 1;
}
