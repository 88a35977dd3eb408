// A shared library without the rules-object export.
extern "C" int NotARulesLibrary() {
    return 1;
}
