// Festival keeps its interpreter and voice for the life of the process and never frees them,
// so the leak checker of sanitizer builds passes over Festival's libraries.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libestbase.so\nleak:libestools.so\nleak:libeststring.so\n";
}
