// The four manual texts: their length, the end mark, the width of every line and
// the lines whose place and wording the viewer and the readers rely on.
#include "manuals/manual_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorvantix {
namespace {

const std::string kEndMark(79, '\xDB');

// The first member of a fixedLines pair is a 0-based line index. It must stay below lineCount,
// because the test indexes the lines with it unchecked.
struct ManualCase {
  int number;
  const char* name;
  std::size_t lineCount;
  std::vector<std::pair<std::size_t, std::string>> fixedLines;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<ManualCase>& Manuals() {
  static const std::vector<ManualCase> manuals = {
      {1,
       "Software",
       198,
       {{6, "  1     Graphing Simple Equations, The Equation Editor"},
        {7, "  2     Adding/Changing/Deleting Graphs, The Graph Editor"},
        {8, "  3     Predefined Variables and Functions"},
        {28, std::string(60, '_')},
        {29, "Page 1: Graphing Simple Equations, The Equation Editor"},
        {70, std::string(60, '_')},
        {71, "Page 2: Adding/Changing/Deleting Graphs, The Graph Editor"},
        {108, std::string(60, '_')},
        {109, "Page 3: Predefined Variables and Functions"},
        {111, "Predefined Variables"}}},
      {2,
       "Hardware",
       52,
       {{1, "QUORVANTIX HARDWARE REFERENCE MANUAL"}, {26, "SENSOR INFORMATION"}, {37, "HARDWARE SPECIFICATIONS"}}},
      {3,
       "Examples",
       129,
       {{1, "QUORVANTIX EXAMPLES MANUAL"},
        {2, "  (Also see Examples under File...Load Menu option.)"},
        {4, "Page  Title               Topic                            Level  "},
        {5, std::string(71, '_')},
        {6, "1     Tag Game        Math Exercises               Gr. 6 - High School "},
        {7, "2     Bouncing Ball   Simulations                  High School - College "},
        {9, "Tag"},
        {15, "Level 1 (Two players)"},
        {30, "Level 2 (One or more players)"},
        {41, "Level 3 (One or more players)"},
        {51, "Level 4 (One or more players)"},
        {60, "Level 5 (One or more players)"},
        {67, "Level 6, A Moving Target (One or more players)"},
        {76, "Level 7 (One or more players)"},
        {81, std::string(47, '_')},
        {82, "Bouncing Ball, Equations of Motion"},
        {88, "Part 1"},
        {113, "Part 2"}}},
      {4, "ProductInfo", 99, {{1, "PRODUCT INFORMATION MANUAL "}}},
  };
  return manuals;
}

TEST(ManualTextsTest, EveryManualHasItsShapeAndFixedLines) {
  for (const ManualCase& manual : Manuals()) {
    SCOPED_TRACE(manual.name);
    const auto lines = ManualLines(manual.number);
    // This has to stop the test, not just report: front() and back() on an empty result and the
    // fixed indexes in a short one would read outside the container.
    ASSERT_EQ(lines.size(), manual.lineCount);
    EXPECT_EQ(lines.front(), "");
    EXPECT_EQ(lines.back(), kEndMark);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_LE(lines[i].size(), 80u);
      // A control code would move the text cursor instead of showing a character.
      for (const char c : lines[i]) EXPECT_GE(static_cast<unsigned char>(c), 32u);
      // Nothing but the last line is the end mark, so paging ends on it.
      if (i + 1 < lines.size()) {
        EXPECT_NE(lines[i], kEndMark);
      }
    }
    for (const auto& [index, text] : manual.fixedLines) {
      SCOPED_TRACE(index);
      EXPECT_EQ(lines[index], text);
    }
  }
}

TEST(ManualTextsTest, SoftwareHeaderBoxIsIntact) {
  const auto lines = ManualLines(1);
  // The rows below use indexes 1 to 5, so at least six lines must exist.
  ASSERT_GE(lines.size(), 6u);
  const std::string bar(22, '\xC4');
  const std::string side(1, '\xB3');
  struct Row {
    std::size_t line;
    const char* left;  // columns 1..49 without trailing blanks; nullptr: free columns
    std::string box;   // columns 50..73
  };
  const Row rows[] = {
      {1, nullptr, "\xDA" + bar + "\xBF"},
      {2, "QUORVANTIX SOFTWARE MANUAL", side + "Hold mouse button down" + side},
      {3, " Page    Contents", side + "and move mouse up and " + side},
      {4, nullptr, side + "down to change page.  " + side},
      {5, "  -     Table of Contents (This Page)", "\xC0" + bar + "\xD9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    const std::string_view line = lines[row.line];
    // The length is settled before the line is cut: 49 columns of text plus a box of 1 + 22 + 1 =
    // 24 characters make 73. A shorter line could make substr(49) throw.
    ASSERT_EQ(line.size(), 73u);  // the right edge of the box in column 73
    EXPECT_EQ(line.substr(49), row.box);
    std::string_view left = line.substr(0, 49);
    if (row.left == nullptr) {
      // Blanks, or a rule under the contents heading.
      EXPECT_EQ(left.find_first_not_of(" -"), std::string_view::npos);
      continue;
    }
    // For " Page    Contents" the last nonblank is at index 16, so 49 - 17 = 32 blanks are cut. On
    // a blank left part npos + 1 wraps to 0 and the whole view is removed.
    left.remove_suffix(left.size() - (left.find_last_not_of(' ') + 1));
    EXPECT_EQ(left, row.left);
  }
}

TEST(ManualTextsTest, OtherNumbersHaveNoManual) {
  // 0 and 5 lie directly outside the valid numbers 1 to 4.
  for (const int number : {-1, 0, 5, 200}) {
    SCOPED_TRACE(number);
    EXPECT_TRUE(ManualLines(number).empty());
  }
}

}  // namespace
}  // namespace quorvantix
