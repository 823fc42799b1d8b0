/*
 * Plays a match between two engine processes and gathers what goes wrong in one Match_figures.
 * Play_match sets up two Players, draws random openings and runs Play_game for each game.
 * Play_game asks the Referee about the position before each move, lets Adjudicate decide whether
 * the game is over, and otherwise has the Player to move Think against its clock. Both Players
 * write faults into the same figures, which Report turns into text. A Player has to pass New_game
 * before it can Think.
 */
#include "games/match.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "support/child_process.h"
#include "support/engine_output.h"
#include "support/referee.h"
#include "support/uci_grammar.h"

namespace {

constexpr int Handshake_ms = 20000;
// Texts beyond this number are dropped, but the fault counters go on counting.
constexpr std::size_t Problems_kept = 20;

// The steady clock does not jump when the system time is changed, so differences are true
// durations.
long long Now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

enum class Reply_status { move, died, hung };

// The move is filled in when the status is move, exit_status when the process died or hung.
struct Reply {
    Reply_status status = Reply_status::move;
    std::string move;
    long long elapsed_ms = 0;
    int exit_status = 0;
};

// One engine process as a GUI holds it: started on demand, restarted after it died.
class Player {
public:
    // crlf: a Windows build, whose lines end in "\r\n".
    Player(std::vector<std::string> command, bool crlf, bool is_tovek,
           std::vector<std::string> options, Match_figures& figures)
        : command_(std::move(command)),
          crlf_(crlf),
          tovek_(is_tovek),
          options_(std::move(options)),
          figures_(figures) {}
    // Does nothing after an explicit Quit, which leaves no process behind.
    ~Player() { Quit(); }

    bool Is_tovek() const { return tovek_; }

    // Starts the process if needed and tells it that a new game begins.
    bool New_game() {
        // A process lost in an earlier game was reset to null, so this is where its replacement
        // starts.
        if (!process_ && !Start()) return false;
        process_->Write("ucinewgame\nisready\n");
        return Wait_for("readyok", Handshake_ms);
    }

    // Needs a running process, so New_game must have returned true first. After a reply of died or
    // hung the process is gone, and New_game has to come before the next Think.
    Reply Think(const std::string& position, const std::string& go, long long timeout_ms) {
        Reply reply;
        const long long start = Now_ms();
        process_->Write(position + "\n" + go + "\n");
        std::string output, line;
        bool answered = false;
        for (;;) {
            // The time left is worked out afresh for each line, so a stream of search output
            // cannot stretch the limit.
            const long long left = start + timeout_ms - Now_ms();
            if (left <= 0 || !process_->Read_line(line, static_cast<int>(left))) break;
            output += line + "\n";
            if (line.rfind("bestmove ", 0) == 0) {
                // Stockfish adds a ponder move after its own.
                reply.move = Value_after(line, "bestmove");
                answered = true;
                break;
            }
        }
        // Taken before the output is checked, so that work is not charged to the engine's clock.
        reply.elapsed_ms = Now_ms() - start;
        Check(output, position + "\n" + go);
        if (answered) return reply;
        // Output that ended before the time was up means the process ended.
        reply.status = reply.elapsed_ms < timeout_ms ? Reply_status::died : Reply_status::hung;
        // The exit status has to be fetched before the process object is dropped.
        reply.exit_status = process_->Wait(1000);
        process_.reset();
        return reply;
    }

    // Ends the process as a GUI does; the engine answers "quit" with status 1, stockfish
    // with 0.
    void Quit() {
        if (!process_) return;
        process_->Write("quit\n");
        const std::string rest = process_->Read_all(5000);
        Check(rest, "quit");
        const int status = process_->Wait(5000);
        process_.reset();
        if (status != (tovek_ ? 1 : 0)) {
            Problem("exit status " + std::to_string(status) + " after quit");
            tovek_ ? ++figures_.crashes : ++figures_.opponent_faults;
        }
    }

