// A shared library without the component export.
extern "C" int NotAComponentLibrary() {
    return 1;
}
