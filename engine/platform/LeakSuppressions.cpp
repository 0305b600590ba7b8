// Sanitized builds (the test build) check for leaks at exit. The system's software GL driver and its
// code generator keep allocations for the life of the process and free some of them only partly
// at context teardown; those reports are not ours and vary with what was drawn, so they are
// suppressed here, for every executable and test binary that links the engine.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libGLX_mesa.so\n"
         "leak:libEGL_mesa.so\n";
}
#endif
