// The fill kernel for x86 processors with AVX-512: eight doubles per vector.
// Built with that instruction set and called only where the processor has it.
#define QUORRIL_KERNEL_NAMESPACE kernel_avx512
#define QUORRIL_KERNEL_WIDTH 8
#include "fill_kernel.inc"
