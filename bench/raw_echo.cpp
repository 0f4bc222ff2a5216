// The anchor for a typed key: a program that reads keys in raw mode and writes each one straight
// back, as little as any echo can cost. Ends at Ctrl-D or the end of input.
#include <termios.h>
#include <unistd.h>

#include <array>

int main() {
  termios user{};
  if (tcgetattr(STDIN_FILENO, &user) != 0) return 1;
  termios raw = user;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  constexpr char kReady[] = "ready\r\n";
  if (write(STDOUT_FILENO, kReady, sizeof kReady - 1) < 0) return 1;
  std::array<char, 256> bytes{};
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, bytes.data(), bytes.size());
    if (count <= 0 || bytes[0] == 4) break;
    if (write(STDOUT_FILENO, bytes.data(), static_cast<std::size_t>(count)) < 0) break;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &user);
  return 0;
}
