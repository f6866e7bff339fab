// The fill kernel for any processor: two doubles per vector, the width that every
// 64-bit x86 and ARM processor has (and lane by lane where there are no vectors).
#define QUORRIL_KERNEL_NAMESPACE kernel_portable
#define QUORRIL_KERNEL_WIDTH 2
#include "fill_kernel.inc"
