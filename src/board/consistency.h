// Self-check after a root search: reports every field of the live record that differs from
// the copy taken before the search.
#pragma once

#include "board/bitboard.h"

void Consistency_test(const Bitboard& test, const Bitboard& bitboard);
