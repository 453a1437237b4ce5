// The needed libraries of an arbitrary file taken for a Linux shared
// object: the reader never reads past the bytes (the sanitizers watch),
// the class is 32, 64 or none, and every name it gives is at most
// kNeededNameLimit printable characters that stand in the bytes with their
// terminating zero, each once, and only for an ELF image.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/elf_needed.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace kestrovan::platform;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ElfNeeded needed = read_elf_needed(bytes);
  fuzz::check(needed.bits == 0 || needed.bits == 32 || needed.bits == 64, "a class of its own");
  fuzz::check(needed.bits != 0 || needed.needed.empty(), "names from no ELF image");
  fuzz::check(needed.bits == 0 || bytes.substr(0, 4) ==
                                      "\x7F"
                                      "ELF",
              "an ELF class without magic");
  for (std::size_t i = 0; i < needed.needed.size(); ++i) {
    const std::string& name = needed.needed[i];
    fuzz::check(!name.empty() && name.size() <= kNeededNameLimit, "name empty or too long");
    fuzz::check(
        std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c <= 0x7E; }),
        "name with a character that is no printable ASCII");
    fuzz::check(bytes.find(name + '\0') != std::string_view::npos,
                "name that does not stand in the bytes");
    for (std::size_t j = 0; j < i; ++j) fuzz::check(needed.needed[j] != name, "name twice");
  }
  return 0;
}
