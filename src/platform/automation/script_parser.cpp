/*
 * Turns script text into a list of commands, one per line, and refuses the whole text at the first
 * bad line. parse() splits a line with splitWords(), which also notes which words were quoted.
 * `expect` and `until` go on to parseExpr() and readOperand(); the other verbs keep their words as
 * arguments, checked for count, range and spelling. The helpers return false with err filled in,
 * and parse() adds the line number. The runner indexes arguments on the strength of these checks.
 */
#include "platform/automation/script_parser.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace dd::script {
namespace {

// A finite number: "inf", "nan" and values past the double range are not numbers of a script.
bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod() sets errno on overflow but does not reset it, so an error left from earlier would
    // make a good number fail.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool isOp(const std::string& s) { return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">="; }

bool isTarget(const std::string& s) { return !s.empty() && (s[0] == '@' || s[0] == '/'); }

// Reads one operand starting at words[i]; advances i.
bool readOperand(const std::vector<std::string>& w, const std::vector<bool>& q, std::size_t& i, std::size_t to, Operand& o,
                 std::string& err) {
    if (i >= to) {
        err = "missing value";
        return false;
    }
    const std::string& s = w[i];
    // Quoted words are settled before the keywords, so "null" or "scene" in quotes stays text.
    if (q[i]) {
        o.kind = Operand::Kind::Text;
        o.text = s;
        ++i;
        return true;
    }
    if (s == "true" || s == "false") {
        o.kind = Operand::Kind::Bool;
        o.boolean = s == "true";
        ++i;
        return true;
    }
    if (s == "null") {
        o.kind = Operand::Kind::Null;
        ++i;
        return true;
    }
    if (s == "scene") {
        o.kind = Operand::Kind::Scene;
        ++i;
        return true;
    }
    if (s == "timescale") {
        o.kind = Operand::Kind::TimeScale;
        ++i;
        return true;
    }
    if (s == "focus") {
        o.kind = Operand::Kind::Focus;
        ++i;
        return true;
    }
    // These operands take two words, and the second is the key whatever it looks like: `pref true`
    // reads the key named true.
    if (s == "pref" || s == "log" || s == "axis" || s == "button" || s == "type") {
        if (i + 1 >= to) {
            err = "'" + s + "' needs a key";
            return false;
        }
        // Without this rule, `log game over` would look for `game` and then complain that `over`
        // is no comparison.
        if (s == "log" && !q[i + 1]) {
            err = "log needs a quoted text";
            return false;
        }
        o.kind = s == "pref"     ? Operand::Kind::Pref
                 : s == "log"    ? Operand::Kind::Log
                 : s == "axis"   ? Operand::Kind::Axis
                 : s == "type"   ? Operand::Kind::Type
                                 : Operand::Kind::Button;
        o.text = w[i + 1];
        i += 2;
        return true;
    }
    if (s == "gap") {
        // gap A B: how far apart two laid-out elements are on screen
        if (i + 2 >= to || !isTarget(w[i + 1]) || !isTarget(w[i + 2]) || q[i + 1] || q[i + 2]) {
            err = "'gap' needs two targets";
            return false;
        }
        o.kind = Operand::Kind::Gap;
        o.text = w[i + 1];
        o.other = w[i + 2];
        i += 3;
        return true;
    }
    double n;
    if (toNumber(s, n)) {
        o.kind = Operand::Kind::Number;
        o.number = n;
        ++i;
        return true;
    }
    if (isTarget(s)) {
        o.kind = Operand::Kind::Target;
        o.text = s;
        ++i;
        return true;
    }
    // Bare text is refused here, although `call` and `set` accept it as an argument. In an
    // expression, Ready has to be written in quotes.
    err = "unknown value '" + s + "'";
    return false;
}

// Both limits are included and the verb itself is not counted.
bool needCount(const Command& c, std::size_t lo, std::size_t hi, std::string& err) {
    if (c.args.size() < lo || c.args.size() > hi) {
        err = "'" + c.verb + "' takes " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
              " argument(s)";
        return false;
    }
    return true;
}

// The argument at i is a number in [lo, hi] (whole when whole is set); err names the limit.
bool needRange(const Command& c, std::size_t i, double lo, double hi, bool whole, const char* what, std::string& err) {
    double n;
    // The order of the tests matters: the argument must exist before it is parsed, and n has a
    // value only once toNumber() has succeeded. Both limits are allowed. With whole set, 2.5 is
    // refused while 2.0 passes.
    if (i >= c.args.size() || !toNumber(c.args[i], n) || n < lo || n > hi || (whole && std::floor(n) != n)) {
        std::ostringstream msg;
        msg << "'" << c.verb << "' needs " << what << " from " << lo << " to " << hi << ", not '"
            << (i < c.args.size() ? c.args[i] : "") << "'";
        err = msg.str();
        return false;
    }
    return true;
}

bool needNumbers(const Command& c, std::size_t from, std::size_t to, std::string& err) {
    // Covers [from, to) and passes over missing arguments, so the count has to be checked
    // separately. Callers run it before needRange() so that a word like `abc` is reported as no
    // number rather than as out of range.
    for (std::size_t i = from; i < to && i < c.args.size(); ++i) {
        double n;
        if (!toNumber(c.args[i], n)) {
            err = "'" + c.args[i] + "' is not a number";
            return false;
        }
    }
    return true;
}

}  // namespace

