/*
 * Loads test libraries, whose paths the build supplies as KESTROVAN_TEST_* macros, through
 * load_rfc_library with bind false. Only the returned identity is checked, and the API the process
 * has bound stays unchanged.
 */
#include <gtest/gtest.h>

#include "rfc/sap_session.h"

namespace kestrovan {
namespace {

TEST(LibraryBinding, TellsTheApiByTheLibrarysExports) {
  struct Case {
    const char* what;
    std::string file;
    std::string api;    // empty: refused
    std::string error;  // the end of the message
  } cases[] = {
      {"NetWeaver shape", KESTROVAN_TEST_NETWEAVER_LIBRARY, "netweaver", ""},
      {"classic shape", KESTROVAN_TEST_CLASSIC_LIBRARY, "classic", ""},
      {"neither", KESTROVAN_TEST_NEITHER_LIBRARY, "", " lacks RfcOpenConnection..."},
      {"NetWeaver shape lacking a function", KESTROVAN_TEST_NETWEAVER_WITHOUT_ROW_COUNT, "",
       " lacks RfcGetRowCount..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RfcLibraryIdentity identity;
    Failure error = load_rfc_library(c.file, false, identity);
    if (c.api.empty()) {
      ASSERT_TRUE(error);
      // Both refusals use Error 1042 and differ only in the missing function named at the end of
      // the message.
      EXPECT_EQ(*error, "Error 1042: RFC-Library " + c.file + c.error);
    } else {
      ASSERT_FALSE(error) << *error;
      EXPECT_EQ(identity.api, c.api);
      EXPECT_FALSE(identity.file.empty());
    }
  }
}

TEST(LibraryBinding, NamesTheNetWeaverRelease) {
  RfcLibraryIdentity identity;
  ASSERT_FALSE(load_rfc_library(KESTROVAN_TEST_NETWEAVER_LIBRARY, false, identity));
  EXPECT_NE(identity.description, "NetWeaver RFC, release unknown");
  // rfind at position 0 is a prefix test: the description must name a release, not the fallback
  // text.
  EXPECT_EQ(identity.description.rfind("NetWeaver RFC, ", 0), 0u);
}

}  // namespace
}  // namespace kestrovan
