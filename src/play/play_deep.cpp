/*
 * Caps a deep search request at the rating's node count, then runs it.
 */
#include "play/play_deep.h"

#include "play/strength.h"

deep::Deep_outcome Play_deep_go(Bitboard& b, const deep::Game_record& game,
                                const deep::Deep_request& request, std::int32_t elo) {
    static deep::Deep_request limited;
    limited = request;
    const std::int64_t nodes = Deep_nodes_of(elo);
    // Zero nodes means no cap; -1 means the request has none.
    if (nodes > 0 && (limited.nodes == -1 || nodes < limited.nodes)) limited.nodes = nodes;
    return deep::Deep_go(b, game, limited);
}
