/*
 * Turns a release line into the numbers and flags that gate behaviour, and hands out its text as
 * UTF-16 that lasts as long as the process.
 */
#include "nw_release.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "nw_texts.h"

namespace rfcsim::nw {

namespace {

constexpr const char* kDefaultRelease = "750 Patch Level 18";

}  // namespace

Release parse_release(const std::string& line) {
  unsigned release = 0, patch = 0;
  char rest = 0;
  // Exactly two fields must match: trailing text fills `rest` and gives 3. So "750 Patch Level
  // 18x" falls back to the default, and the recursion ends because the default parses.
  if (std::sscanf(line.c_str(), "%u Patch Level %u%c", &release, &patch, &rest) != 2 ||
      release < 100 || release > 999) {
    if (line != kDefaultRelease) return parse_release(kDefaultRelease);
  }
  Release result;
  result.text = line;
  // For example, "720 Patch Level 5" gives 7200 with both flags true; "750 Patch Level 12" gives
  // before_pl13 true and old_error_log false.
  result.major = release * 10;
  result.minor = 0;
  result.patch = patch;
  result.before_pl13 = result.major < 7500 || (result.major == 7500 && patch < 13);
  result.old_error_log = result.major < 7500 || (result.major == 7500 && patch < 6);
  return result;
}

const nwrfc::SAP_UC* release_text(const Release& release) {
  // Texts handed out are kept: a caller may hold the pointer for good.
  static std::mutex guard;
  static auto* texts = new std::set<std::u16string>;
  std::lock_guard<std::mutex> lock(guard);
  // Equal texts share one set entry, and set nodes never move on insert, so a returned pointer
  // stays valid.
  return texts->insert(widen(release.text)).first->c_str();
}

}  // namespace rfcsim::nw
