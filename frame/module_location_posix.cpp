#include "frame/module_location.h"

#include <link.h>
#include <unistd.h>

#include <cstddef>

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
  // On the heap and grown as needed: a path-sized buffer on the stack would touch a page of it.
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return "triliza";
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
    path.resize(2 * path.size());  // perhaps cut short: try again with room to spare
  }
}

ModuleLocation LocateCode(const void* address) {
  Search search{reinterpret_cast<std::uintptr_t>(address), false, {}};
  dl_iterate_phdr(FindModule, &search);
  if (!search.found) return {ProgramFilePath(), search.address};
  return search.location;
}

}  // namespace triliza
