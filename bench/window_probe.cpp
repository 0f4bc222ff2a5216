// Times a program's window from the X server's side, for bench/window_bench.py.
//   window_probe start [--text] COMMAND...
//     starts COMMAND and prints the nanoseconds until its first window is first drawn (with
//     --text: drawn with more than one colour, that is with text on it), the window's id and the
//     program's process id; the program goes on running
//   window_probe keys WINDOW COUNT
//     raises WINDOW and gives it the focus, then COUNT times presses and releases a key (a letter,
//     then BackSpace, in turn) and prints the nanoseconds from each press until the window is drawn
// Runs on a server without a window manager, so that the program's windows are the root's own
// children.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The next event, or false after `timeout_ms` without one.
bool NextEvent(Display* display, XEvent& event, int timeout_ms) {
  const long long deadline = Now() + timeout_ms * 1000000LL;
  while (XPending(display) == 0) {
    const long long left = (deadline - Now()) / 1000000;
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
  XNextEvent(display, &event);
  return true;
}

// More than one colour in the window's picture: text drawn on its background. A picture of 32-bit
// pixels is read straight from its bytes, so that the check takes little of the probe's time.
bool HasText(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long first = XGetPixel(image, 0, 0);
  bool more = false;
  if (image->bits_per_pixel == 32) {
    const auto colour =
        static_cast<std::uint32_t>(image->red_mask | image->green_mask | image->blue_mask);
    for (int y = 0; y < image->height && !more; ++y) {
      const char* row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
      for (int x = 0; x < image->width && !more; ++x) {
        std::uint32_t value;
        std::memcpy(&value, row + 4 * x, sizeof value);
        more = (value & colour) != (first & colour);
      }
    }
  } else {
    for (int y = 0; y < image->height && !more; ++y) {
      for (int x = 0; x < image->width && !more; ++x)
        more = XGetPixel(image, x, y) != first;
    }
  }
  XDestroyImage(image);
  return more;
}

// Windows that cannot be watched (input-only ones) and windows already gone are passed over.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

int Start(Display* display, int damage_base, bool text, char** command) {
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const long long started = Now();
  const pid_t child = fork();
  if (child == 0) {
    // The program outlives the probe: it must not hold the probe's output open.
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    execvp(command[0], command);
    _exit(127);
  }
  XEvent event;
  while (NextEvent(display, event, 20000)) {
    if (event.type == CreateNotify) {
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (event.type == damage_base + XDamageNotify) {
      // The drawing is on the server when its damage arrives: the time of the check after it
      // is the probe's, not the program's.
      const long long drawn = Now();
      const auto& damage = reinterpret_cast<XDamageNotifyEvent&>(event);
      XDamageSubtract(display, damage.damage, None, None);
      if (!text || HasText(display, damage.drawable)) {
        std::printf("%lld %lu %d\n", drawn - started, damage.drawable, child);
        return 0;
      }
    }
  }
  std::fprintf(stderr, "window_probe: no window was drawn\n");
  return 1;
}

int Keys(Display* display, int damage_base, Window window, int count) {
  const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
  XRaiseWindow(display, window);  // a covered window draws nothing that the server sees
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
  XEvent event;
  while (NextEvent(display, event, 200)) {  // what the focus itself draws
    if (event.type == damage_base + XDamageNotify) XDamageSubtract(display, damage, None, None);
  }
  const KeyCode letter = XKeysymToKeycode(display, XK_a);
  const KeyCode back = XKeysymToKeycode(display, XK_BackSpace);
  for (int i = 0; i < count; ++i) {
    const KeyCode key = i % 2 == 0 ? letter : back;
    const long long pressed = Now();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    bool drawn = false;
    while (!drawn && NextEvent(display, event, 2000)) {
      if (event.type != damage_base + XDamageNotify) continue;
      XDamageSubtract(display, damage, None, None);
      drawn = true;
    }
    if (!drawn) {
      std::fprintf(stderr, "window_probe: key %d was not drawn\n", i);
      return 1;
    }
    std::printf("%lld\n", Now() - pressed);
    // Quiet again before the next key.
    while (NextEvent(display, event, 30)) {
      if (event.type == damage_base + XDamageNotify) XDamageSubtract(display, damage, None, None);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  int damage_base = 0;
  int error_base = 0;
  if (display == nullptr || !XDamageQueryExtension(display, &damage_base, &error_base)) {
    std::fprintf(stderr, "window_probe: no X display with the damage extension\n");
    return 2;
  }
  XSetErrorHandler(IgnoreError);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "start" && argc > 2) {
    const bool text = std::strcmp(argv[2], "--text") == 0;
    if (argc > (text ? 3 : 2)) return Start(display, damage_base, text, argv + (text ? 3 : 2));
  }
  if (mode == "keys" && argc == 4) {
    return Keys(display, damage_base, std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]));
  }
  std::fprintf(stderr, "usage: window_probe start [--text] COMMAND... | keys WINDOW COUNT\n");
  return 2;
}
