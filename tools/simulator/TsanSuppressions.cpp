// The site simulator serves through the packaged cpp-httplib, a library built
// without ThreadSanitizer: the hand-overs between its worker threads use
// atomics that the sanitizer cannot see, so it reports races inside that
// library alone. Those reports are about the test server, not the program.
extern "C" const char *__tsan_default_suppressions()
{
    return "race:libcpp-httplib.so\n";
}
