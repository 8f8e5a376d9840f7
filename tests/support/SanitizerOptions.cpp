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
