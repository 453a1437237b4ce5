/*
 * Checks dependency_failure_reason against walks built by hand rather than read from files. Each
 * case puts a found system DLL and a missing delay-loaded DLL before the failing entry, and a
 * second missing DLL after it, so the expected text must name the first load-time failure and
 * nothing else. The later checks cover walks whose only problems are delay-loaded, API-set or
 * side-by-side entries, which yield no reason under either error code. They also cover a found DLL
 * with a passed-over copy, which is blamed only under error 193.
 */
#include "platform/dependency_reason.h"

#include <gtest/gtest.h>

namespace kestrovan::platform {
namespace {

// Leaves an entry as locate_dll would. Every state except kFound gets the remedy for its name, and
// kOtherBitness gets passed_over equal to path, so that path appears in the reason text.
DependencyEntry entry(const std::string& name, DependencyState state, const std::string& importer,
                      const std::string& path = "", bool at_load = true) {
  DependencyEntry e;
  e.name = name;
  e.state = state;
  e.imported_by = importer;
  e.path = path;
  e.at_load = at_load;
  if (state != DependencyState::kFound) e.remedy = remedy_for(name);
  if (state == DependencyState::kOtherBitness) e.passed_over = path;
  return e;
}

TEST(DependencyReason, NamesTheFirstDllThatKeepsTheLibraryFromLoading) {
  using S = DependencyState;
  const DependencyEntry kernel =
      entry("KERNEL32.dll", S::kFound, "sapnwrfc.dll", "C:\\Windows\\system32\\KERNEL32.dll");
  const DependencyEntry delayed = entry("icuuc50.dll", S::kNotFound, "sapnwrfc.dll", "", false);
  struct Case {
    unsigned long code;
    DependencyEntry failure;
    unsigned bits;
    std::string reason;
  };
  // Each case gives the loader's error code, the failing entry, the program's bits and the exact
  // reason. The bits choose "(x64)" or "(x86)" for the runtime remedy and "64-bit" in the error
  // 193 text. For example, msvcp120.dll at 32 bits expects "(x86)".
  const Case cases[] = {
      {126, entry("libsapucum.dll", S::kNotFound, "sapnwrfc.dll"), 64,
       "error 126: libsapucum.dll, which sapnwrfc.dll needs, is missing: copy every DLL of the "
       "SDK's lib folder beside sapnwrfc.dll"},
      {126, entry("MSVCR120.dll", S::kNotFound, "libsapucum.dll"), 64,
       "error 126: MSVCR120.dll, which libsapucum.dll needs, is missing: install Microsoft's "
       "Visual C++ 2013 runtime (x64)"},
      {126, entry("msvcp120.dll", S::kNotFound, "sapnwrfc.dll"), 32,
       "error 126: msvcp120.dll, which sapnwrfc.dll needs, is missing: install Microsoft's "
       "Visual C++ 2013 runtime (x86)"},
      {193, entry("libsapucum.dll", S::kOtherBitness, "sapnwrfc.dll", "C:\\sap\\libsapucum.dll"),
       64,
       "error 193: libsapucum.dll, which sapnwrfc.dll needs, is not a 64-bit library "
       "(C:\\sap\\libsapucum.dll): copy every DLL of the SDK's lib folder beside sapnwrfc.dll"},
      {193, entry("libsapucum.dll", S::kNoLibrary, "sapnwrfc.dll", "C:\\sap\\libsapucum.dll"), 32,
       "error 193: libsapucum.dll, which sapnwrfc.dll needs, is no valid Windows library "
       "(C:\\sap\\libsapucum.dll): copy every DLL of the SDK's lib folder beside sapnwrfc.dll"},
  };
  for (const Case& c : cases) {
    DependencyWalk walk;
    // kernel is found and delayed has at_load false, so neither is blamed. second.dll is missing
    // as well, but it follows c.failure, so only the first failure appears in the text.
    walk.entries = {kernel, delayed, c.failure,
                    entry("second.dll", DependencyState::kNotFound, "sapnwrfc.dll")};
    EXPECT_EQ(dependency_failure_reason(c.code, walk, "sapnwrfc.dll", c.bits), c.reason);
  }

  // Nothing to blame: a DLL only delay-loaded imports lead to fails no loading.
  DependencyWalk none;
  // Neither an API-set name nor a side-by-side runtime counts as missing, so with only icuuc50.dll
  // missing, and that one delay-loaded, there is nothing to blame.
  none.entries = {kernel, delayed, entry("api-ms-win-core-x.dll", S::kApiSet, "sapnwrfc.dll"),
                  entry("msvcr80.dll", S::kSideBySide, "sapnwrfc.dll")};
  EXPECT_EQ(dependency_failure_reason(126, none, "sapnwrfc.dll", 64), "");
  EXPECT_EQ(dependency_failure_reason(193, none, "sapnwrfc.dll", 64), "");
  // kNone has no remedy text, whatever the bitness.
  EXPECT_EQ(remedy_text(DependencyRemedy::kNone, 64, "sapnwrfc.dll"), "");

  // Error 193 and nothing missing: a loader that stopped at a copy of the
  // other bitness instead of passing it over.
  DependencyEntry found_later =
      entry("MSVCR120.dll", S::kFound, "libsapucum.dll", "C:\\Windows\\system32\\MSVCR120.dll");
  found_later.passed_over = "C:\\sap\\MSVCR120.dll";
  // The copy keeps the same passed_over but becomes a delay-loaded entry, and it is placed first.
  // The expectation below therefore shows that a delay-loaded entry is skipped even when it comes
  // before found_later.
  DependencyEntry delayed_passed = found_later;
  delayed_passed.name = "icuuc50.dll";
  delayed_passed.at_load = false;
  none.entries.insert(none.entries.begin(), delayed_passed);
  none.entries.push_back(found_later);
  EXPECT_EQ(dependency_failure_reason(193, none, "sapnwrfc.dll", 64),
            "error 193: MSVCR120.dll, which libsapucum.dll needs, is not a 64-bit library "
            "(C:\\sap\\MSVCR120.dll): install Microsoft's Visual C++ 2013 runtime (x64)");
  // Under error 126 a passed-over copy is no cause, because nothing is missing.
  EXPECT_EQ(dependency_failure_reason(126, none, "sapnwrfc.dll", 64), "");
}

}  // namespace
}  // namespace kestrovan::platform
