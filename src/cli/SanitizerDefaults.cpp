// ThreadSanitizer builds of the command line only. Qt and libcurl are system
// libraries built without it: the reference counts and locks inside them are
// invisible to it, so a text made on one thread and freed inside Qt on
// another (a status line the download thread and the pool's scheduler both
// set) reads as a race. Accesses made from those libraries are left out, as
// in the test programs; every access of the program's own code is checked.
#if defined(__SANITIZE_THREAD__)
extern "C" const char *__tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}
#endif
