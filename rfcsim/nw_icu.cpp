// The companion nwrfcsim_icu (as the vendor's ICU libraries): it need only
// be found.
#if defined(_WIN32)
#define NWRFCSIM_ICU_EXPORT __declspec(dllexport)
#else
#define NWRFCSIM_ICU_EXPORT __attribute__((visibility("default")))
#endif

extern "C" NWRFCSIM_ICU_EXPORT int nwrfcsim_icu_ready() { return 1; }
