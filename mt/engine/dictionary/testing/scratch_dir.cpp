// The object-state layer's scratch folder, built into this module's tests.
#include "mt/libraries/objectstate/testing/scratch_dir.cpp"
