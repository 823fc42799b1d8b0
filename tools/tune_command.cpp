// Tunes the deep search's evaluation on positions labelled by the results of the games they
// come from: the weights that make the evaluation, through a logistic curve, best foretell
// those results (least squares), found by gradient descent. The evaluation is linear in its
// pairs, so each position is traced once and the descent runs on the traces.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/non_pawn_material.h"
#include "board/zobrist.h"
#include "deep/deep_eval.h"
#include "deep/eval_weights.h"
#include "deep/position_key.h"
#include "deep/score.h"
#include "deep/search_run.h"
#include "deep/tree_search.h"
#include "tool_commands.h"

namespace {

struct Traced_position {
    std::uint32_t first;  // its counts in the shared list
    std::uint16_t count;
    std::int8_t phase;
    std::int8_t scale;
    float result;  // for white: 1, 0.5 or 0
    deep::Pair danger;
};

struct Count_entry {
    std::uint16_t index;
    std::int16_t count;
};

struct Training_set {
    std::vector<Traced_position> positions;
    std::vector<Count_entry> counts;
};

// "1-0", "0-1", "1/2-1/2", or a number for white; false for anything else.
bool Result_of(const std::string& text, float& result) {
    if (text == "1-0" || text == "1" || text == "1.0") return (result = 1.0f), true;
    if (text == "0-1" || text == "0" || text == "0.0") return (result = 0.0f), true;
    if (text == "1/2-1/2" || text == "0.5" || text == "=") return (result = 0.5f), true;
    return false;
}

// The capture search's score of the position for the side to move, with a search state of its
// own: a position it changes much is not quiet, and its static score says little.
template <Color Us>
int Quiet_score(Bitboard& b) {
    deep::run = deep::Search_run{};
    deep::run.node_limit = -1;
    deep::run.hard_ms = -1;
    deep::run.look_count = 1 << 30;
    deep::run.input_looks = 1 << 30;
    deep::key_base = 0;
    deep::key_path[0] = deep::Position_key<Us>(b);
    deep::frames[0].halfmove = 0;
    return deep::Quiesce<Us>(b, -deep::Mate, deep::Mate, 0);
}

// Reads "<FEN> | <result>" lines; keeps the quiet positions, traced.
bool Load(const std::string& path, Training_set& set, int& read, int& kept) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    deep::Eval_trace trace;
    while (std::getline(in, line)) {
        const std::size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        std::string fen = line.substr(0, bar), result_text = line.substr(bar + 1);
        while (!result_text.empty() && result_text.front() == ' ')
            result_text.erase(0, 1);
        while (!result_text.empty() && (result_text.back() == ' ' || result_text.back() == '\r'))
            result_text.pop_back();
        float result;
        if (!Result_of(result_text, result)) continue;
        ++read;
        Bitboard b;
        Tool_position(b, fen);
        if (!b.white_piece[King] || !b.black_piece[King]) continue;
        Non_pawn_full(b);
        Hash_key_full(b);
        const bool white = b.colour_move == 1;
        if (white ? King_attacked<White>(b) : King_attacked<Black>(b)) continue;
        const int stand = white ? deep::Evaluate<White>(b) : deep::Evaluate<Black>(b);
        const int quiet = white ? Quiet_score<White>(b) : Quiet_score<Black>(b);
        if (std::abs(quiet - stand) > 20) continue;
        trace = deep::Eval_trace{};
        deep::eval_trace = &trace;
        deep::Evaluate_white(b);
        deep::eval_trace = nullptr;
        // The side to move's edge, as the search's evaluation adds it.
        trace.counts[deep::Pair_index(deep::eval_weights, deep::eval_weights.tempo)] +=
            white ? 1 : -1;
        Traced_position p{static_cast<std::uint32_t>(set.counts.size()),
                          0,
                          static_cast<std::int8_t>(trace.phase),
                          static_cast<std::int8_t>(trace.scale),
                          result,
                          trace.danger};
        for (int i = 0; i < deep::Pair_count; ++i) {
            if (!trace.counts[i]) continue;
            set.counts.push_back({static_cast<std::uint16_t>(i), trace.counts[i]});
            ++p.count;
        }
        set.positions.push_back(p);
        ++kept;
    }
    return true;
}

struct Weights_real {
    std::vector<double> mg, eg;
    double danger = 1;  // the king danger's factor, fitted like the pairs
};

double Evaluation(const Training_set& set, const Traced_position& p, const Weights_real& w) {
    double mg = w.danger * p.danger.mg, eg = w.danger * p.danger.eg;
    for (std::uint32_t k = p.first; k < p.first + p.count; ++k) {
        mg += w.mg[set.counts[k].index] * set.counts[k].count;
        eg += w.eg[set.counts[k].index] * set.counts[k].count;
    }
    return (mg * p.phase + eg * p.scale / 64.0 * (24 - p.phase)) / 24.0;
}

