// ThreadSanitizer defaults for every test program.
//
// Qt, the browser engine, libcurl and fontconfig are system libraries built
// without ThreadSanitizer: the locks and atomics inside them are invisible to
// it, so it reports their own hand-overs (an object made on one of their
// threads and freed on another) as races. Memory accesses made from those
// libraries are left out; every access made by the program's own code is
// still checked.
//
// The command-line tests start sorvane-cli as a child process while the site
// simulator's threads run; the child only execs, so forking a threaded
// process is allowed.
extern "C" const char *__tsan_default_options()
{
    return "ignore_noninstrumented_modules=1 die_after_fork=0";
}

#if defined(SORVANE_TESTS_BROWSER_ENGINE)
// AddressSanitizer defaults for the tests that run the browser engine.
//
// Qt WebEngine's Chromium frees some of its own objects with a sized delete
// of another type's size when a page closes, and it, fontconfig and the
// udev monitor it opens keep allocations they never free (caches made on
// the engine's threads). Those reports are about the system libraries, so
// in these programs the size check of delete is off and leaks allocated
// inside those libraries are left out; every other check stays on, and
// leaks from the program's own allocations are still reported.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\nleak:libudev.so\n";
}
#endif