bool splitWords(const std::string& line, std::vector<std::string>& out, std::vector<bool>* quoted) {
    out.clear();
    if (quoted) quoted->clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quote opens a quoted word only at the start of a word: a"b is one bare word that
        // contains the quote. After a closing quote the next word may follow without a space, so
        // "a"b gives two words.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // A backslash keeps the next character as it is: \" gives a quote and \n the
                // letter n, not a line break. Outside quotes a backslash has no special meaning.
                if (c == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) return false;
            // Empty quotes still add a word, which is how a script passes an empty text.
            out.push_back(word);
            if (quoted) quoted->push_back(true);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
            out.push_back(word);
            if (quoted) quoted->push_back(false);
        }
    }
    return true;
}

bool parseExpr(const std::vector<std::string>& w, const std::vector<bool>& q, std::size_t from, std::size_t to, Expr& out,
               std::string& err) {
    std::size_t i = from;
    if (!readOperand(w, q, i, to, out.left, err)) return false;
    // A lone operand is a complete expression. out.op stays empty, and the runner then judges the
    // value by itself.
    if (i == to) return true;
    // readOperand() does not move i past to, so w[i] exists here.
    if (q[i] || !isOp(w[i])) {
        err = "expected a comparison (== != < <= > >=) but found '" + w[i] + "'";
        return false;
    }
    out.op = w[i++];
    if (!readOperand(w, q, i, to, out.right, err)) return false;
    // An expression holds one comparison: `1 < 2 < 3` is refused at the second sign.
    if (i != to) {
        err = "unexpected '" + w[i] + "' after the expression";
        return false;
    }
    return true;
}

