/*
 * Checks that echoText turns control and malformed bytes into visible escapes and cuts long input,
 * and that readBoundedLine splits a stream into lines no longer than a given bound. The line tests
 * call it repeatedly on one stream, so each expectation depends on where the call before it
 * stopped.
 */
#include "platform/core/outside_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qv {
namespace {

TEST(EchoText, EscapesWhatATerminalWouldActOnAndKeepsPrintableText) {
  const struct {
    // std::string carries its own length, which lets a case hold a NUL in the middle.
    std::string in, out;
  } cases[] = {
      {"prefs.set Level 3", "prefs.set Level 3"},
      {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
      {std::string("foo\0bar", 7), "foo\\x00bar"},
      {"tab\there\r\n\x7f", "tab\\x09here\\x0d\\x0a\\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 stays as it is
      {"\xc2\x9b[31m", "\\xc2\\x9b[31m"},                        // C1 CSI, as UTF-8
      {"\x9b[31m \xff \xc0\xaf", "\\x9b[31m \\xff \\xc0\\xaf"},  // lone and overlong bytes
      {"\xe2\x82", "\\xe2\\x82"},                                // a sequence cut short
  };
  for (const auto& c : cases) EXPECT_EQ(echoText(c.in), c.out) << c.out;
}

TEST(EchoText, LongTextIsCutToAPrefixWithItsLength) {
  const std::string huge(10'485'760, 'A');
  EXPECT_EQ(echoText(huge), std::string(kEchoBytes, 'A') + "... (10485760 bytes)");
  // Text of exactly kEchoBytes is returned whole, without the dots or the byte count.
  EXPECT_EQ(echoText(std::string(kEchoBytes, 'B')), std::string(kEchoBytes, 'B'));
}

TEST(ReadBoundedLine, SplitsLinesAndStopsAtTheBound) {
  std::istringstream in("one\r\n\nfour\n12345\n123456789\nlast");
  std::string line;
  EXPECT_EQ(readBoundedLine(in, line, 5), LineRead::Line);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(readBoundedLine(in, line, 5), LineRead::Line);
  EXPECT_EQ(line, "");
  EXPECT_EQ(readBoundedLine(in, line, 5), LineRead::Line);
  EXPECT_EQ(line, "four");
  EXPECT_EQ(readBoundedLine(in, line, 5), LineRead::Line);  // exactly the bound
  EXPECT_EQ(line, "12345");
  // Nine digits pass the bound of 5: the result says so, and the line holds the first five.
  EXPECT_EQ(readBoundedLine(in, line, 5), LineRead::TooLong);
  EXPECT_EQ(line, "12345");
}

TEST(ReadBoundedLine, LastLineWithoutNewlineThenEnd) {
  // The length of 7 keeps the text after the NUL, which is an ordinary byte of the line and does
  // not end it.
  std::istringstream in(std::string("a\0b\nend", 7));
  std::string line;
  EXPECT_EQ(readBoundedLine(in, line, 64), LineRead::Line);
  EXPECT_EQ(line, std::string("a\0b", 3));
  EXPECT_EQ(readBoundedLine(in, line, 64), LineRead::Line);
  EXPECT_EQ(line, "end");
  // End comes only once nothing is left; the unterminated "end" before it still counted as a line.
  EXPECT_EQ(readBoundedLine(in, line, 64), LineRead::End);
}

}  // namespace
}  // namespace qv