    void Problem(const std::string& text) {
        if (figures_.problems.size() < Problems_kept)
            figures_.problems.push_back((tovek_ ? "tovek: " : "stockfish: ") + text);
    }

private:
    bool Start() {
        process_ = std::make_unique<Child_process>(command_, crlf_);
        // The count belongs to one process; keeping the old value would hide the first faults of
        // the new one.
        line_end_faults_ = 0;
        if (!process_->Started()) {
            process_.reset();
            return false;
        }
        process_->Write("uci\n");
        // On failure Wait_for has already recorded the problem and dropped the process, so there
        // is nothing left to tidy here.
        if (!Wait_for("uciok", Handshake_ms)) return false;
        std::string setup;
        for (const std::string& option : options_)
            setup += "setoption name " + option + "\n";
        process_->Write(setup);
        return true;
    }

    // Reads lines until one begins with the prefix. The timeout applies to each line read, not to
    // the whole wait. A failure drops the process, so callers must not touch process_ after a
    // false result.
    bool Wait_for(const std::string& prefix, int timeout_ms) {
        std::string output, line;
        bool found = false;
        while (process_->Read_line(line, timeout_ms)) {
            output += line + "\n";
            if (line.rfind(prefix, 0) == 0) {
                found = true;
                break;
            }
        }
        // Comes before the reset below, because Check still asks the process for its line-end
        // faults.
        Check(output, prefix);
        if (!found) {
            Problem("no " + prefix + " within " + std::to_string(timeout_ms) + " ms");
            tovek_ ? ++figures_.crashes : ++figures_.opponent_faults;
            process_.reset();
        }
        return found;
    }

    // Holds the engine's output to its grammar and counts its diagnostic lines.
    void Check(const std::string& output, const std::string& input) {
        if (!tovek_) return;
        const auto faults = Grammar_faults(output);
        const auto diagnostics = Diagnostic_lines(output);
        figures_.grammar_faults += static_cast<int>(faults.size());
        // The process keeps a running total, so the last value seen is remembered. A rise from 2
        // to 5 adds one grammar fault and stores 5.
        if (process_ && process_->Line_end_faults() > line_end_faults_) {
            line_end_faults_ = process_->Line_end_faults();
            ++figures_.grammar_faults;
            Problem("a line without \"\\r\" before its line feed after \"" + input + "\"");
        }
        figures_.diagnostic_lines += static_cast<int>(diagnostics.size());
        if (!faults.empty()) Problem("output after \"" + input + "\": " + Describe(faults));
        for (const std::string& line : diagnostics)
            Problem("\"" + line + "\" after \"" + input + "\"");
    }

