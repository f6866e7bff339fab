#pragma once

// Marks the symbols that the shared library exports; everything else stays hidden.
#if defined(QUORRIL_BUILDING)
#define QUORRIL_API __attribute__((visibility("default")))
#else
#define QUORRIL_API
#endif
