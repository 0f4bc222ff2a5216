#include <windows.h>

#include <string>

#include "text/cp1253.h"
#include "text/host_text.h"

namespace triliza {

// Host text on Windows is in the ANSI code page; on a Greek system that is Windows-1253 already.
std::string HostTextToCp1253(std::string_view ansi) {
  if (GetACP() == 1253 || ansi.empty()) return std::string(ansi);
  const int length = static_cast<int>(ansi.size());
  std::wstring wide(ansi.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, wide.data(), length)));
  std::string out;
  out.reserve(wide.size());
  for (const wchar_t unit : wide)
    out.push_back(static_cast<char>(UnicodeToCp1253(static_cast<char32_t>(unit)).value_or('?')));
  return out;
}

}  // namespace triliza
