// The imports and exports of an arbitrary file taken for a Windows library:
// the readers never read past the bytes (the sanitizers watch). Every
// imported name is a plain file name of at most kImportNameLimit printable
// characters that stands in the bytes with its terminating zero, each once
// (letter case aside); every exported name is at most kExportNameLimit
// printable characters that stand in the bytes the same way; names come
// only from a PE image of either bitness.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/pe_exports.h"
#include "platform/pe_imports.h"

namespace {

void check_names(const std::vector<std::string>& names, const std::vector<std::string>& before,
                 std::string_view bytes) {
  using kestrovan::platform::same_dll_name;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    fuzz::check(!name.empty() && name.size() <= kestrovan::platform::kImportNameLimit,
                "name empty or too long");
    for (char c : name) {
      fuzz::check(c >= 0x20 && c <= 0x7E && c != '\\' && c != '/' && c != ':',
                  "name with a character no DLL name has");
    }
    fuzz::check(bytes.find(std::string(name) + '\0') != std::string_view::npos,
                "name that does not stand in the bytes");
    for (std::size_t j = 0; j < i; ++j) fuzz::check(!same_dll_name(names[j], name), "name twice");
    for (const std::string& other : before) {
      fuzz::check(!same_dll_name(other, name), "name in both directories");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace kestrovan::platform;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  PeImports imports = read_pe_imports(bytes);
  const std::string head(bytes.substr(0, kLibraryHeaderReadLimit));
  fuzz::check(imports.header == library_header_of(head), "header differs from the header's reader");
  if (imports.header != LibraryHeader::k32Bit && imports.header != LibraryHeader::k64Bit) {
    fuzz::check(imports.imported.empty() && imports.delay_loaded.empty(),
                "names from no library of either bitness");
  }
  check_names(imports.imported, {}, bytes);
  check_names(imports.delay_loaded, imports.imported, bytes);
  PeExports exports = read_pe_exports(bytes);
  fuzz::check(exports.header == imports.header, "the two readers differ on the header");
  fuzz::check(exports.names.size() <= kExportNameCountLimit, "too many exported names");
  for (const std::string& name : exports.names) {
    fuzz::check(!name.empty() && name.size() <= kExportNameLimit, "export empty or too long");
    for (char c : name) fuzz::check(c >= 0x20 && c <= 0x7E, "export with a control character");
    fuzz::check(bytes.find(name + '\0') != std::string_view::npos,
                "export that does not stand in the bytes");
  }
  if (imports.header != LibraryHeader::k32Bit && imports.header != LibraryHeader::k64Bit) {
    fuzz::check(exports.names.empty(), "exports from no library of either bitness");
  }
  // The same bytes give the same answer.
  PeImports again = read_pe_imports(bytes);
  fuzz::check(again.imported == imports.imported && again.delay_loaded == imports.delay_loaded &&
                  again.complete == imports.complete,
              "two readings differ");
  return 0;
}
