// The input pump: the tty's bytes decoded into keys, and the signals from their pipe, turned into
// the window's events. A wait first sends what the user is to see meanwhile.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>

#include "platform/tty/signal_pipe.h"
#include "platform/tty/tty_display.h"

namespace triliza {

namespace {

constexpr std::chrono::microseconds kIdleLookHolds{1000};

KeyDecoder::Millis MillisOf(std::chrono::steady_clock::time_point time) {
  using namespace std::chrono;
  return duration_cast<milliseconds>(time.time_since_epoch()).count();
}

KeyDecoder::Millis Now() {
  return MillisOf(std::chrono::steady_clock::now());
}

}  // namespace

std::optional<WindowEvent> TtyDisplay::NextEvent(bool wait) {
  for (;;) {
    const auto input = NextInput(wait);
    if (!input) return std::nullopt;
    switch (input->type) {
      case Input::Type::Close:
        return WindowEvent{WindowEvent::Type::Close};
      case Input::Type::Break:
        return WindowEvent{WindowEvent::Type::Break};
      case Input::Type::Resize:
        return WindowEvent{WindowEvent::Type::Resize};
      case Input::Type::Key:
        break;
    }
    const TtyKey& key = input->key;
    switch (key.type) {
      case TtyKey::Type::Char:
        return WindowEvent{WindowEvent::Type::Char, key.character};
      case TtyKey::Type::ViewKey:
        return WindowEvent{WindowEvent::Type::ViewKey, 0, key.view_key, key.control};
      case TtyKey::Type::CloseKey:
        return WindowEvent{WindowEvent::Type::Close};
      case TtyKey::Type::Click: {
        const auto bar = LayoutTitleBar({}, std::min(curses_.columns(), kScreenColumns), {});
        if (key.row == 0 && bar.IsOnCloseBox(key.column)) {
          return WindowEvent{WindowEvent::Type::Close};
        }
        break;
      }
      case TtyKey::Type::Suspend:
        break;  // handled where it was read
    }
  }
}

std::optional<TtyDisplay::Input> TtyDisplay::NextInput(bool wait) {
  for (;;) {
    if (auto key = decoder_.Next()) {
      if (key->type == TtyKey::Type::Suspend) {
        Suspend();
        return Input{Input::Type::Resize, {}};
      }
      return Input{Input::Type::Key, *key};
    }
    if (!signalled_.empty()) {
      const Input input = signalled_.front();
      signalled_.pop_front();
      return input;
    }
    if (input_ended_) return Input{Input::Type::Close, {}};
    if (!Pump(wait) && !wait) return std::nullopt;
  }
}

bool TtyDisplay::Pump(bool wait) {
  int timeout = 0;
  if (wait) {
    Flush();  // what the user sees while we wait
    const auto deadline = decoder_.Deadline();
    timeout = deadline
                  ? static_cast<int>(std::clamp<KeyDecoder::Millis>(*deadline - Now(), 0, INT_MAX))
                  : -1;
  }
  // Output asks for pending events after every batch; a look a moment ago that found nothing
  // holds for a little while.
  std::chrono::steady_clock::time_point looked{};
  if (!wait) {
    looked = std::chrono::steady_clock::now();
    if (looked - last_idle_look_ < kIdleLookHolds) return false;
  }
  std::array<pollfd, 2> watched = {pollfd{input_fd_, POLLIN, 0}, pollfd{signal_fd_, POLLIN, 0}};
  const int ready = poll(watched.data(), signal_fd_ >= 0 ? 2 : 1, timeout);
  if (ready == 0 && !wait) last_idle_look_ = looked;
  if (ready < 0) {
    if (errno != EINTR) input_ended_ = true;  // nothing left to wait on
    return true;
  }
  if (ready == 0) {
    decoder_.Expire(Now());
    return decoder_.HasKeys();
  }
  if ((watched[1].revents & POLLIN) != 0) {
    while (const auto signal_number = TakeSignal())
      OnSignal(*signal_number);
  }
  if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
    std::array<unsigned char, 256> bytes;  // what read fills, and no more, is looked at
    const ssize_t count = read(input_fd_, bytes.data(), bytes.size());
    if (count > 0) {
      const auto arrived = std::chrono::steady_clock::now();
      // Everything there was: as good as a look that found nothing more.
      if (static_cast<std::size_t>(count) < bytes.size()) last_idle_look_ = arrived;
      const auto now = MillisOf(arrived);
      for (ssize_t i = 0; i < count; ++i)
        decoder_.Feed(bytes[static_cast<std::size_t>(i)], now);
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      input_ended_ = true;  // end of file or an error: the tty is gone
    }
  }
  return true;
}

void TtyDisplay::OnSignal(int signal_number) {
  switch (signal_number) {
    case SIGWINCH:
      Measure();
      Render();
      signalled_.push_back({Input::Type::Resize, {}});
      return;
    case SIGCONT:
      OnContinue();
      return;
    case SIGTSTP:
      Suspend();
      signalled_.push_back({Input::Type::Resize, {}});
      return;
    case SIGINT:
      signalled_.push_back({Input::Type::Break, {}});
      return;
    default:
      signalled_.push_back({Input::Type::Close, {}});
      return;  // hang-up, termination, quit
  }
}

}  // namespace triliza
