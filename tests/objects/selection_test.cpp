/*
 * Checks the chain of selected object numbers: insertion at the head, lookup, removal and
 * clearing. Selecting, removing and clearing take the chain by address, because the head itself
 * can change.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include "objects/selection.h"
#include "support/memory_level.h"
#include "support/program.h"

TEST(Selection, NewNumbersGoInAtTheHead) {
  SelectionChain list = nullptr;
  SelectObject(&list, 5);
  SelectObject(&list, 3);
  EXPECT_EQ(SelectionNumbers(list), (std::vector<int>{3, 5}));
  EXPECT_TRUE(SelectionContains(list, 5));
  EXPECT_FALSE(SelectionContains(list, 4));
  EXPECT_FALSE(SelectionContains(nullptr, 0));
  ClearSelection(&list);
  EXPECT_EQ(list, nullptr);
}

TEST(Selection, UnSelectRemovesEveryEntryOfTheNumberAndKeepsTheOrder) {
  // The cases take the number from the head, the middle and the tail, since unlinking the head has
  // to change the caller's pointer. A number selected twice must go in one call, and an empty
  // chain must stay empty.
  struct Case {
    std::vector<int> numbers;  // selected in this order
    int removed;
    std::vector<int> expected;  // from the head
  } cases[] = {
      {{2, 4, 4}, 4, {2}},
      {{1, 2, 3}, 7, {3, 2, 1}},
      {{1, 2, 3}, 2, {3, 1}},
      {{1, 2, 3}, 3, {2, 1}},
      {{1, 2, 3}, 1, {3, 2}},
      {{6}, 6, {}},
      {{}, 6, {}},
  };
  for (const Case& c : cases) {
    SelectionChain list = nullptr;
    for (int n : c.numbers) SelectObject(&list, (int16_t)n);
    UnSelectObject(&list, (int16_t)c.removed);
    EXPECT_EQ(SelectionNumbers(list), c.expected) << "removing " << c.removed;
    ClearSelection(&list);
  }
}

TEST(SelectionDeathTest, NegativeNumbersAreProgramFaults) {
  SelectionChain list = nullptr;
  // The message goes to standard output; the death test reads standard error.
  EXPECT_EXIT((dup2(2, 1), SelectObject(&list, -1)), testing::ExitedWithCode(5),
              "\nProgram Error: \\*\\*\\* BUG: SelectObject called with -1 \\*\\*\\*\n");
  // The redirection runs in the death test's child process, so this process keeps its own standard
  // output.
  EXPECT_EXIT((dup2(2, 1), UnSelectObject(&list, -3)), testing::ExitedWithCode(5),
              "\nProgram Error: \\*\\*\\* BUG: UnSelectObject called with -3 \\*\\*\\*\n");
}
