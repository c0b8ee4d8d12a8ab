/*
 * Runs DesktopPhone with a launcher callback that records argument vectors instead of starting a
 * process, and captures stderr around each call. The link test walks one table and checks both
 * sides of each outcome: an accepted link gives one launch and no message, a refused one gives no
 * launch and one line of text. The share test covers the fallback that prints to stderr.
 */
#include "platform/phone/desktop_phone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

struct UrlCase {
  const char* url;
  bool opened;
};

// Every accepted link must reach xdg-open as one argument, unchanged; every refused one must not
// start anything.
const UrlCase kUrlCases[] = {
    {"https://play.google.com/store/apps/details?id=com.example.quorvane", true},
    {"http://example.com/", true},
    {"HTTPS://Example.com/Path", true},
    {"market://details?id=com.example.quorvane", true},
    {"https://x/$(touch$IFS/tmp/pwn)", true},
    {"https://www.youtube.com/results?q=a&sp=b;c='d'", true},
    {"https://example.com/a%20b", true},
    {"", false},
    {"https://", false},
    {"example.com", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"ftp://example.com/", false},
    {"intent://scan/#Intent;scheme=zxing;end", false},
    {" https://example.com/", false},
    {"https://x/$(touch /tmp/pwn)", false},
    {"https://x/`id`", false},
    {"https://x/a|sh", false},
    {"https://x/a>out", false},
    {"https://x/\"quoted\"", false},
    {"https://x/a\\b", false},
    {"https://x/a\nb", false},
    {"https://x/a\rb", false},
    {"https://x/a\tb", false},
    {"https://x/\x7f", false},
    {"https://x/caf\xc3\xa9", false},
};

TEST(DesktopPhone, OpensOnlyAllowedLinksAsASingleArgument) {
  for (const UrlCase& c : kUrlCases) {
    std::vector<std::vector<std::string>> spawned;
    // The lambda captures spawned by reference, so both the list and the phone are made afresh for
    // each link and no launch carries over to the next case.
    DesktopPhone phone([&](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return true;
    });
    testing::internal::CaptureStderr();
    phone.openUrl(c.url);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.opened) {
      // Must be an ASSERT, because spawned[0] below would read past the end of an empty list.
      ASSERT_EQ(spawned.size(), 1u) << c.url;
      EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.url})) << c.url;
      EXPECT_EQ(err, "") << c.url;
    } else {
      EXPECT_TRUE(spawned.empty()) << c.url;
      EXPECT_NE(err.find("PHONE: refused to open"), std::string::npos) << c.url;
      // The first newline must also be the last character, so a refused link such as a\nb may not
      // break the message in two. An empty err would pass here, since npos equals size() - 1 after
      // wrapping; the check above rules that out.
      EXPECT_EQ(err.find('\n'), err.size() - 1) << "message is one line for " << c.url;
    }
  }
}

TEST(DesktopPhone, ShareWithoutAWindowPrintsTheText) {
  DesktopPhone phone([](const std::vector<std::string>&) { return true; });
  testing::internal::CaptureStderr();
  phone.shareText("Let me recommend you this application https://x/?id=q Quorvane.", "Share");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "PHONE: Share: Let me recommend you this application https://x/?id=q Quorvane.\n");
}

}  // namespace
}  // namespace qv
