// The companion nwrfcsim_ucum (as the vendor's libsapucum): loads its own
// companion libnwrfcsim_icu.so by bare name, at the first call that needs
// it, through the system's search alone.
#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) const char* nwrfcsim_ucum_load_icu() {
  static constexpr const char* kIcu = "libnwrfcsim_icu.so";
  static void* icu = dlopen(kIcu, RTLD_NOW | RTLD_LOCAL);
  return icu && dlsym(icu, "nwrfcsim_icu_ready") ? nullptr : kIcu;
}
