// The source folders form a stack: a file includes headers only from its own
// folder and the folders below it, without exception.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// Walks the .cpp and .h files in the folders under src, reads their quoted includes line by line
// and collects those that point to a higher folder, to report them together at the end. Rank turns
// a folder into its position in this list, so the order here is the rule, and a new folder needs
// its place in it.
const std::vector<std::string> Stack = {"platform", "base",     "wad",     "screen", "level",
                                        "gamedata", "pictures", "objects", "view3d", "editor", "shell"};

int Rank(const std::string& folder) {
  auto it = std::find(Stack.begin(), Stack.end(), folder);
  return it == Stack.end() ? -1 : int(it - Stack.begin());
}

TEST(Layers, EveryFolderIncludesOnlyFromItselfAndTheFoldersBelow) {
  namespace fs = std::filesystem;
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
      // A file in wad (2) may include base (1), but level (4) is wrong, as is an unknown folder
      // (-1).
      if (to < 0 || to > Rank(folder)) wrong.push_back(name);
    }
  }
  // A walk that met hardly any files would also find nothing wrong.
  EXPECT_GT(files, 100);
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

}  // namespace