    std::vector<std::string> command_;
    bool crlf_;
    bool tovek_;
    int line_end_faults_ = 0;  // of the running process
    std::vector<std::string> options_;
    // Held by reference, so the figures must outlive the player.
    Match_figures& figures_;
    // Null while no engine is running.
    std::unique_ptr<Child_process> process_;
};

// The position part of a FEN (board, side, castling, en passant), which decides repetitions.
std::string Position_key(const std::string& fen) {
    std::istringstream in(fen);
    std::string board, side, castling, passant;
    in >> board >> side >> castling >> passant;
    // The two move counters are left out; with them, a position that came back would get a
    // different key.
    return board + " " + side + " " + castling + " " + passant;
}

int Halfmove_clock(const std::string& fen) {
    std::istringstream in(fen);
    std::string field;
    // The clock is the fifth field: "... w - - 12 40" gives 12. If the FEN stops after four
    // fields, the en-passant field stays in place and atoi reads it as 0.
    for (int k = 0; k < 5; ++k)
        in >> field;
    return std::atoi(field.c_str());
}

// Bare kings, or kings and one knight or bishop: nobody can mate any more.
bool Dead_position(const std::string& fen) {
    int minors = 0;
    // Cut at the first space, since a "b" for the side to move or the castling letters would
    // otherwise be taken for pieces.
    for (const char c : fen.substr(0, fen.find(' '))) {
        if (c == 'p' || c == 'P' || c == 'r' || c == 'R' || c == 'q' || c == 'Q') return false;
        if (c == 'n' || c == 'N' || c == 'b' || c == 'B') ++minors;
    }
    // Minor pieces of both sides are counted together, so a bishop each makes two and the game
    // goes on.
    return minors <= 1;
}

// Random legal plies from the start position that leave a game to play.
std::vector<std::string> Opening(Referee& referee, std::mt19937& random, int min_plies,
                                 int max_plies) {
    for (;;) {
        // Both limits are included: 4 and 8 give 4 + (0 to 4) plies. max_plies must not be below
        // min_plies, or the modulus could be zero.
        const int plies = min_plies + static_cast<int>(random() % (max_plies - min_plies + 1));
        std::vector<std::string> moves;
        bool playable = true;
        // Runs one round more than there are plies: the last round adds no move but checks that
        // the final position still has one. A line that ends early is thrown away and a new one
        // drawn.
        for (int ply = 0; ply <= plies && playable; ++ply) {
            const Verdict verdict = referee.Judge("startpos", moves);
            playable = !verdict.legal_moves.empty();
            if (playable && ply < plies)
                moves.push_back(verdict.legal_moves[random() % verdict.legal_moves.size()]);
        }
        if (playable) return moves;
    }
}

enum class Winner { white, black, none };

struct Game_result {
    Winner winner = Winner::none;
    std::string ending;
};

// Plays from the moves given to the end of the game; moves holds the game when it returns.
Game_result Play_game(Player& white, Player& black, std::vector<std::string>& moves,
                      const Match_settings& settings, Referee& referee, Match_figures& figures) {
    if (!white.New_game()) return {Winner::black, "crash"};
    if (!black.New_game()) return {Winner::white, "crash"};
    long long clock[2] = {settings.clock.base_ms, settings.clock.base_ms};  // white, black
    // The positions of the opening count for repetitions too.
    std::map<std::string, int> seen;
    // Stops before the position after the last opening move, because the first Adjudicate call
    // below counts that one. With 6 opening moves this loop counts the positions after 0 to 5
    // moves.
    for (std::size_t ply = 0; ply < moves.size(); ++ply) {
        const std::vector<std::string> played(moves.begin(), moves.begin() + ply);
        ++seen[Position_key(referee.Judge("startpos", played).fen)];
    }
    // ply starts at the length of the opening, so the opening counts towards max_plies.
    for (int ply = static_cast<int>(moves.size());; ++ply) {
        const Verdict verdict = referee.Judge("startpos", moves);
        const bool white_to_move = verdict.fen.find(" w ") != std::string::npos;
        const Winner other = white_to_move ? Winner::black : Winner::white;
        // Adjudicate also adds the position to seen, so it must run just once per position.
        const std::string ending = Adjudicate(verdict, seen, ply, settings.max_plies);
        // The side to move is the one that is mated, so the other side wins; the remaining endings
        // are draws.
        if (!ending.empty()) return {ending == "mate" ? other : Winner::none, ending};

        Player& player = white_to_move ? white : black;
        long long& own = clock[white_to_move ? 0 : 1];
        const std::string position = Position_text("startpos", moves);
        const std::string go = "go wtime " + std::to_string(clock[0]) + " btime " +
                               std::to_string(clock[1]) + " winc " +
                               std::to_string(settings.clock.increment_ms) + " binc " +
                               std::to_string(settings.clock.increment_ms);
        // The grace tells a late answer from none. With 1000 ms left and 500 ms of grace, a reply
        // after 1200 ms is a time forfeit, while silence until 1500 ms is a hang.
        const Reply reply = player.Think(position, go, own + settings.grace_ms);
        if (reply.status != Reply_status::move) {
            const bool died = reply.status == Reply_status::died;
            player.Problem(std::string(died ? "died (status " : "hung (status ") +
                           std::to_string(reply.exit_status) + ") after " + position + "\n" + go);
            if (player.Is_tovek()) {
                died ? ++figures.crashes : ++figures.hangs;
            } else {
                ++figures.opponent_faults;
            }
            return {other, died ? "crash" : "hang"};
        }
        // Tested before the clock, so a move both illegal and late is booked as illegal. It is not
        // added to moves.
        if (std::find(verdict.legal_moves.begin(), verdict.legal_moves.end(), reply.move) ==
            verdict.legal_moves.end()) {
            player.Problem("illegal move " + reply.move + " after " + position);
            player.Is_tovek() ? ++figures.illegal_moves : ++figures.opponent_faults;
            return {other, "illegal move"};
        }
        own -= reply.elapsed_ms;
        if (player.Is_tovek()) {
            ++figures.moves;
            figures.think_ms += reply.elapsed_ms;
            figures.longest_move_ms = std::max(figures.longest_move_ms, reply.elapsed_ms);
            // The first move sets the figure whatever it held before. The time is taken before the
            // increment is added.
            if (figures.moves == 1 || own < figures.lowest_clock_ms) figures.lowest_clock_ms = own;
        }
        // The increment comes after this test and cannot rescue a late move: 50 ms left, 60 ms
        // used and 100 ms increment still lose at -10. Exactly 0 is not a loss.
        if (own < 0) {
            player.Is_tovek() ? ++figures.time_forfeits : ++figures.opponent_time_forfeits;
            player.Problem("lost on time, " + std::to_string(reply.elapsed_ms) +
                           " ms for its move after " + position + "\n" + go);
            return {other, "time forfeit"};
        }
        own += settings.clock.increment_ms;
        moves.push_back(reply.move);
    }
}

const char* Score_text(Winner winner) {
    return winner == Winner::white ? "1-0" : winner == Winner::black ? "0-1" : "1/2-1/2";
}

}  // namespace

