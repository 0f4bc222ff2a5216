// Posts WM_QUIT to the thread of the game's window, as another program that asks it to quit does.
#include <windows.h>

int main() {
  const HWND window = FindWindowA("TrilizaTerminal", nullptr);
  if (window == nullptr) return 1;
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  return PostThreadMessageA(thread, WM_QUIT, 0, 0) != 0 ? 0 : 1;
}
