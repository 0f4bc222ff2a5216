// A display without a window: keys come from a byte stream read as UTF-8, and what the window
// showed is written out as text (UTF-8) when the run ends.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "frame/display.h"
#include "platform/headless/key_source.h"
#include "platform/headless/text_sink.h"
#include "text/utf8_decoder.h"

namespace triliza {

class HeadlessDisplay final : public Display {
 public:
  HeadlessDisplay(KeySource& keys, TextSink& out) : keys_(keys), out_(out) {}

  void Create(std::string_view caption) override;
  void SetCaption(std::string_view caption, bool) override { caption_ = caption; }
  void DrawRow(int row, const ScreenRow& cells) override;
  void FinishDraw(CellPos cursor, CellPos) override { cursor_ = cursor; }
  void ShowCaret(bool) override {}
  void Beep() override {}
  void ShowMessageBox(std::string_view title, std::string_view text) override;
  void Destroy() override {}
  // Keys arrive only while the terminal waits; the end of the input closes the window, and so
  // does SIGTERM, at the next event, once it is watched (close_signal.h).
  std::optional<WindowEvent> NextEvent(bool wait) override;
  ViewSize VisibleSize() const override { return {}; }

  // The caption, the cursor and the 25 rows as last shown, or "no window".
  void WriteWindow() const;

 private:
  // The next typed byte, or nothing at the end of the input.
  std::optional<std::uint8_t> NextTypedByte();

  KeySource& keys_;
  TextSink& out_;
  Utf8Decoder decoder_;
  // What the decoder made of the last byte read, taken one by one before the next byte is read:
  // at most four code points (the three bytes of a broken sequence, then the byte that broke it).
  std::array<char32_t, 4> decoded_{};
  std::size_t decoded_next_ = 0;
  std::size_t decoded_end_ = 0;
  bool input_ended_ = false;
  bool after_carriage_return_ = false;

  bool created_ = false;
  std::string caption_;
  CellPos cursor_;
  std::array<ScreenRow, kScreenRows> rows_{};
};

}  // namespace triliza
