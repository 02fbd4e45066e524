// What the running program says, and where: a model that cannot be read is named on stderr without
// a dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/quoit_test_support.h"
#include "tests/ui/glut_xvfb.h"
#include "tests/ui/running_quoit.h"

namespace {

size_t occurrences(const std::string &text, const std::string &part) {
  size_t count = 0;
  for (size_t at = text.find(part); !part.empty() && at != std::string::npos; at = text.find(part, at + 1)) count++;
  return count;
}

// Waits up to the time for the file to hold the text `count` times; what it held last.
std::string waitForText(const std::string &path, const std::string &text, double seconds, size_t count = 1) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::string seen = readWholeFile(path);
  while (occurrences(seen, text) < count && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    seen = readWholeFile(path);
  }
  return seen;
}

class SaidInTheWindowGui : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(PrivateXvfb::display().empty()) << "Xvfb did not start"; }
};

// The unknown model stands in for the model of "-foo", and the reason is on stderr and in the
// trace once for each pattern shown. No dialog here answers by itself: a dialog would keep the
// window from coming, and PgDn from going on.
TEST_F(SaidInTheWindowGui, AModelThatCannotBeReadIsNamedOnStderrWithoutADialog) {
  const std::string message = "Cannot read the file o/foo: No such file or directory.";
  RunningQuoit quoit({"-foo", "m/3ball_cascade"}, "", false);
  ASSERT_FALSE(quoit.window().empty()) << "a dialog kept the window from coming";
  std::string first = quoit.title();
  quoit.key("Next");
  for (int i = 0; i < 100 && quoit.title() == first; i++) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(quoit.title(), first) << "PgDn did not go on";
  waitForText(quoit.home() + "/debug.quoit.txt", message, 10, 2);
  RunResult run = quoit.finish();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(occurrences(run.standardError, message), 2u) << run.standardError;
  EXPECT_EQ(occurrences(run.trace, message), 2u);
}

}  // namespace
