// Qt, the browser engine and fontconfig are system libraries built without
// ThreadSanitizer: the locks and atomics inside them are invisible to it, so
// it reports their own hand-overs (an object made on one of their threads and
// freed on another) as races. Memory accesses made from those libraries are
// left out; every access made by the program's own code is still checked.
extern "C" const char *__tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}
