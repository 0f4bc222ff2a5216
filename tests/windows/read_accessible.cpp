// Reads the program's window as a Windows screen reader does, through MSAA: the client area's
// accessible object from AccessibleObjectFromWindow, then its role, state, name and value, written
// to standard output in UTF-8 as
//   role <number>
//   state <number>
//   name <name>
//   value
//   <the value, its lines as they are>
// Exits with 1, saying which call failed, when the window or its object cannot be read.
// With "watch", it then writes a line for each change that the window announces for its client
// area, "value changed" or "name changed", as it comes, until the window is gone.
#include <windows.h>
#include <oleacc.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const BSTR text) {
  if (text == nullptr) return "";
  const int length = static_cast<int>(SysStringLen(text));
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

HWND watched = nullptr;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
  if (window != watched) return;
  if (event == EVENT_OBJECT_DESTROY && object == OBJID_WINDOW) PostQuitMessage(0);
  if (object != OBJID_CLIENT || child != CHILDID_SELF) return;
  if (event == EVENT_OBJECT_VALUECHANGE) std::printf("value changed\n");
  if (event == EVENT_OBJECT_NAMECHANGE) std::printf("name changed\n");
  std::fflush(stdout);
}

// Out of the window's process, the events come as messages to this thread.
void Watch(HWND window) {
  watched = window;
  SetWinEventHook(EVENT_OBJECT_DESTROY, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, 0, 0,
                  WINEVENT_OUTOFCONTEXT);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0)
    DispatchMessageA(&message);
}

int Fail(const char* what, HRESULT result) {
  std::fprintf(stderr, "read_accessible: %s failed (0x%08lx)\n", what,
               static_cast<unsigned long>(result));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in LF alone, as the scripts read them
  const HWND window = FindWindowA("TrilizaTerminal", nullptr);
  if (window == nullptr) return Fail("FindWindow", HRESULT_FROM_WIN32(GetLastError()));
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* object = nullptr;
  HRESULT result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&object));
  if (FAILED(result) || object == nullptr) return Fail("AccessibleObjectFromWindow", result);
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT role;
  VariantInit(&role);
  if (FAILED(result = object->get_accRole(self, &role)) || role.vt != VT_I4)
    return Fail("get_accRole", result);
  VARIANT state;
  VariantInit(&state);
  if (FAILED(result = object->get_accState(self, &state)) || state.vt != VT_I4)
    return Fail("get_accState", result);
  BSTR name = nullptr;
  if (FAILED(result = object->get_accName(self, &name))) return Fail("get_accName", result);
  BSTR value = nullptr;
  if (FAILED(result = object->get_accValue(self, &value))) return Fail("get_accValue", result);
  std::printf("role %ld\nstate %ld\nname %s\nvalue\n%s\n", static_cast<long>(role.lVal),
              static_cast<long>(state.lVal), Utf8(name).c_str(), Utf8(value).c_str());
  SysFreeString(name);
  SysFreeString(value);
  std::fflush(stdout);
  object->Release();
  if (argc > 1 && std::string(argv[1]) == "watch") Watch(window);
  CoUninitialize();
  return 0;
}
