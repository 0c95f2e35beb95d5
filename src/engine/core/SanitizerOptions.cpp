// Defaults for the sanitizer builds (the asan preset and the fuzzers), compiled into every
// program, so a test run from ctest, a shell or another test behaves the same.
//
// intercept_tls_get_addr=0: the sanitizer runtime of g++ 12 (and of clang up to 16) takes a
// dynamic TLS block that starts 16 bytes past a page boundary for an old glibc's block
// header and reads a bogus address and size from the two words before it. The GL driver's
// libraries, loaded with dlopen, own such blocks; when one lands on that offset, which
// depends on the allocation history and so on the CPU count, LeakSanitizer's tracer
// scans the bogus range at exit and dies ("Tracer caught signal 11"). Without the
// interception, leak checking stays on; only pointers held in dlopen'd libraries' own
// thread-local storage go unseen, and those libraries' allocations are suppressed anyway.
#if defined(__SANITIZE_ADDRESS__)
#define SP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SP_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef SP_ADDRESS_SANITIZER
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
