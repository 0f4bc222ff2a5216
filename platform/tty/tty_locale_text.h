// Text as the tty's locale shows it: a cell's character, and the bytes of a text sent outside the
// cells (the tty's title). A character that would act on the tty instead of showing, or that the
// locale's character set lacks, shows as '?'.
#pragma once

#include <string>
#include <string_view>

namespace triliza {

class TtyLocaleText {
 public:
  // `codeset` is the locale's character set; the locale is already set.
  explicit TtyLocaleText(std::string_view codeset) : utf8_(codeset == "UTF-8") {}

  // Inline for the common case: every cell handed to ncurses passes through here.
  wchar_t Shown(char32_t code_point) const {
    if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) return L'?';
    if (code_point < 0x7F || utf8_) return static_cast<wchar_t>(code_point);
    return ShownInCodeset(code_point);
  }

  // `text` as Shown shows it, in the locale's multibyte encoding.
  std::string Bytes(std::u32string_view text) const;

 private:
  static wchar_t ShownInCodeset(char32_t code_point);

  bool utf8_;
};

}  // namespace triliza
