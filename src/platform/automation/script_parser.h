// Scenario scripts: a line-oriented language that drives a headless game.
// This file only parses; scenario_runner.h executes. A malformed line is reported with its
// line number and nothing runs.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dd::script {

/// The limits of a script's numbers: a line past them is malformed, so no script can hang the
/// runner (`run inf`) or be read as doing nothing (`step -5`).
inline constexpr double kMaxSeconds = 3600;      // run, until ... timeout
inline constexpr double kMaxFrames = 360000;     // step (an hour at 100 frames a second)
inline constexpr double kMaxTimeScale = 100;     // timescale
inline constexpr double kMaxPixels = 100000;     // touch and swipe positions
inline constexpr double kMaxSwipeSeconds = 60;   // swipe duration
/// The largest script file the runner reads; past it the file is refused before anything runs.
inline constexpr std::size_t kMaxScriptBytes = 16u * 1024 * 1024;

/// One operand of an expression.
struct Operand {
    enum class Kind { Number, Bool, Text, Null, Pref, Scene, TimeScale, Focus, Log, Axis, Button, Target, Type, Gap } kind = Kind::Number;
    double number = 0;
    bool boolean = false;
    std::string text;   // Text literal, pref key, log text, axis, button or type name, or target path
    std::string other;  // Gap: the second element's path
};

struct Expr {
    Operand left;
    std::string op;  // == != < <= > >=   (empty: left alone must be true)
    Operand right;
    std::string source;  // as written, for messages
};

struct Command {
    std::string verb;               // load, step, run, dt, timescale, click, touch, swipe, key, axis, button,
                                    // call, set, pref, expect, until, screenshot, echo
    std::vector<std::string> args;  // words after the verb (quotes removed)
    std::vector<bool> quoted;       // which args were quoted
    std::optional<Expr> expr;       // expect / until
    double timeout = 30;            // until
    int line = 0;
};

struct ParseResult {
    std::vector<Command> commands;
    bool ok = true;
    int errorLine = 0;
    std::string error;
};

/// Splits a line into words; double-quoted words may hold spaces and \" \\ escapes.
/// Returns false on an unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& out, std::vector<bool>* quoted = nullptr);

/// Parses a whole script; a UTF-8 byte-order mark at its start is skipped.
ParseResult parse(const std::string& text);

/// Parses an expression "VALUE OP VALUE" (or a lone VALUE) from its words.
bool parseExpr(const std::vector<std::string>& words, const std::vector<bool>& quoted, std::size_t from, std::size_t to,
               Expr& out, std::string& error);

}  // namespace dd::script
