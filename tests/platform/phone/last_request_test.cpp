/*
 * Drives the headless and the desktop phone through the same requests using the common Phone
 * interface, and expects the same lastRequest() text from both. One phone lives through the whole
 * test, so each step also shows that a new request replaces the previous line. The quit flag is
 * followed alongside and, unlike the line, stays set once raised.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/phone/desktop_phone.h"
#include "platform/phone/headless_phone.h"

namespace qv {
namespace {

std::unique_ptr<Phone> makeHeadless() {
  return std::make_unique<HeadlessPhone>();
}
std::unique_ptr<Phone> makeDesktop() {
  return std::make_unique<DesktopPhone>([](const std::vector<std::string>&) { return true; });
}

struct Backend {
  const char* name;
  std::unique_ptr<Phone> (*make)();
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; otherwise
// it would dump the struct's raw bytes.
void PrintTo(const Backend& backend, std::ostream* out) {
  *out << backend.name;
}

class LastRequest : public testing::TestWithParam<Backend> {};

// The console prints the same line whichever backend runs, refused links included: the line says
// what the game asked for.
TEST_P(LastRequest, NamesTheMostRecentRequestOnOneLine) {
  const std::unique_ptr<Phone> phone = GetParam().make();
  // Keeps whatever the backends print out of the test log. The matching GetCapturedStderr at the
  // end is required, as GoogleTest allows one stderr capture at a time.
  testing::internal::CaptureStderr();
  EXPECT_EQ(phone->lastRequest(), "none");

  struct Step {
    std::function<void(Phone&)> act;
    std::string line;
  };
  // The file link is one that the desktop phone refuses, yet it is still recorded. In the last
  // step the newline has to become a space, which keeps the result on one line.
  const Step steps[] = {
      {[](Phone& p) { p.openUrl("market://details?id=com.example.quorvane"); },
       "open market://details?id=com.example.quorvane"},
      {[](Phone& p) { p.shareText("Let me recommend you this application", "Share"); },
       "share Let me recommend you this application"},
      {[](Phone& p) { p.openUrl("file:///etc/passwd"); }, "open file:///etc/passwd"},
      {[](Phone& p) { p.shareText("two\nlines", "Share"); }, "share two lines"},
  };
  for (const Step& step : steps) {
    step.act(*phone);
    EXPECT_EQ(phone->lastRequest(), step.line);
    EXPECT_FALSE(phone->quitRequested());
  }
  phone->quit();
  EXPECT_EQ(phone->lastRequest(), "quit");
  EXPECT_TRUE(phone->quitRequested());
  phone->openUrl("https://example.com/");
  EXPECT_EQ(phone->lastRequest(), "open https://example.com/");
  EXPECT_TRUE(phone->quitRequested()) << "a later request does not take the quit back";
  testing::internal::GetCapturedStderr();
}

INSTANTIATE_TEST_SUITE_P(Backends, LastRequest,
                         testing::Values(Backend{"Headless", &makeHeadless},
                                         Backend{"Desktop", &makeDesktop}),
                         [](const testing::TestParamInfo<Backend>& p) { return p.param.name; });

}  // namespace
}  // namespace qv
