#include "platform/tty/tty_display.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace triliza {
namespace {

// The display on a terminal whose output is a packet socket: every write the display makes
// arrives as one packet, so that the test sees how the output was cut. Keys come from a
// pseudo-terminal, typed on its other end.
class DisplayOnPackets : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    // The output is no terminal that could be asked for its size.
    setenv("TERM", "xterm-256color", 1);
    setenv("LINES", "26", 1);
    setenv("COLUMNS", "80", 1);
    // Raw already: the modes that the display sets go to its output, which takes none.
    termios modes{};
    cfmakeraw(&modes);
    ASSERT_EQ(openpty(&keyboard_, &input_, nullptr, &modes, nullptr), 0);
    std::array<int, 2> ends{};
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()), 0);
    output_ = ends[0];
    packets_ = ends[1];
    display_.emplace(input_, output_, "UTF-8");
    display_->Create("caption");
  }

  void TearDown() override {
    display_.reset();
    for (const int fd : {keyboard_, input_, output_, packets_}) {
      if (fd >= 0) close(fd);
    }
  }

  void Draw(int row, std::string_view text, CellPos cursor) {
    ScreenRow cells{};
    cells.fill(' ');
    text.copy(reinterpret_cast<char*>(cells.data()), text.size());
    display_->DrawRow(row, cells);
    display_->FinishDraw(cursor, {});
  }

  // Types `key` and waits for it as the terminal does, with the caret shown or not: what the
  // display sent meanwhile, one string per write.
  std::vector<std::string> KeyWait(char key = 'k', bool caret = true) {
    display_->ShowCaret(caret);
    EXPECT_EQ(write(keyboard_, &key, 1), 1);
    const auto event = display_->NextEvent(true);
    EXPECT_TRUE(event && event->type == WindowEvent::Type::Char);
    display_->ShowCaret(false);
    std::vector<std::string> writes;
    std::array<char, 65536> packet{};
    for (;;) {
      const ssize_t size = recv(packets_, packet.data(), packet.size(), MSG_DONTWAIT);
      if (size <= 0) return writes;
      writes.emplace_back(packet.data(), static_cast<std::size_t>(size));
    }
  }

  int keyboard_ = -1;
  int input_ = -1;
  int output_ = -1;
  int packets_ = -1;
  std::optional<TtyDisplay> display_;
};

TEST_F(DisplayOnPackets, EachKeyWaitSendsWhatChangedInOneWrite) {
  ASSERT_EQ(KeyWait().size(), 1u) << "the whole window, at the first wait";
  const struct {
    const char* what;
    int row;
    std::string_view text;
    CellPos cursor;
    std::string sent;  // exactly, where it is known; else any one write
  } cases[] = {
      {"a typed character at the caret", 0, "a", {0, 1}, "a"},
      {"another one", 0, "ab", {0, 2}, "b"},
      {"a character taken back", 0, "a", {0, 1}, ""},
      {"a typed character after it", 0, "ac", {0, 2}, "c"},
      {"a new line, the caret moved down", 1, "x", {2, 0}, ""},
      {"a change far from the caret", 20, "far away", {2, 0}, ""},
  };
  for (const auto& c : cases) {
    Draw(c.row, c.text, c.cursor);
    const auto writes = KeyWait();
    ASSERT_EQ(writes.size(), 1u) << c.what;
    if (!c.sent.empty()) {
      EXPECT_EQ(writes[0], c.sent) << c.what;
    }
  }
}

TEST_F(DisplayOnPackets, ACaretHiddenAndShownAgainSendsNothing) {
  KeyWait();
  display_->ShowCaret(false);
  display_->FinishDraw({0, 0}, {});
  EXPECT_TRUE(KeyWait().empty());
}

TEST_F(DisplayOnPackets, AWaitWithoutTheCaretHidesItInTheSameWrite) {
  KeyWait();
  Draw(3, "inactive", {3, 8});
  const auto writes = KeyWait('k', false);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_NE(writes[0].find("\x1b[?25l"), std::string::npos) << "the caret hidden";
  EXPECT_NE(writes[0].find("inactive"), std::string::npos) << "the text drawn";
}

}  // namespace
}  // namespace triliza
