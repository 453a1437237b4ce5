#include "platform/dll_search.h"

#include <gtest/gtest.h>

namespace kestrovan::platform {
namespace {

using Folders = std::vector<std::string>;

TEST(DllSearch, PathsAbsoluteFoldersOnly) {
  EXPECT_EQ(absolute_path_folders("C:\\Windows\\system32;C:\\Tools\\;\"C:\\Program Files\\SAP\";"
                                  ";.;bin;D:relative;\\\\server\\share;/x/y"),
            (Folders{"C:\\Windows\\system32\\", "C:\\Tools\\", "C:\\Program Files\\SAP\\",
                     "\\\\server\\share\\", "/x/y\\"}));
  EXPECT_EQ(absolute_path_folders(""), Folders{});
  EXPECT_EQ(absolute_path_folders("\""), Folders{});
  EXPECT_TRUE(absolute_windows_path("c:/sap"));
  EXPECT_FALSE(absolute_windows_path("C:"));
  EXPECT_EQ(dll_folder_of("C:\\sap\\nwrfcsdk\\lib\\sapnwrfc.dll"), "C:\\sap\\nwrfcsdk\\lib\\");
  EXPECT_EQ(dll_folder_of("C:/sap/sapnwrfc.dll"), "C:/sap/");
  EXPECT_EQ(dll_folder_of("sapnwrfc.dll"), "");
}

TEST(DllSearch, TheOrdersOfBothSearches) {
  WindowsDllFolders windows;
  windows.system = {"C:\\Windows\\system32\\", "C:\\Windows\\System\\", "C:\\Windows\\"};
  windows.path = {"C:\\Tools\\", "c:\\windows\\SYSTEM32\\", "C:\\sap\\"};
  auto folders = [](const DllSearchOrder& order) {
    Folders names;
    for (const DllSearchFolder& f : order)
      names.push_back(f.folder + (f.system ? " (system)" : ""));
    return names;
  };
  // Each folder once at its first place, letter case aside; a folder given
  // without its separator gets one.
  EXPECT_EQ(folders(import_search_order("C:\\SAP", windows)),
            (Folders{"C:\\SAP\\", "C:\\Windows\\system32\\ (system)",
                     "C:\\Windows\\System\\ (system)", "C:\\Windows\\ (system)", "C:\\Tools\\"}));
  EXPECT_EQ(folders(bare_name_search_order("C:\\PRTG\\EXEXML\\", "C:\\sap\\", windows)),
            (Folders{"C:\\PRTG\\EXEXML\\", "C:\\sap\\", "C:\\Windows\\system32\\ (system)",
                     "C:\\Windows\\System\\ (system)", "C:\\Windows\\ (system)", "C:\\Tools\\"}));
  // A library in the system folder: what lies beside it is the system's.
  EXPECT_EQ(folders(import_search_order("C:\\WINDOWS\\System32\\", windows)).front(),
            "C:\\WINDOWS\\System32\\ (system)");
  // A 32-bit library loaded from the system folder is named from SysWOW64:
  // Windows' own too, though no place of its own in the search.
  windows.system_alias = {"C:\\Windows\\SysWOW64\\"};
  EXPECT_EQ(folders(import_search_order("C:\\Windows\\syswow64\\", windows)).front(),
            "C:\\Windows\\syswow64\\ (system)");
  EXPECT_EQ(folders(import_search_order("C:\\SAP", windows)).size(), 5u);
  // No library folder: the system's folders and PATH's alone.
  EXPECT_EQ(folders(import_search_order("", windows)).front(), "C:\\Windows\\system32\\ (system)");
}

}  // namespace
}  // namespace kestrovan::platform
