// A library without the model export.
extern "C" int NotAConfidenceModel() {
    return 0;
}
