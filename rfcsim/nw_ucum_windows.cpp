// The companion nwrfcsim_ucum.dll (as the vendor's libsapucum.dll): loads its
// own companion nwrfcsim_icu.dll by bare name, at the first call that needs
// it, through the DLL search of the process.
#include <windows.h>

extern "C" __declspec(dllexport) const char* nwrfcsim_ucum_load_icu() {
  static constexpr const char* kIcu = "nwrfcsim_icu.dll";
  static HMODULE icu = LoadLibraryA(kIcu);
  return icu && GetProcAddress(icu, "nwrfcsim_icu_ready") ? nullptr : kIcu;
}
