// A shared library that loads but is not the client interface: it has one routine of its
// own and none of the Md* routines.
extern "C" __attribute__((visibility("default"))) int NotTheClientInterface() { return 1; }