double Expected(double centipawns, double k) {
    return 1.0 / (1.0 + std::pow(10.0, -k * centipawns / 400.0));
}

double Error(const Training_set& set, const Weights_real& w, double k) {
    double sum = 0;
    for (const Traced_position& p : set.positions) {
        const double miss = p.result - Expected(Evaluation(set, p, w), k);
        sum += miss * miss;
    }
    return sum / static_cast<double>(set.positions.size());
}

// The curve's slope that best fits the weights as they are.
double Fit_slope(const Training_set& set, const Weights_real& w) {
    double best = 1.0, best_error = Error(set, w, best);
    for (double step = 1.0; step > 0.001; step /= 2) {
        for (const double k : {best - step, best + step}) {
            if (k <= 0) continue;
            const double e = Error(set, w, k);
            if (e < best_error) best_error = e, best = k;
        }
    }
    return best;
}

// The fields of the weights, for the source it writes.
struct Field {
    const char* name;
    std::size_t offset;
    int count;
};

#define TOVEK_FIELD(f)                                                             \
    Field {                                                                        \
#f, offsetof(deep::Eval_weights, f),                                       \
            static_cast < int>(sizeof(deep::Eval_weights::f) / sizeof(deep::Pair)) \
    }

const Field Fields[] = {
    TOVEK_FIELD(material),
    TOVEK_FIELD(square),
    TOVEK_FIELD(knight_mobility),
    TOVEK_FIELD(bishop_mobility),
    TOVEK_FIELD(rook_mobility),
    TOVEK_FIELD(queen_mobility),
    TOVEK_FIELD(passed_pawn),
    TOVEK_FIELD(passed_free),
    TOVEK_FIELD(passed_king_near),
    TOVEK_FIELD(doubled_pawn),
    TOVEK_FIELD(isolated_pawn),
    TOVEK_FIELD(backward_pawn),
    TOVEK_FIELD(connected_pawn),
    TOVEK_FIELD(bishop_pair),
    TOVEK_FIELD(rook_open_file),
    TOVEK_FIELD(rook_half_open_file),
    TOVEK_FIELD(pawn_threat),
    TOVEK_FIELD(minor_threat),
    TOVEK_FIELD(rook_threat),
    TOVEK_FIELD(hanging),
    TOVEK_FIELD(king_shelter),
    TOVEK_FIELD(king_open_file),
    TOVEK_FIELD(tempo),
    TOVEK_FIELD(knight_outpost),
    TOVEK_FIELD(bishop_outpost),
    TOVEK_FIELD(minor_behind_pawn),
    TOVEK_FIELD(rook_seventh),
    TOVEK_FIELD(safe_check),
};

#undef TOVEK_FIELD

// Unless asked, the square tables keep the shapes they were given: each of their 384 entries
// is met too seldom in a few thousand games, and learns those games' accidents rather than chess.
bool Fixed(int index, bool squares_tuned) {
    if (squares_tuned) return false;
    const int first = static_cast<int>(offsetof(deep::Eval_weights, square) / sizeof(deep::Pair));
    const int count = static_cast<int>(sizeof(deep::Eval_weights::square) / sizeof(deep::Pair));
    return index >= first && index < first + count;
}

void Write_source(std::FILE* out, const Weights_real& w, int positions, int epochs, double error) {
    std::fprintf(
        out,
        "// Written by `tovek-tool tune` from %d positions in %d epochs (held-out squared\n"
        "// error %.6f); in 0 epochs it writes the weights as they were.\n"
        "// The deep evaluation's pairs in the order of Eval_weights.\n"
        "#include \"deep/tuned_weights.h\"\n\nnamespace deep {\n\n"
        "const Pair tuned_pairs[Pair_count] = {\n",
        positions, epochs, error);
    for (const Field& f : Fields) {
        const int first = static_cast<int>(f.offset / sizeof(deep::Pair));
        std::fprintf(out, "    // %s\n   ", f.name);
        for (int i = 0; i < f.count; ++i) {
            std::fprintf(out, " {%ld, %ld},", std::lround(w.mg[first + i]),
                         std::lround(w.eg[first + i]));
            if (i % 6 == 5 && i + 1 < f.count) std::fprintf(out, "\n   ");
        }
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "};\n\n}  // namespace deep\n");
}

}  // namespace

