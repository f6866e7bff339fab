#pragma once

// The matrix library Quorril: FlatMatrix, Status and the stateless MatrClass.
#include "quorril/export.h"
#include "quorril/flat_matrix.h"
#include "quorril/matr_class.h"
#include "quorril/status.h"
