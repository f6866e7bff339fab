// The fill kernel for x86 processors with AVX2 and FMA: four doubles per vector.
// Built with those instruction sets and called only where the processor has them.
#define QUORRIL_KERNEL_NAMESPACE kernel_avx2
#define QUORRIL_KERNEL_WIDTH 4
#include "fill_kernel.inc"