ParseResult parse(const std::string& text) {
    ParseResult r;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of line 1.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::istringstream in(text.compare(0, kBom.size(), kBom) == 0 ? text.substr(kBom.size()) : text);
    std::string line;
    int n = 0;
    // n is the line being read, and blank and comment lines count too, so it matches what an
    // editor shows. The commands are cleared so that a failed parse does not hand out half a
    // script.
    auto fail = [&](const std::string& msg) {
        r.ok = false;
        r.errorLine = n;
        r.error = msg;
        r.commands.clear();
        return r;
    };
    while (std::getline(in, line)) {
        ++n;
        std::vector<std::string> w;
        std::vector<bool> q;
        if (!splitWords(line, w, &q)) return fail("unterminated quote");
        // A # marks a comment only as the unquoted start of a line. After a command it is one more
        // argument, so `step 5 # wait` fails the count.
        if (w.empty() || (!q[0] && w[0][0] == '#')) continue;
        Command c;
        c.line = n;
        c.verb = w[0];
        std::string err;
        const std::string& v = c.verb;
        if (v == "expect" || v == "until") {
            std::size_t end = w.size();
            // The pair is cut off the end before the expression is parsed. `until @A.b == 1
            // timeout 5` has six words, and end drops to 4, leaving words 1 to 3 for parseExpr().
            // Without the pair, c.timeout keeps its default.
            if (v == "until" && end >= 3 && !q[end - 2] && w[end - 2] == "timeout") {
                double t;
                if (!toNumber(w[end - 1], t) || t <= 0 || t > kMaxSeconds)
                    return fail("timeout needs seconds above 0 and at most " + std::to_string(static_cast<int>(kMaxSeconds)) +
                                ", not '" + w[end - 1] + "'");
                c.timeout = t;
                end -= 2;
            }
            Expr e;
            if (!parseExpr(w, q, 1, end, e, err)) return fail(err);
            // Rebuilt for the runner's messages, with single spaces between the words and quotes
            // put back round the quoted ones.
            for (std::size_t i = 1; i < end; ++i) e.source += (i > 1 ? " " : "") + (q[i] ? "\"" + w[i] + "\"" : w[i]);
            c.expr = e;
            r.commands.push_back(std::move(c));
            continue;
        }
        c.args.assign(w.begin() + 1, w.end());
        // Both lists drop the verb, so one index means the same word in each; the runner's call()
        // and set() rely on that.
        c.quoted.assign(q.begin() + 1, q.end());
        bool ok = true;
        if (v == "load") {
            ok = needCount(c, 1, 1, err);
        } else if (v == "step") {
            ok = needCount(c, 1, 1, err) && needNumbers(c, 0, 1, err) &&
                 needRange(c, 0, 0, kMaxFrames, true, "a whole number of frames", err);
        } else if (v == "run") {
            ok = needCount(c, 1, 1, err) && needNumbers(c, 0, 1, err) && needRange(c, 0, 0, kMaxSeconds, false, "seconds", err);
        } else if (v == "dt") {
            ok = needCount(c, 1, 1, err) && needNumbers(c, 0, 1, err) && needRange(c, 0, 1e-6, 1, false, "seconds", err);
        } else if (v == "timescale") {
            ok = needCount(c, 1, 1, err) && needNumbers(c, 0, 1, err) && needRange(c, 0, 0, kMaxTimeScale, false, "a scale", err);
        } else if (v == "click" || v == "screenshot" || v == "echo") {
            ok = needCount(c, 1, 1, err);
        } else if (v == "touch") {
            // an optional last number picks another finger held at the same time
            ok = needCount(c, 1, 4, err);
            // The wide count above makes sure that args[0] exists; each form then narrows it, `up`
            // to 1 or 2 arguments and `down` or `move` to 3 or 4.
            if (ok && c.args[0] == "up")
                ok = needCount(c, 1, 2, err) && (c.args.size() < 2 || (needNumbers(c, 1, 2, err) &&
                                                                         needRange(c, 1, 0, 9, false, "a finger", err)));
            else if (ok && (c.args[0] == "down" || c.args[0] == "move"))
                ok = needCount(c, 3, 4, err) && needNumbers(c, 1, c.args.size(), err) &&
                     needRange(c, 1, -kMaxPixels, kMaxPixels, false, "pixels", err) &&
                     needRange(c, 2, -kMaxPixels, kMaxPixels, false, "pixels", err) &&
                     (c.args.size() < 4 || needRange(c, 3, 0, 9, false, "a finger", err));
            else if (ok) ok = (err = "touch takes down, move or up", false);
        } else if (v == "swipe") {
            ok = needCount(c, 5, 5, err) && needNumbers(c, 0, 5, err);
            // The loop stops at the first bad coordinate, so err keeps the message about that one.
            for (std::size_t i = 0; ok && i < 4; ++i) ok = needRange(c, i, -kMaxPixels, kMaxPixels, false, "pixels", err);
            ok = ok && needRange(c, 4, 0, kMaxSwipeSeconds, false, "seconds", err);
        } else if (v == "key") {
            ok = needCount(c, 2, 2, err);
            // The comma expression stores the message and then yields false, setting err and ok
            // together.
            if (ok && c.args[0] != "down" && c.args[0] != "up") ok = (err = "key takes down or up", false);
        } else if (v == "focus") {
            ok = needCount(c, 1, 1, err);
            if (ok && c.args[0] != "lost" && c.args[0] != "gained") ok = (err = "focus takes lost or gained", false);
        } else if (v == "pad") {
            ok = needCount(c, 2, 3, err);
            // If the count failed there may be no args[0], so the word falls back to empty and the
            // tests below ask for ok first.
            const std::string what = ok ? c.args[0] : "";
            if (ok && what == "axis")
                ok = needCount(c, 3, 3, err) && needNumbers(c, 2, 3, err) && needRange(c, 2, -1, 1, false, "a value", err);
            else if (ok && (what == "down" || what == "up" || what == "plug" || what == "unplug"))
                ok = needCount(c, 2, 2, err);
            else if (ok)
                ok = (err = "pad takes down NAME, up NAME, axis NAME VALUE, plug NAME or unplug NAME", false);
        } else if (v == "axis") {
            ok = needCount(c, 2, 2, err) && needNumbers(c, 1, 2, err) && needRange(c, 1, -1, 1, false, "a value", err);
        } else if (v == "button") {
            ok = needCount(c, 2, 2, err);
            if (ok && c.args[1] != "down" && c.args[1] != "up") ok = (err = "button takes down or up", false);
        } else if (v == "call") {
            // Only the target's form can be checked here. Whether the operation exists and takes
            // these values is known once the game runs, in the runner's call().
            ok = needCount(c, 1, 64, err);
            if (ok && !isTarget(c.args[0])) ok = (err = "call needs a target such as @Type.Operation", false);
        } else if (v == "set") {
            ok = needCount(c, 2, 2, err);
            if (ok && !isTarget(c.args[0])) ok = (err = "set needs a target such as @Type.field", false);
        } else if (v == "pref") {
            ok = needCount(c, 4, 4, err);
            if (ok && c.args[0] != "set") ok = (err = "pref takes: set int|float|string KEY VALUE", false);
            if (ok && c.args[1] != "int" && c.args[1] != "float" && c.args[1] != "string")
                ok = (err = "pref type must be int, float or string", false);
            double d;
            // A string value may be any text. Numbers are checked now because the runner converts
            // them without an error test of its own.
            if (ok && c.args[1] != "string" && !toNumber(c.args[3], d)) ok = (err = "'" + c.args[3] + "' is not a number", false);
            if (ok && c.args[1] == "int") ok = needRange(c, 3, INT_MIN, INT_MAX, true, "a whole number", err);
            if (ok && c.args[1] == "float") ok = needRange(c, 3, -FLT_MAX, FLT_MAX, false, "a number", err);
        } else {
            // Unknown verbs end here, which is why the runner's execute() has no final else. A new
            // verb has to be added in both places.
            ok = (err = "unknown command '" + v + "'", false);
        }
        if (!ok) return fail(err);
        r.commands.push_back(std::move(c));
    }
    return r;
}

}  // namespace dd::script
