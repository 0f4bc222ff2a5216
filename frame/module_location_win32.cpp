#include <windows.h>

#include <array>

#include "frame/module_location.h"

namespace triliza {

namespace {

// The module's file as the ANSI functions name it.
std::string ModuleFilePath(HMODULE module) {
  std::array<char, MAX_PATH + 1> buffer{};
  const DWORD length =
      GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size() - 1));
  if (length == 0) return "triliza.exe";
  return std::string(buffer.data(), length);
}

}  // namespace

// The path is taken as OEM text and converted to the ANSI code page, as the program's default
// title always was.
std::string ProgramFilePath() {
  std::string path = ModuleFilePath(nullptr);
  OemToCharA(path.c_str(), path.data());
  return path;
}

ModuleLocation LocateCode(const void* address) {
  HMODULE module = nullptr;
  const DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  const auto code = reinterpret_cast<std::uintptr_t>(address);
  if (GetModuleHandleExA(flags, static_cast<LPCSTR>(address), &module) == 0) {
    return {ModuleFilePath(nullptr), code};
  }
  return {ModuleFilePath(module), code - reinterpret_cast<std::uintptr_t>(module)};
}

}  // namespace triliza
