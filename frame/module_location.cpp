#include "frame/module_location.h"

#include <link.h>
#include <unistd.h>

#include <array>

namespace triliza {

namespace {

struct Search {
  std::uintptr_t address;
  bool found = false;
  ModuleLocation location;
};

int FindModule(dl_phdr_info* info, std::size_t, void* data) {
  auto& search = *static_cast<Search*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
    if (search.address < start || search.address - start >= header.p_memsz) continue;
    search.found = true;
    search.location.offset = search.address - info->dlpi_addr;
    // The main program is listed without a name.
    const char* name = info->dlpi_name;
    search.location.path = (name != nullptr && name[0] != '\0') ? name : ProgramFilePath();
    return 1;
  }
  return 0;
}

}  // namespace

std::string ProgramFilePath() {
  // Left uninitialised: readlink fills what it returns, and clearing 4 KiB would touch a page of
  // stack for nothing.
  std::array<char, 4096> buffer;
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0) return "triliza";
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

ModuleLocation LocateCode(const void* address) {
  Search search{reinterpret_cast<std::uintptr_t>(address), false, {}};
  dl_iterate_phdr(FindModule, &search);
  if (!search.found) return {ProgramFilePath(), search.address};
  return search.location;
}

}  // namespace triliza
