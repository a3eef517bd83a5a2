// A module built against an older interface: the program must refuse it.
#define KIBO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

KIBO_MODULE_EXPORT int GetDLLVersion() {
    return 0x41000103;
}
