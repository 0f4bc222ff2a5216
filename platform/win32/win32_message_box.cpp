// The failure report's box.
#include "platform/win32/win32_display.h"

namespace triliza {

void Win32Display::ShowMessageBox(std::string_view title, std::string_view text) {
  MessageBoxA(nullptr, ZeroTerminated(text).c_str(), ZeroTerminated(title).c_str(),
              MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

}  // namespace triliza
