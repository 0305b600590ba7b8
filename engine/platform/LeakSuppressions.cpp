// Sanitized builds (the test build) check for leaks at exit. The system's software GL driver and its
// code generator keep allocations for the life of the process and free some of them only partly
// at context teardown; those reports are not ours and vary with what was drawn, so they are
// suppressed here, for every executable and test binary that links the engine.
//
// The leak check also walks each thread's dynamic TLS blocks as the sanitizer recorded them; the GL
// driver's libraries are loaded and unloaded again with their TLS, and the record of an unloaded
// one can point at freed memory, which crashes the checker itself ("Tracer caught signal 11") at
// the exit of a run that rendered. Not recording dynamic TLS avoids that; static TLS and the stacks
// are still scanned.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libGLX_mesa.so\n"
         "leak:libEGL_mesa.so\n";
}
#endif
