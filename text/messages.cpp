#include "text/messages.h"

#if __has_include(<libintl.h>)

#include <libintl.h>

#include <clocale>

namespace triliza {

namespace {

constexpr const char* kDomain = "triliza";

const char* (*catalogue_folder)() = nullptr;

void BindCatalogue() {
  // The character type as well: the translation is converted to the locale's character set.
  // Numbers and everything else keep the program's own form.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  if (catalogue_folder != nullptr) bindtextdomain(kDomain, catalogue_folder());
}

}  // namespace

const char* Translate(const char* message) {
  [[maybe_unused]] static const bool bound = (BindCatalogue(), true);
  return dgettext(kDomain, message);
}

void FindCataloguesWith(const char* (*folder)()) { catalogue_folder = folder; }

}  // namespace triliza

#else

namespace triliza {

// A C library without gettext (MinGW's): the messages stay in English.
const char* Translate(const char* message) { return message; }

void FindCataloguesWith(const char* (*)()) {}

}  // namespace triliza

#endif
