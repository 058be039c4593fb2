/*
 * Checks how a screen of 25 rows and 80 columns places text, moves its cursor and scrolls. Tests
 * set the cursor, write with write_text, which moves a text that would not fit to the next row, or
 * with put_text, which simply wraps, and read back rows, cursor and final_text. Tests of scrolling
 * start from labelled_screen, so each row can be traced. The last test holds write_row against the
 * longer sequence of move, write and end_row on a second screen.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "support/failure_code_of.h"
#include "support/screen_rows.h"

namespace quillmar::testing {
namespace {

// Every row labelled with its own number, so a scroll shows where each went.
Screen labelled_screen() {
  Screen screen;
  for (int row = 1; row <= screen_rows; ++row) {
    // Moving to each row is needed because end_row never gets past row 24: it scrolls there, and
    // row 25 would stay without a label.
    screen.move_cursor(row, 1);
    screen.put_text("row" + std::to_string(row));
  }
  return screen;
}

void expect_cursor(const Screen& screen, int row, int column) {
  EXPECT_EQ(screen.cursor_row(), row);
  EXPECT_EQ(screen.cursor_column(), column);
}

TEST(Screen, MoveCursorBounds) {
  struct Case {
    int row, column, code;
  };
  // The pairs lie on both sides of the edges, rows 1 to 25 and columns 1 to 80; code 0 means that
  // nothing was raised.
  const Case cases[] = {{25, 1, 0}, {1, 80, 0}, {26, 1, 5}, {0, 1, 5}, {1, 81, 5}, {1, 0, 5}, {-1, -1, 5}};
  for (const Case& c : cases) {
    Screen screen;
    screen.move_cursor(3, 4);
    EXPECT_EQ(failure_code_of([&] { screen.move_cursor(c.row, c.column); }), c.code) << c.row << ',' << c.column;
    if (c.code == 0) {
      expect_cursor(screen, c.row, c.column);
    } else {
      // A refused move changes neither row nor column, even when one of the two was valid.
      expect_cursor(screen, 3, 4);
    }
  }
}

TEST(Screen, ClearBlanksEverythingAndHomesTheCursor) {
  Screen screen = labelled_screen();
  screen.clear_screen();
  expect_cursor(screen, 1, 1);
  EXPECT_EQ(screen.final_text(), "");
}

TEST(Screen, TextThatWouldPassColumn80StartsOnTheNextRow) {
  Screen screen;
  screen.move_cursor(5, 36);
  // The text would need columns 36 to 81, one too many, so all of it goes to row 6.
  screen.write_text(std::string(46, 'x'));
  EXPECT_EQ(trimmed_row(screen, 5), "");
  EXPECT_EQ(trimmed_row(screen, 6), std::string(46, 'x'));
  expect_cursor(screen, 6, 47);
}

TEST(Screen, TextEndingInColumn80LeavesTheCursorOnTheNextRow) {
  Screen screen;
  screen.move_cursor(5, 36);
  // Columns 36 to 80 just hold it. Filling column 80 moves the cursor on at once, which is why the
  // end_row below ends row 6 and not row 5.
  screen.write_text(std::string(45, 'x'));
  EXPECT_EQ(trimmed_row(screen, 5), std::string(35, ' ') + std::string(45, 'x'));
  expect_cursor(screen, 6, 1);
  screen.end_row();  // leaves row 6 empty
  expect_cursor(screen, 7, 1);
}

TEST(Screen, PutTextWrapsWithoutTheFitRule) {
  Screen screen;
  screen.move_cursor(1, 71);
  // Ten characters fit in columns 71 to 80 and six wrap; write_text would have moved all 16 to row
  // 2.
  screen.put_text("0123456789ABCDEF");
  EXPECT_EQ(trimmed_row(screen, 1), std::string(70, ' ') + "0123456789");
  EXPECT_EQ(trimmed_row(screen, 2), "ABCDEF");
  expect_cursor(screen, 2, 7);
}

TEST(Screen, CarriageReturnInTextEndsTheRow) {
  Screen screen;
  screen.write_text("ab\rcd");
  EXPECT_EQ(trimmed_row(screen, 1), "ab");
  EXPECT_EQ(trimmed_row(screen, 2), "cd");
  expect_cursor(screen, 2, 3);
}

TEST(Screen, EndRowAboveRow24OnlyMovesDown) {
  Screen screen = labelled_screen();
  screen.move_cursor(23, 9);
  screen.end_row();
  expect_cursor(screen, 24, 1);
  EXPECT_EQ(trimmed_row(screen, 1), "row1");
  // The row the cursor arrives on keeps its text; end_row blanks row 24 only when it scrolls.
  EXPECT_EQ(trimmed_row(screen, 24), "row24");
}

// From row 24 and from row 25 alike, rows 1-24 move up, row 24 is blanked,
// the cursor ends on row 24 and row 25 keeps what it holds.
TEST(Screen, EndRowAtTheBottomScrollsRows1To24) {
  for (int start_row : {24, 25}) {
    Screen screen = labelled_screen();
    screen.move_cursor(start_row, 40);
    screen.end_row();
    expect_cursor(screen, 24, 1);
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(trimmed_row(screen, row), "row" + std::to_string(row + 1));
    EXPECT_EQ(trimmed_row(screen, 24), "");
    EXPECT_EQ(trimmed_row(screen, 25), "row25") << "from row " << start_row;
  }
}

TEST(Screen, WrapAfterColumn80OfTheBottomRowsScrolls) {
  Screen screen = labelled_screen();
  screen.move_cursor(24, 79);
  screen.put_text("ab");
  expect_cursor(screen, 24, 1);
  // The label takes 5 columns and 73 blanks reach column 78, so "ab" stands in 79 and 80, one row
  // up after the scroll.
  EXPECT_EQ(trimmed_row(screen, 23), "row24" + std::string(73, ' ') + "ab");
  EXPECT_EQ(trimmed_row(screen, 24), "");

  screen.move_cursor(25, 79);
  screen.put_text("cd");
  expect_cursor(screen, 24, 1);
  // Row 25 does not scroll, so "cd" stays there while the earlier "ab" row moves on from 23 to 22.
  EXPECT_EQ(trimmed_row(screen, 25), "row25" + std::string(73, ' ') + "cd");
  EXPECT_EQ(trimmed_row(screen, 22), "row24" + std::string(73, ' ') + "ab");
}

TEST(Screen, FinalTextStopsAtTheLastNonBlankRow) {
  Screen screen;
  EXPECT_EQ(screen.final_text(), "");
  screen.move_cursor(2, 3);
  screen.write_text("one  ");
  screen.move_cursor(4, 1);
  screen.write_text("two");
  screen.move_cursor(6, 1);  // the cursor row itself is blank
  // Blank rows 1 and 3 count as empty lines because text follows them; the blanks after "one" are
  // dropped.
  EXPECT_EQ(screen.final_text(), "\n  one\n\ntwo\n");
}

// A row written straight into the cells where it can be leaves the screen
// exactly as the plain writing of the same text does: the cells around it
// kept, the cursor at the start of the next row, rows 24 and 25 scrolling.
TEST(Screen, WrittenRowEqualsThePlainRowOfItsText) {
  const std::string long_row(80, '#');
  for (const char* label : {"Line : ", "Lines Processed : ", "L: ", "Line count so far, the long label : "}) {
    for (const std::int64_t value :
         std::initializer_list<std::int64_t>{0, 7, 12345, 99'999'999, 100'000'000, 123'456'789'012'345'678}) {
      for (int row : {1, 12, 23, 24, 25}) {
        Screen plain = labelled_screen();
        Screen counted = labelled_screen();
        for (Screen* screen : {&plain, &counted}) {
          screen->move_cursor(row, 1);
          // 79 characters, not 80: filling column 80 would wrap, and on rows 24 and 25 that would
          // scroll the screen before the comparison starts.
          screen->put_text(long_row.substr(0, 79));
          if (row > 1) {
            screen->move_cursor(row - 1, 1);
            screen->put_text(long_row.substr(0, 79));
          }
        }
        const std::string text = label + number_text(value);
        plain.move_cursor(row, 1);
        plain.write_text(text);
        plain.end_row();
        // This cursor still stands in column 80 where the filling left it, so equal cursors at the
        // end show that write_row takes its place from its row argument.
        counted.write_row(row, text);
        SCOPED_TRACE(std::string(label) + std::to_string(value) + " on row " + std::to_string(row));
        EXPECT_EQ(counted.final_text(), plain.final_text());
        expect_cursor(counted, plain.cursor_row(), plain.cursor_column());
      }
    }
  }
}

}  // namespace
}  // namespace quillmar::testing
