#include "support/program.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>

namespace {

// The directory that holds this test program's directories, and the process that made it.
std::string TestRoot;
pid_t TestRootOwner = 0;

// Removes the test directories when the program that made them ends with every test passed (a
// child forked by a death test leaves them to its parent; a failing run keeps them for a look).
void RemoveTestRoot() {
  if (TestRoot.empty() || getpid() != TestRootOwner || !testing::UnitTest::GetInstance()->Passed()) return;
  std::error_code ignored;
  std::filesystem::remove_all(TestRoot, ignored);
  // The shared parent goes too when no other test program is using it.
  rmdir(std::filesystem::path(TestRoot).parent_path().c_str());
}

}  // namespace

std::string MakeTestDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  // Forked children make theirs in their parent's, which removes them.
  if (TestRoot.empty()) {
    std::string base = std::filesystem::temp_directory_path().string() + "/quarv-tests";
    std::string pattern = base + "/run-" + std::to_string(getpid()) + "-XXXXXX";
    std::vector<char> name;
    // Another test program that ends removes the shared parent when it is empty: made again.
    for (int tries = 0;; tries++) {
      std::error_code ignored;
      std::filesystem::create_directories(base, ignored);
      name.assign(pattern.begin(), pattern.end());
      name.push_back('\0');
      if (mkdtemp(name.data()) != nullptr) break;
      if (tries == 100) {
        fprintf(stderr, "cannot make a test directory in %s\n", base.c_str());
        abort();
      }
    }
    // Open to all, as the directories in it: some tests run parts as another user.
    chmod(name.data(), 0755);
    TestRoot = name.data();
    TestRootOwner = getpid();
    atexit(RemoveTestRoot);
  }
  std::string dir = TestRoot + "/" + tag + "-" + std::to_string(counter++);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

namespace {

std::vector<std::string>* DirsToRemove = nullptr;
pid_t TestProgram = 0;  // children forked by the tests end without removing anything

void RemoveDirsIfAllPassed() {
  if (getpid() != TestProgram || !testing::UnitTest::GetInstance()->Passed()) return;
  std::error_code ignored;
  for (const std::string& d : *DirsToRemove) std::filesystem::remove_all(d, ignored);
}

}  // namespace

void RemoveTestDirIfAllPass(const std::string& dir) {
  if (DirsToRemove == nullptr) {
    DirsToRemove = new std::vector<std::string>;
    TestProgram = getpid();
    atexit(RemoveDirsIfAllPassed);
  }
  DirsToRemove->push_back(dir);
}

std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

bool HaveFreedoom() { return access(QUARV_FREEDOOM_WAD, R_OK) == 0; }

ProgramRun RunQuarv(const std::string& dir, const std::vector<std::string>& args, const std::string& input,
                    const std::vector<std::string>& env) {
  std::string inPath = dir + "/.stdin", outPath = dir + "/.stdout", errPath = dir + "/.stderr";
  {
    std::ofstream f(inPath, std::ios::binary);
    f << input;
  }
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    int in = open(inPath.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("QUARV_DISPLAY", "headless", 0);
    // Swap files stay in the test's directory unless the test says otherwise.
    setenv("TMP", dir.c_str(), 1);
    // The program's state (recovery copies, the clipboard) and data (prefabs) stay in the test's
    // directory.
    setenv("XDG_STATE_HOME", (dir + "/.state").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/.data").c_str(), 1);
    for (const auto& e : env) putenv(strdup(e.c_str()));
    std::vector<char*> argv;
    argv.push_back((char*)QUARV_PROGRAM);
    for (const auto& a : args) argv.push_back((char*)a.c_str());
    argv.push_back(nullptr);
    execv(QUARV_PROGRAM, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ProgramRun r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadText(outPath);
  r.err = ReadText(errPath);
  return r;
}

std::string FatalText(const std::string& message) { return "\nProgram Error: *** " + message + " ***\n"; }

std::string AfterMainWadLine(const std::string& out, const std::string& mainName) {
  std::string line = "\nLoading main WAD file: " + mainName + "...\n";
  size_t at = out.find(line);
  return at == std::string::npos ? out : out.substr(at + line.size());
}

bool OnPath(const char* program) {
  std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
  return system(cmd.c_str()) == 0;
}

int Shell(const std::string& command, std::string* out) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char buf[256];
  std::string text;
  while (fgets(buf, sizeof buf, p)) text += buf;
  int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& e : std::filesystem::directory_iterator(dir, error)) {
    std::string name = e.path().filename().string();
    if (name[0] != '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}
