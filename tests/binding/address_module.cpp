// A second module of the host: a shared object that takes the addresses of
// the exports chosen at load for itself.
#include "load_time_exports.h"

extern "C" __attribute__((visibility("default"))) const void*
korvel_test_module_address(std::size_t i) {
    LoadTimeExport list[kLoadTimeExportCount];
    ListLoadTimeExports(list);
    return i < kLoadTimeExportCount ? list[i].address : nullptr;
}