int Tune_command(const Tool_arguments& arguments) {
    if (arguments.empty() || arguments.size() > 3) return Usage_status;
    int epochs = 400;
    if (arguments.size() >= 2 && !Tool_number(arguments[1], 100000, epochs)) return Usage_status;
    const bool squares_tuned = arguments.size() == 3 && arguments[2] == "--squares";
    if (arguments.size() == 3 && !squares_tuned) return Usage_status;
    Training_set set;
    int read = 0, kept = 0;
    if (!Load(arguments[0], set, read, kept)) {
        std::fprintf(stderr, "tovek-tool tune: cannot read %s\n", arguments[0].c_str());
        return 1;
    }
    if (set.positions.empty()) {
        std::fprintf(stderr, "tovek-tool tune: no quiet positions with a result in %s\n",
                     arguments[0].c_str());
        return 1;
    }
    Weights_real w{std::vector<double>(deep::Pair_count), std::vector<double>(deep::Pair_count)};
    for (int i = 0; i < deep::Pair_count; ++i) {
        w.mg[i] = deep::Pair_at(deep::eval_weights, i).mg;
        w.eg[i] = deep::Pair_at(deep::eval_weights, i).eg;
    }
    // Every tenth position is held out: the weights kept are those that foretell the held-out
    // results best, so that rare terms do not learn the training games by heart.
    Training_set held;
    held.counts = set.counts;
    std::vector<Traced_position> training;
    for (std::size_t i = 0; i < set.positions.size(); ++i)
        (i % 10 == 9 ? held.positions : training).push_back(set.positions[i]);
    set.positions = training;
    const double k = Fit_slope(set, w);
    std::fprintf(stderr, "%d positions read, %d quiet ones kept; slope %.4f, error %.6f\n", read,
                 kept, k, Error(set, w, k));
    Weights_real best = w;
    double best_held = Error(held, w, k);

    // Adam over the whole set each epoch, each weight drawn back towards its value as given by
    // a little in proportion to how far it has gone: a weight met in few positions then stays
    // near it unless many games say otherwise, while the common ones move freely.
    const Weights_real given = w;
    constexpr double Pull = 1e-6;
    const int n = deep::Pair_count;
    std::vector<double> m_mg(n), v_mg(n), m_eg(n), v_eg(n), g_mg(n), g_eg(n);
    double m_danger = 0, v_danger = 0;
    const double rate = 0.25, beta1 = 0.9, beta2 = 0.999;
    for (int epoch = 1; epoch <= epochs; ++epoch) {
        std::fill(g_mg.begin(), g_mg.end(), 0.0);
        std::fill(g_eg.begin(), g_eg.end(), 0.0);
        double g_danger = 0;
        for (const Traced_position& p : set.positions) {
            const double s = Expected(Evaluation(set, p, w), k);
            // d(miss^2)/d(eval), up to a constant factor the step size takes.
            const double d = -(p.result - s) * s * (1 - s);
            const double mg_share = p.phase / 24.0;
            const double eg_share = (24 - p.phase) / 24.0 * p.scale / 64.0;
            g_danger += d * (p.danger.mg * mg_share + p.danger.eg * eg_share);
            for (std::uint32_t c = p.first; c < p.first + p.count; ++c) {
                const Count_entry& e = set.counts[c];
                g_mg[e.index] += d * e.count * mg_share;
                g_eg[e.index] += d * e.count * eg_share;
            }
        }
        const double scale = 1.0 / static_cast<double>(set.positions.size());
        const auto step = [&](double g, double& m, double& v, double& x, double size) {
            m = beta1 * m + (1 - beta1) * g;
            v = beta2 * v + (1 - beta2) * g * g;
            const double m_hat = m / (1 - std::pow(beta1, epoch));
            const double v_hat = v / (1 - std::pow(beta2, epoch));
            x -= size * m_hat / (std::sqrt(v_hat) + 1e-9);
        };
        // A factor near one: a step in proportion.
        step(g_danger * scale, m_danger, v_danger, w.danger, 0.002);
        for (int i = 0; i < n; ++i) {
            if (Fixed(i, squares_tuned)) continue;
            step(g_mg[i] * scale + Pull * (w.mg[i] - given.mg[i]), m_mg[i], v_mg[i], w.mg[i], rate);
            step(g_eg[i] * scale + Pull * (w.eg[i] - given.eg[i]), m_eg[i], v_eg[i], w.eg[i], rate);
        }
        if (epoch % 25 == 0 || epoch == epochs) {
            const double held_error = Error(held, w, k);
            std::fprintf(stderr, "epoch %d: error %.6f, held out %.6f, king danger x %.3f\n", epoch,
                         Error(set, w, k), held_error, w.danger);
            if (held_error < best_held) {
                best_held = held_error;
                best = w;
            }
        }
    }
    Write_source(stdout, best, kept, epochs, best_held);
    return 0;
}
