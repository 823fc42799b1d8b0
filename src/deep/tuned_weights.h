// The pairs of the deep evaluation as `tovek-tool tune` found them, in the order of
// Eval_weights; the weights the engine ships with start from them.
#pragma once

#include "deep/eval_weights.h"

namespace deep {

extern const Pair tuned_pairs[Pair_count];

}  // namespace deep
