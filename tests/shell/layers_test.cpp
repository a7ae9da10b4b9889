// The source folders form a stack: a file includes headers only from its own
// folder and the folders below it. The one exception is the node builder and
// the BLOCKMAP builder of level/, which use two object operations.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> Stack = {"platform", "base",     "wad",     "screen", "level",
                                        "gamedata", "pictures", "objects", "editor", "shell"};

int Rank(const std::string& folder) {
  auto it = std::find(Stack.begin(), Stack.end(), folder);
  return it == Stack.end() ? -1 : int(it - Stack.begin());
}

TEST(Layers, EveryFolderIncludesOnlyFromItselfAndTheFoldersBelow) {
  namespace fs = std::filesystem;
  const std::set<std::string> allowed = {"level/nodes.cpp -> objects/edit_objects.h",
                                         "level/blockmap.cpp -> objects/lookup.h"};
  const std::regex include("^\\s*#\\s*include\\s*\"([a-z_0-9]+)/([a-z_0-9]+\\.h)\"");
  std::vector<std::string> wrong;
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(QUARV_SOURCE_DIR) / "src")) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::string folder = e.path().parent_path().filename().string();
    if (folder == "src") continue;  // the program entry sits above every folder
    files++;
    ASSERT_GE(Rank(folder), 0) << "src/" << folder << " is not in the stack of layers";
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      std::string name = folder + "/" + e.path().filename().string() + " -> " + m[1].str() + "/" + m[2].str();
      int to = Rank(m[1].str());
      if (to < 0 || to > Rank(folder)) {
        if (!allowed.count(name)) wrong.push_back(name);
      }
    }
  }
  EXPECT_GT(files, 100);
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

}  // namespace
