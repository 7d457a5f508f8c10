/*
 * Loads libarchive at run time into a table of function pointers that is usable whole or not at
 * all.
 */
#include "capture/archive_library.h"

#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace vorn::capture {

ArchiveLibrary::ArchiveLibrary(const char* soname) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error_ = why != nullptr ? why : std::string(soname) + ": cannot be opened";
    return;
  }
  // A library of that name without one of the functions is not the one the header describes.
  const auto find = [&](auto& function, const char* name) {
    // The first missing name is the one reported; functions() then gives null, so no pointer into
    // the closed library gets out.
    if (!error_.empty()) return;
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (function == nullptr) error_ = std::string(soname) + ": no function " + name;
  };
#define VORN_ARCHIVE_FIND(name) find(functions_.name, #name);
  VORN_ARCHIVE_FUNCTIONS(VORN_ARCHIVE_FIND)
#undef VORN_ARCHIVE_FIND
  if (!error_.empty()) dlclose(handle);
}

const ArchiveLibrary& SharedArchiveLibrary() {
  // A failed load is kept too, and later calls do not try again.
  static const ArchiveLibrary library(kArchiveSoname);
  return library;
}

}  // namespace vorn::capture
