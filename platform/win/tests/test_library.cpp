// A library for the loader tests to load.
extern "C" __attribute__((visibility("default"))) int vwin_test_answer() {
    return 42;
}
