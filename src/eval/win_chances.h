// The chances of a win, a draw and a loss that a score in centipawns foretells for the side it
// belongs to, per mille, from a model fitted to a search's own games: a win is as likely as not
// at `centre` centipawns, a loss at minus that, and either grows over about `spread` more.
#pragma once

#include <cmath>
#include <cstdint>

#include "io/output.h"

struct Wdl_model {
    double centre;
    double spread;
};

struct Wdl {
    std::int32_t win, draw, loss;
};

inline Wdl Wdl_of(int centipawns, const Wdl_model& model) {
    const double win = 1 / (1 + std::exp(-(centipawns - model.centre) / model.spread));
    const double loss = 1 / (1 + std::exp((centipawns + model.centre) / model.spread));
    const auto w = static_cast<std::int32_t>(std::lround(1000 * win));
    auto l = static_cast<std::int32_t>(std::lround(1000 * loss));
    // The two roundings together may pass the whole by one.
    if (w + l > 1000) l = 1000 - w;
    return {w, 1000 - w - l, l};
}

// A mate found is a certain result.
constexpr Wdl Wdl_of_mate(bool side_mates) {
    return side_mates ? Wdl{1000, 0, 0} : Wdl{0, 0, 1000};
}

// " wdl <win> <draw> <loss>", as the info lines carry it.
inline void Append_wdl(Output_text& text, const Wdl& wdl) {
    Append(text, " wdl ");
    Append_number(text, wdl.win);
    Append(text, " ");
    Append_number(text, wdl.draw);
    Append(text, " ");
    Append_number(text, wdl.loss);
}
