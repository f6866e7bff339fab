#pragma once

// Marks the symbols that the shared library exports; everything else stays hidden.
// A Windows DLL exports what its build marks dllexport, and its users import it.
#if defined(_WIN32)
#if defined(QUORRIL_BUILDING)
#define QUORRIL_API __declspec(dllexport)
#else
#define QUORRIL_API __declspec(dllimport)
#endif
#elif defined(QUORRIL_BUILDING)
#define QUORRIL_API __attribute__((visibility("default")))
#else
#define QUORRIL_API
#endif
