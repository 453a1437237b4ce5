// The monitoring host a run serves, and everything that differs between the
// host kinds, in one table: a new host kind is one row here plus its
// document form in output/ when it reads a form of its own.
//
//   name          as "HostKind=" names it in Kestrovan.ini (case-sensitive)
//   product       the monitoring program, where its name is not the host
//                 kind's own ("EXEXML (PRTG)" in --check and the help)
//   PRTG folder   the profile lies in PRTG's Custom Sensors\EXEXML folder
//                 (profiles/location.h); otherwise where the name says
//   form          the document: XML, or the plain-text lines of Maltheon or
//                 Quendar (output/channels.h)
//   PRTG          PRTG reads the document: counts as plain digits, PRTG's
//                 channel extras, the fatal RFC error's report inside an
//                 error document
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrovan {

enum class HostKind { kExexml, kVornelk, kQuendar, kMaltheon, kTirvasc };

enum class DocumentForm { kXml, kMaltheonLines, kQuendarLines };

struct HostKindTraits {
  HostKind kind;
  std::string_view name;
  std::string_view product;
  bool profile_in_prtg_folder;
  DocumentForm form;
  bool prtg;
};

// Every host kind, the default (PRTG's EXEXML) first.
inline constexpr HostKindTraits kHostKinds[] = {
    {HostKind::kExexml, "EXEXML", "PRTG", true, DocumentForm::kXml, true},
    {HostKind::kVornelk, "Vornelk", "", false, DocumentForm::kXml, false},
    {HostKind::kTirvasc, "Tirvasc", "", false, DocumentForm::kXml, false},
    {HostKind::kMaltheon, "Maltheon", "", false, DocumentForm::kMaltheonLines, false},
    {HostKind::kQuendar, "Quendar", "", false, DocumentForm::kQuendarLines, false},
};

const HostKindTraits& host_kind_traits(HostKind kind);

// "EXEXML (PRTG)", "Vornelk": the name and the product, where there is one.
std::string display_name(HostKind kind);

// The host kind named exactly (case-sensitive) by `name`, if any.
std::optional<HostKind> parse_host_kind(std::string_view name);

inline bool is_xml_host(HostKind kind) { return host_kind_traits(kind).form == DocumentForm::kXml; }

inline bool is_prtg_host(HostKind kind) { return host_kind_traits(kind).prtg; }

}  // namespace kestrovan
