/*
 * Defines the shared score table, which starts at zero as static storage.
 */
#include "board/move_history.h"

std::int32_t history[64][64];
