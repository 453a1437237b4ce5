// Whether the ICU libraries can be found that SAP's libsapucum opens by
// bare name at the first logon (not when the RFC library is loaded, so a
// missing one only fails the run). Only libraries that need libsapucum
// (libsapucum.dll, libsapucum.so) need them.
//
// ICU comes as three libraries of one version number NN: the common one,
// the i18n one and the data:
// - Windows: icuuc<NN>.dll, icuin<NN>.dll, icudt<NN>.dll (letter case
//   aside), looked for in the order of a bare-name load (dll_search.h);
// - Linux: libicuuc.so.NN, libicui18n.so.NN, libicudata.so.NN, or as some
//   patch levels name them libicuuc<NN>.so, libicui18n<NN>.so,
//   libicudata<NN>.so, looked for in the library's folder and the folders
//   of LD_LIBRARY_PATH.
// NN is two or three digits. Which version libsapucum asks for cannot be
// told from its files: the check takes every version of which any of the
// three is found, and reports the highest one found complete; when none is
// complete, the one with the most of its three found (the higher on a
// tie), with what is missing. A file of the other bitness is passed over
// and named when no other copy is found; a file that is no library of
// either system ends the search for that name, as it ends the loader's.
//
// libicudecnumber (libicudecnumber.dll, libicudecnumber.so) is part of
// SDKs up to 7.50 patch level 10 and of the 7.20 SDK; later ones have none
// and do not open it. Whether libsapucum opens it cannot be told from its
// files either, so it is reported only as found (with its path) or not
// present, never as missing: a libsapucum that opens it comes with it in
// the same SDK lib folder as the other DLLs.
//
// Pure functions over a file probe (file_probe.h); safe from any thread
// the probe is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dependency_walk.h"
#include "platform/dll_search.h"
#include "platform/file_probe.h"

namespace kestrovan::platform {

// The companion of SAP's NetWeaver library that opens ICU.
inline constexpr std::string_view kSapUcumDll = "libsapucum.dll";
inline constexpr std::string_view kSapUcumSharedObject = "libsapucum.so";

struct IcuFile {
  // The file's name, of the version reported; with "<NN>" in place of the
  // version when no ICU file of any version was found ("icuuc<NN>.dll").
  std::string name;
  // Where it was found (or the copy of the other bitness, or the file that
  // is no library); empty when missing.
  std::string path;
  // kFound, kNotFound, kOtherBitness or kNoLibrary.
  DependencyState state = DependencyState::kNotFound;
};

struct IcuFinding {
  // The version number reported ("50"); empty when no ICU file of any
  // version was found.
  std::string version;
  // All three files of `version` found, of the program's bitness.
  bool complete = false;
  // The common, the i18n and the data library, in that order.
  std::vector<IcuFile> files;
  // libicudecnumber where found; empty when it is not present.
  std::string decnumber_path;
};

// Windows: in `order` (bare_name_search_order of dll_search.h), for a
// program of `program_bits` (32 or 64).
IcuFinding find_windows_icu(const DllSearchOrder& order, unsigned program_bits,
                            const FileProbe& probe);

// Linux: in `folders` (linux_icu_folders), for a program of `program_bits`.
IcuFinding find_linux_icu(const std::vector<std::string>& folders, unsigned program_bits,
                          const FileProbe& probe);

// The library's folder, then the absolute folders of the LD_LIBRARY_PATH
// value `ld_library_path` (split at ':'), each once and ending in '/'.
// Empty and relative entries, which the system would take from the working
// directory, are left out.
std::vector<std::string> linux_icu_folders(const std::string& library_folder,
                                           std::string_view ld_library_path);

}  // namespace kestrovan::platform