std::string Adjudicate(const Verdict& verdict, std::map<std::string, int>& seen, int ply,
                       int max_plies) {
    // Mate and stalemate first: a mate on the hundredth halfmove still wins.
    if (verdict.legal_moves.empty()) return verdict.in_check ? "mate" : "stalemate";
    // Counts this visit first, so the third visit to a position ends the game. The caller must
    // have entered the earlier positions in seen.
    if (++seen[Position_key(verdict.fen)] >= 3) return "threefold";
    if (Halfmove_clock(verdict.fen) >= 100) return "fifty moves";
    if (Dead_position(verdict.fen)) return "dead position";
    if (ply >= max_plies) return "move cap";
    return "";
}

namespace {

std::string Seconds(long long ms) {
    std::ostringstream text;
    text << static_cast<double>(ms) / 1000.0;
    return text.str();
}

}  // namespace

// Reads "base+increment" in seconds: "10+0.1" gives 10000 and 100 ms. On false, clock is left
// unchanged.
bool Parse_clock(const std::string& text, Match_clock& clock) {
    const std::size_t plus = text.find('+');
    if (plus == std::string::npos) return false;
    char* end = nullptr;
    const double base = std::strtod(text.c_str(), &end);
    // The base must end exactly at the plus sign, which rejects stray text and an empty base.
    if (end != text.c_str() + plus) return false;
    const double increment = std::strtod(text.c_str() + plus + 1, &end);
    // The increment must run to the end of the text and hold at least one digit, so "10+" is
    // refused. It may be zero, the base may not.
    if (*end != '\0' || end == text.c_str() + plus + 1 || base <= 0 || increment < 0) return false;
    // Adding 0.5 before the cast rounds to the nearest millisecond: 0.0016 s becomes 2, not 1.
    clock.base_ms = static_cast<long long>(base * 1000 + 0.5);
    clock.increment_ms = static_cast<long long>(increment * 1000 + 0.5);
    return true;
}

