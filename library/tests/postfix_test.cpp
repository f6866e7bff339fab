#include <gtest/gtest.h>

#include "quorril/quorril.h"
