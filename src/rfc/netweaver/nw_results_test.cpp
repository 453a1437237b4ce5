/*
 * Tests nw_results.h against hand-built error records. It covers the classic messages for every
 * invoke code and for failed lookups, and which codes and groups end a connection. It also covers
 * how a hint picks and cuts its line, the plain hint for a missing function module, logon failure
 * kinds, password withholding and the release check. error() fills each record, so each case names
 * only the fields it tests.
 */
#include "rfc/netweaver/nw_results.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/secret_text.h"

namespace kestrovan {
namespace {

using namespace nwrfc;

// Zeroes the whole field, then copies at most N - 1 characters, so a zero always follows the text
// even when the text is longer than the field.
template <std::size_t N>
void put(SAP_UC (&field)[N], std::u16string_view text) {
  std::fill(std::begin(field), std::end(field), 0);
  std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

// Sets the code and group and copies key and message into their fixed fields; every other member
// stays zero from the value initialisation.
RFC_ERROR_INFO error(RFC_RC code, std::u16string_view key = u"", std::u16string_view message = u"",
                     RFC_ERROR_GROUP group = ERROR_GROUP_OK) {
  RFC_ERROR_INFO info{};
  info.code = code;
  info.group = group;
  put(info.key, key);
  put(info.message, message);
  return info;
}

TEST(NetWeaverResults, EveryCodeOfInvokeAsTheClassicMessage) {
  const std::string exception = "Error 1012: Exception.: NO_DATA";
  const std::string system = "Error 1013: Sys-Exception raised !";
  const std::string failure = "Error 1014: RFC-Failure raised !";
  const std::string other = "Error 1015: Other Failure raised !";
  // Covers each code failure_message names, plus codes it does not, all falling to 1015, including
  // a number beyond the known ones. The key shows only in the 1012 case.
  const std::pair<int, std::string> cases[] = {
      {RFC_ABAP_EXCEPTION, exception},
      {RFC_ABAP_RUNTIME_FAILURE, system},
      {RFC_ABAP_MESSAGE, system},
      {RFC_ABAP_CLASS_EXCEPTION, system},
      {RFC_COMMUNICATION_FAILURE, failure},
      {RFC_CLOSED, failure},
      {RFC_TIMEOUT, failure},
      {RFC_CANCELED, failure},
      {RFC_LOGON_FAILURE, other},
      {RFC_INVALID_HANDLE, other},
      {RFC_BUFFER_TOO_SMALL, other},
      {77, other},  // a code of a later release
  };
  for (const auto& [code, message] : cases) {
    // The cast lets the int table hold an unknown code; streaming the code names a failing case.
    EXPECT_EQ(invoke_failure_message(error(static_cast<RFC_RC>(code), u"NO_DATA")), message)
        << code;
  }
}

TEST(NetWeaverResults, AFailedLookupIsReportedAsTheClassicPathReportsTheCause) {
  // The ABAP exception code alone makes this a system exception rather than Error 1012 with the
  // key.
  EXPECT_EQ(lookup_failure_message(error(RFC_ABAP_EXCEPTION, u"FU_NOT_FOUND")),
            "Error 1013: Sys-Exception raised !");
  EXPECT_EQ(lookup_failure_message(error(RFC_AUTHORIZATION_FAILURE)),
            "Error 1013: Sys-Exception raised !");
  EXPECT_EQ(lookup_failure_message(error(RFC_COMMUNICATION_FAILURE)),
            "Error 1014: RFC-Failure raised !");
  EXPECT_EQ(lookup_failure_message(error(RFC_ABAP_MESSAGE)), "Error 1013: Sys-Exception raised !");
  // Null with RFC_OK (releases before 7.50 patch level 8): another failure.
  EXPECT_EQ(lookup_failure_message(error(RFC_OK)), "Error 1015: Other Failure raised !");
}

// As SAP's own bindings take it: these codes, and these groups whatever the
// code, mean the library has ended the connection.
TEST(NetWeaverResults, WhichAnswersEndTheConnection) {
  // Each code alone, with the default OK group, must end the connection.
  for (RFC_RC code : {RFC_COMMUNICATION_FAILURE, RFC_ABAP_RUNTIME_FAILURE, RFC_ABAP_MESSAGE,
                      RFC_CLOSED, RFC_CANCELED, RFC_INVALID_HANDLE, RFC_EXTERNAL_FAILURE})
    EXPECT_TRUE(connection_ended(error(code))) << code;
  // RFC_UNKNOWN_ERROR is not in the code switch, so only the group decides here.
  for (RFC_ERROR_GROUP group :
       {ERROR_GROUP_ABAP_RUNTIME_FAILURE, ERROR_GROUP_LOGON_FAILURE,
        ERROR_GROUP_COMMUNICATION_FAILURE, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE})
    EXPECT_TRUE(connection_ended(error(RFC_UNKNOWN_ERROR, u"", u"", group))) << group;
  // With the application-failure group these codes leave it open, including
  // RFC_ABAP_CLASS_EXCEPTION, although invoke reports that code as Error 1013.
  for (RFC_RC code : {RFC_OK, RFC_ABAP_EXCEPTION, RFC_BUFFER_TOO_SMALL, RFC_ABAP_CLASS_EXCEPTION})
    EXPECT_FALSE(connection_ended(error(code, u"", u"", ERROR_GROUP_ABAP_APPLICATION_FAILURE)))
        << code;
}

TEST(NetWeaverResults, HintIsOneLineOfTheLibrarysText) {
  // A network text that starts with an empty line; its ERROR line comes second, and the hint must
  // drop the word and its padding.
  const std::u16string network =
      u"\nLOCATION    CPIC (TCP/IP) on local host\n"
      u"ERROR       partner 'sapbin01:3300' not reached\n\nTIME        Sat Dec 12\n"
      u"RC          -10\nDETAIL      NiPConnect2: 10.0.0.1:3300\n";
  // Each case gives the record and the whole expected hint, " - " included.
  struct Case {
    const char* what;
    RFC_ERROR_INFO info;
    std::string hint;
  } cases[] = {
      {"network failure: its ERROR line", error(RFC_COMMUNICATION_FAILURE, u"RFC_ERROR", network),
       " - partner 'sapbin01:3300' not reached"},
      {"one line", error(RFC_LOGON_FAILURE, u"RFC_LOGON_FAILURE", u"Name or password is incorrect"),
       " - Name or password is incorrect"},
      {"no ERROR line: the first line", error(RFC_ABAP_MESSAGE, u"", u"\n  first\nsecond"),
       " - first"},
      {"ERRORS is no ERROR line", error(RFC_ABAP_MESSAGE, u"", u"ERRORS here\nERROR there"),
       " - there"},
      {"no message: the key", error(RFC_ABAP_EXCEPTION, u"NO_DATA"), " - NO_DATA"},
      {"a lone CR ends a line", error(RFC_ABAP_MESSAGE, u"", u"first\rsecond"), " - first"},
      {"CR LF line ends",
       error(RFC_COMMUNICATION_FAILURE, u"", u"\r\nLOCATION x\r\nERROR  gone\r\n"), " - gone"},
      {"a key of several lines: its first", error(RFC_ABAP_EXCEPTION, u" NO_DATA\r\nmore"),
       " - NO_DATA"},
      {"nothing at all", error(RFC_OK), " - no text from the RFC library (code 0)"},
      {"beyond Latin-1 as UTF-8", error(RFC_ABAP_MESSAGE, u"", u"\u00dcberlauf \u20ac"),
       " - \xC3\x9C"
       "berlauf \xE2\x82\xAC"},
  };
  // The password stays at its default, and these expected hints show nothing withheld in that
  // case.
  for (const Case& c : cases) EXPECT_EQ(netweaver_hint(c.info), c.hint) << c.what;
}

TEST(NetWeaverResults, HintIsCutAtAWholeCharacter) {
  // 511 characters of "a" then a euro sign (three bytes in UTF-8): cut
  // before the sign, not inside it.
  std::u16string message(kNetWeaverHintLimit - 1, u'a');
  // 511 one-byte characters plus the sign's three bytes make 514, over the 512-byte limit, so the
  // whole sign must go.
  message += u'\u20ac';
  std::string hint = netweaver_hint(error(RFC_ABAP_MESSAGE, u"", message));
  EXPECT_EQ(hint, " - " + std::string(kNetWeaverHintLimit - 1, 'a'));
}

TEST(NetWeaverResults, ALookupOfAFunctionModuleTheSystemLacksSaysSoInPlainWords) {
  // The same plain text is expected whatever the code or message, as long as the trimmed key is
  // exactly FU_NOT_FOUND.
  const std::string plain =
      " - function module DB02_DB4_GET_INFO does not exist in this system (FU_NOT_FOUND)";
  // The library's own text for the missing module, which the plain hint replaces.
  const std::u16string library_text = u"ID:FL Type:E Number:046 DB02_DB4_GET_INFO";
  struct Case {
    const char* what;
    RFC_ERROR_INFO info;
    std::string hint;
  } cases[] = {
      {"the library's answer", error(RFC_ABAP_EXCEPTION, u"FU_NOT_FOUND", library_text), plain},
      // Before 7.50 patch level 8 the code may be RFC_OK; the key still says it.
      {"code RFC_OK", error(RFC_OK, u"FU_NOT_FOUND", library_text), plain},
      {"no message", error(RFC_ABAP_EXCEPTION, u"FU_NOT_FOUND"), plain},
      {"a key with blanks around it", error(RFC_ABAP_EXCEPTION, u" FU_NOT_FOUND "), plain},
      {"another key: the library's text",
       error(RFC_ABAP_RUNTIME_FAILURE, u"RFC_NO_AUTHORITY",
             u"User MONITOR has no RFC authorization for function group RFC_METADATA."),
       " - User MONITOR has no RFC authorization for function group RFC_METADATA."},
      {"a key that only starts like it", error(RFC_ABAP_EXCEPTION, u"FU_NOT_FOUND_2"),
       " - FU_NOT_FOUND_2"},
      {"no key, no text", error(RFC_OK), " - no text from the RFC library (code 0)"},
  };
  // The name passed here equals the one in library_text, so a separate check with another name
  // follows.
  for (const Case& c : cases)
    EXPECT_EQ(lookup_failure_hint(c.info, "DB02_DB4_GET_INFO"), c.hint) << c.what;
  // The module named is the one looked up, not one read from the text.
  EXPECT_EQ(lookup_failure_hint(error(RFC_ABAP_EXCEPTION, u"FU_NOT_FOUND", library_text),
                                "RFC_SYSTEM_INFO"),
            " - function module RFC_SYSTEM_INFO does not exist in this system (FU_NOT_FOUND)");
}

// A refusal by its code, its group or its key: older patch levels answer
// some refusals with RFC_OK and the key alone.
TEST(NetWeaverResults, LogonFailureKinds) {
  // Each case states only the kind; the text is checked after the loop, for one record.
  struct Case {
    const char* what;
    RFC_ERROR_INFO info;
    LogonFailureKind kind;
  } cases[] = {
      {"the code", error(RFC_LOGON_FAILURE, u"K", u"refused"), LogonFailureKind::kRefused},
      {"authentication", error(RFC_AUTHENTICATION_FAILURE), LogonFailureKind::kRefused},
      {"the key with RFC_OK", error(RFC_OK, u"RFC_LOGON_FAILURE", u"Name or password"),
       LogonFailureKind::kRefused},
      {"the group with RFC_OK", error(RFC_OK, u"", u"", ERROR_GROUP_LOGON_FAILURE),
       LogonFailureKind::kRefused},
      {"not reached", error(RFC_COMMUNICATION_FAILURE), LogonFailureKind::kNotReached},
      {"a missing parameter", error(RFC_INVALID_PARAMETER), LogonFailureKind::kOther},
      {"nothing said", error(RFC_OK), LogonFailureKind::kOther},
  };
  for (const Case& c : cases) EXPECT_EQ(classify_netweaver_logon(c.info).kind, c.kind) << c.what;
  // A non-empty message is the text as it stands, not the key.
  EXPECT_EQ(classify_netweaver_logon(error(RFC_LOGON_FAILURE, u"K", u"refused")).text, "refused");
}

// A library text that repeats the password is withheld whole: the key
// stands in for it.
TEST(NetWeaverResults, TextsThatHoldThePasswordAreWithheld) {
  // The message repeats the password verbatim; the key is what stands in for it.
  const RFC_ERROR_INFO refused =
      error(RFC_LOGON_FAILURE, u"RFC_LOGON_FAILURE", u"password 'Geheim99' incorrect");
  EXPECT_EQ(classify_netweaver_logon(refused, "Geheim99").text, "RFC_LOGON_FAILURE");
  EXPECT_EQ(netweaver_hint(refused, "Geheim99"), " - RFC_LOGON_FAILURE");
  // Another password leaves the text as it is.
  EXPECT_EQ(netweaver_hint(refused, "Other123"), " - password 'Geheim99' incorrect");
  // A lower-case copy of the password is withheld too; with an empty key, kWithheldText stands in
  // instead.
  EXPECT_EQ(netweaver_hint(error(RFC_ABAP_MESSAGE, u"", u"user geheim99"), "Geheim99"),
            " - " + std::string(kWithheldText));
  // A key other than FU_NOT_FOUND sends the lookup hint through netweaver_hint, so it is withheld
  // the same way.
  EXPECT_EQ(lookup_failure_hint(refused, "RFC_SYSTEM_INFO", "Geheim99"), " - RFC_LOGON_FAILURE");
}

TEST(NetWeaverResults, ReleasesThatTakeTurns) {
  // The cases take both spellings of 7.50 on either side of patch 13, plus 7.20 at a high patch.
  // They also take an unknown all-zero release, and 7530 with patch 0, which is past 7.50 and
  // needs no turns.
  struct Case {
    unsigned major, patch;
    bool turns;
  } cases[] = {{7500, 12, true}, {7500, 13, false}, {7500, 18, false}, {750, 12, true},
               {750, 13, false}, {7200, 40, true},  {0, 0, true},      {7530, 0, false}};
  // minor is passed as 0, as the check does not use it.
  for (const Case& c : cases)
    EXPECT_EQ(needs_one_logon_at_a_time(c.major, 0, c.patch), c.turns) << c.major << " " << c.patch;
}

}  // namespace
}  // namespace kestrovan
