#pragma once

// The matrix library Quorril: FlatMatrix, Status, the stateless MatrClass and, since 1.2.0, the
// exact values beside its 32-bit ones.
#include "quorril/exact.h"
#include "quorril/export.h"
#include "quorril/flat_matrix.h"
#include "quorril/matr_class.h"
#include "quorril/status.h"
