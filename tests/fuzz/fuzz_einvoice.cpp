// Any bytes as a received e-invoice: a document read or a clear reason, never a crash, a hang
// or an entity expanded.
#include "einvoice/ublreader.h"

#include <cstddef>
#include <cstdint>

using namespace vidoraw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Small limits, so that the fuzzer reaches them too.
    UblLimits limits;
    limits.maxBytes = 64 * 1024;
    limits.maxDepth = 12;
    limits.maxElements = 400;
    ReceivedEInvoice e;
    QString why;
    if (ReadUbl(bytes, e, &why, limits)) {
        // What the list needs is there.
        if (e.number.isEmpty() || !e.issueDate.isValid() || e.seller.name.isEmpty() || !why.isEmpty())
            __builtin_trap();
    } else if (why.isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
