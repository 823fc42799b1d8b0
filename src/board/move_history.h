// The history scores of quiet moves by origin and destination: the search raises them where
// a quiet move refutes, and generation gives each quiet move its score as it lists it.
#pragma once

#include <cstdint>

extern std::int32_t history[64][64];