Match_figures Play_match(const Match_settings& settings, Referee& referee) {
    Match_figures figures;
    figures.opponent = settings.opponent;
    figures.clock = settings.clock;
    const bool self = settings.opponent == Opponent::self;
    std::vector<std::string> tovek_options;
    if (settings.hash_megabytes > 0)
        tovek_options.push_back("Hash value " + std::to_string(settings.hash_megabytes));
    // figures is declared before both players, which keep a reference to it.
    Player tovek(Engine_command(), Engine_writes_crlf(), true, tovek_options, figures);
    // Against itself the opponent is also marked as tovek, so the faults of both processes land in
    // the engine's own counters.
    Player opponent(
        self ? Engine_command() : std::vector<std::string>{Find_program("stockfish")},
        self && Engine_writes_crlf(), self,
        self ? std::vector<std::string>{}
             : std::vector<std::string>{"Threads value 1", "Hash value 16", "Skill Level value 0"},
        figures);
    std::mt19937 random(settings.seed);
    std::vector<std::string> opening;
    for (int game = 0; game < settings.games; ++game) {
        // Against stockfish each opening is played twice, the engine taking each colour.
        if (self || game % 2 == 0)
            opening =
                Opening(referee, random, settings.opening_plies_min, settings.opening_plies_max);
        const bool tovek_white = game % 2 == 0;
        Player& white = tovek_white ? tovek : opponent;
        Player& black = tovek_white ? opponent : tovek;
        // A copy, because Play_game appends to it and the opening may be needed for the next game.
        std::vector<std::string> moves = opening;
        const Game_result result = Play_game(white, black, moves, settings, referee, figures);
        ++figures.games;
        ++figures.endings[result.ending];
        if (settings.progress)
            std::cout << "game " << figures.games << ": tovek "
                      << (self          ? "against itself"
                          : tovek_white ? "white"
                                        : "black")
                      << ", " << Score_text(result.winner) << " " << result.ending << " after "
                      << moves.size() << " plies\n  " << Position_text("startpos", moves).substr(9)
                      << std::endl;
        if (result.winner == Winner::none) {
            ++figures.draws;
        } else if (self) {
            // In self-play a win means a win for White and a loss one for Black; Report labels
            // them that way.
            result.winner == Winner::white ? ++figures.wins : ++figures.losses;
        } else {
            (result.winner == Winner::white) == tovek_white ? ++figures.wins : ++figures.losses;
        }
    }
    // Both players quit before the figures are returned, so faults found at shutdown are still in
    // them.
    tovek.Quit();
    opponent.Quit();
    return figures;
}

std::string Report(const Match_figures& f) {
    std::ostringstream text;
    const bool self = f.opponent == Opponent::self;
    text << (self ? "tovek against itself" : "tovek against stockfish (Skill Level 0)")
         << ", clock " << Seconds(f.clock.base_ms) << " s + " << Seconds(f.clock.increment_ms)
         << " s: " << f.games << " games\n";
    text << (self ? "  white wins " : "  tovek wins ") << f.wins << ", draws " << f.draws
         << (self ? ", black wins " : ", losses ") << f.losses << "\n";
    text << "  endings:";
    for (const auto& [ending, count] : f.endings)
        text << " " << ending << " " << count << ";";
    text << "\n  illegal moves " << f.illegal_moves << ", crashes " << f.crashes << ", hangs "
         << f.hangs << ", diagnostic lines " << f.diagnostic_lines << ", grammar faults "
         << f.grammar_faults << ", time forfeits " << f.time_forfeits << "\n";
    if (!self)
        text << "  stockfish: time forfeits " << f.opponent_time_forfeits << ", faults "
             << f.opponent_faults << "\n";
    // The test also keeps the average from dividing by zero; the average is cut to whole
    // milliseconds.
    if (f.moves > 0)
        text << "  tovek's moves " << f.moves << ", average " << f.think_ms / f.moves
             << " ms, longest " << f.longest_move_ms << " ms, least time left " << f.lowest_clock_ms
             << " ms\n";
    for (const std::string& problem : f.problems)
        text << "  " << problem << "\n";
    return text.str();
}
