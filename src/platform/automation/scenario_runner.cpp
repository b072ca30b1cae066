/*
 * Plays a script's commands one after another against the host's game and counts the checks that
 * pass and fail. runFile() reads the text and passes it to run(), which parses it, collects the
 * log texts to look for and hands each command to Impl::execute(). Checks go through eval(), which
 * reads the two sides with operand() and judges them with compare(). Frames are stepped through
 * frame(), so the script clock and the log scan keep pace with the game. A failing command is
 * reported and the script carries on with the next one.
 */
#include "platform/automation/scenario_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "platform/automation/target_path.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"

namespace dd {

// State of a single run. run() creates a fresh one each time, so counts, clock and seen texts
// start anew, while dt_ and the log capture belong to the runner: a `dt` command therefore still
// applies to the next script played by the same runner.
struct ScenarioRunner::Impl {
    ScenarioRunner& r;
    log::Capture& logs;
    ScenarioResult result;
    std::string name;

    // The texts the script's `log "TEXT"` values look for, and those seen so far. The capture is
    // emptied into these after every frame, so a long script holds no log history.
    std::vector<std::string> texts;
    // A text stays here for the rest of the run, so a `log` operand tells whether it has appeared
    // at some point, not whether it appeared in the latest frame.
    std::unordered_set<std::string> seen;

    explicit Impl(ScenarioRunner& runner) : r(runner), logs(runner.logs_) {}

    // Seconds of frames the script has run: the game's own clocks stand still while it is
    // paused, the script's does not.
    double clock = 0;

    World& world() { return r.host_.world(); }
    // The logs are drained after the step, so a check that follows sees what this frame wrote.
    void frame() {
        r.host_.stepFrame(r.dt_);
        clock += r.dt_;
        drainLogs();
    }

    void drainLogs() {
        // A text matches as part of one line, so it cannot span two. The capture is emptied
        // afterwards, which means a text has to be in `texts` before its line is scanned.
        for (const LogLine& l : logs.lines())
            for (const std::string& t : texts)
                if (!seen.count(t) && l.text.find(t) != std::string::npos) seen.insert(t);
        logs.clear();
    }

    // Counts the failure without stopping the script; callers write `return fail(...)` to leave
    // just their own command.
    void fail(const script::Command& c, const std::string& msg) {
        r.out_ << name << ":" << c.line << ": " << msg << "\n";
        ++result.failed;
    }

    // Runs frames until `seconds` of frame time have passed.
    void runSeconds(double seconds) {
        // The slack absorbs rounding in dt_. As a float, 0.01 is slightly too small, so 100 frames
        // add up to about 0.99999998; without the slack, `run 1` would need a 101st frame. Zero
        // seconds runs no frame.
        const double end = clock + seconds - 1e-7;
        while (clock < end) frame();
    }

    // The whole word must be used up, so `12px` is refused. swipe() and execute() ignore the
    // result because the parser has already checked the arguments they read this way.
    static bool parseNumber(const std::string& s, double& out) {
        if (s.empty()) return false;
        char* end = nullptr;
        out = std::strtod(s.c_str(), &end);
        return *end == '\0';
    }

    // A word of a call or set turned into a value.
    bool wordValue(const std::string& w, bool quoted, Value& out, std::string& err) {
        // Quotes force text: a quoted 5, true or @path stays a string and skips the readings
        // below.
        if (quoted) {
            out = Value(w);
            return true;
        }
        if (w == "true" || w == "false") {
            out = Value(w == "true");
            return true;
        }
        if (w == "null") {
            out = Value();
            return true;
        }
        double d;
        if (parseNumber(w, d)) {
            // The spelling decides the type: `3` becomes an int, `3.0` a float, and `1e3`, having
            // no point, the int 1000. The 2e9 bound keeps the cast within the range of int.
            if (std::floor(d) == d && std::fabs(d) < 2e9 && w.find('.') == std::string::npos) out = Value(static_cast<int>(d));
            else out = Value(static_cast<float>(d));
            return true;
        }
        if (!w.empty() && (w[0] == '@' || w[0] == '/')) {
            // A path stands for the value its target holds when the command runs, not when the
            // script was parsed.
            PathCursor c;
            if (!resolvePath(w, c, err)) return false;
            out = readCursor(c);
            return true;
        }
        out = Value(w);  // a bare word: an enum name or plain text
        return true;
    }

    // "1 2 3" into a vector or colour when the target wants one.
    static Value coerceForTarget(const PathCursor& c, const Value& v) {
        // Converts text only, and only when the target's kind asks for it. Text that does not fit
        // comes back unchanged for writeCursor() to judge: "1 2" on a Vector3 gives n = 2 and
        // stays a string.
        if (!v.isString()) return v;
        const TypeDesc* d = c.desc;
        if (c.property) d = c.property->type;
        if (c.refDesc) return v;
        if (!d) return v;
        std::istringstream in(v.as<std::string>());
        float a[4] = {0, 0, 0, 1};
        int n = 0;
        while (n < 4 && in >> a[n]) ++n;
        switch (d->kind) {
            case Kind::Vector2: return n == 2 ? Value(Vector2{a[0], a[1]}) : v;
            case Kind::Vector3: return n == 3 ? Value(Vector3{a[0], a[1], a[2]}) : v;
            case Kind::Color:
                if (auto hex = Color::fromHex(v.as<std::string>())) return Value(*hex);
                // Alpha comes from a[3] only if four numbers were read, because a failed
                // extraction can overwrite the preset 1 with 0. For "1 0 0 x", n is 3 and alpha is
                // 1.
                return n >= 3 ? Value(Color{a[0], a[1], a[2], n == 4 ? a[3] : 1.0f}) : v;
            default: return v;
        }
    }

    // Reads one side of an expression as it stands right now. `until` comes back here on each try,
    // so nothing may be remembered between calls except the seen log texts.
    bool operand(const script::Operand& o, Value& out, std::string& err) {
        using K = script::Operand::Kind;
        switch (o.kind) {
            case K::Number:
                // Whole numbers stay exact (a balance of 2147483647 is not a float's 2147483648).
                if (std::floor(o.number) == o.number && std::fabs(o.number) <= 2147483647.0)
                    out = Value(static_cast<int>(o.number));
                else
                    out = Value(static_cast<float>(o.number));
                return true;
            case K::Bool: out = Value(o.boolean); return true;
            case K::Text: out = Value(o.text); return true;
            case K::Null: out = Value(); return true;
            case K::Scene: out = Value(r.host_.activeScene()); return true;
            case K::TimeScale: out = Value(Time::timeScale()); return true;
            case K::Focus: out = Value(r.host_.focusedElement()); return true;
            case K::Log:
                // A `call` or `set` just before this check may have logged something without a
                // frame having run since, so the capture is scanned first.
                drainLogs();
                out = Value(seen.count(o.text) != 0);
                return true;
            case K::Axis: out = Value(r.host_.readAxis(o.text)); return true;
            case K::Button: out = Value(r.host_.readButton(o.text)); return true;
            case K::Type: out = Value(TypeRegistry::instance().find(o.text) != nullptr); return true;
            case K::Pref: {
                // A key that was never stored reads as 0, so a script can compare it with a number
                // before the game has saved anything.
                if (!Prefs::hasKey(o.text)) {
                    out = Value(0);
                    return true;
                }
                // The default acts as a marker for "not a string": if it comes back, the key is
                // tried as an int and then as a float.
                const std::string s = Prefs::getString(o.text, "\x01");
                if (s != "\x01") {
                    out = Value(s);
                    return true;
                }
                // A typed read answers its default for a key of another type, so a key holds an
                // int exactly when two reads with different defaults agree (INT_MIN included).
                const int low = Prefs::getInt(o.text, INT32_MIN);
                if (low == Prefs::getInt(o.text, INT32_MAX)) {
                    out = Value(low);
                    return true;
                }
                // The same two-default test as for ints. NaN is not equal to itself, so without
                // the isnan pair a stored NaN would be reported as a value of no known type.
                const float f = Prefs::getFloat(o.text, 1.5f);
                const float g = Prefs::getFloat(o.text, 2.5f);
                if (f == g || (std::isnan(f) && std::isnan(g))) {
                    out = Value(f);
                    return true;
                }
                err = "pref " + o.text + " holds a value of no known type";
                return false;
            }
            case K::Target: {
                PathCursor c;
                if (!resolvePath(o.text, c, err)) return false;
                out = readCursor(c);
                return true;
            }
            case K::Gap: {
                Vector4 a, b;
                if (!screenRect(o.text, a, err) || !screenRect(o.other, b, err)) return false;
                // The wider of the horizontal and vertical clearances: negative when the two overlap.
                const float dx = std::max(a.x - (b.x + b.z), b.x - (a.x + a.z));
                const float dy = std::max(a.y - (b.y + b.w), b.y - (a.y + a.w));
                // For two 10 by 10 boxes at the same height, one at x 0 and one at x 15, dx is 5
                // and dy is -10, so the gap is 5. With the second at x 8, dx is -2 and so is the
                // gap.
                out = Value(std::max(dx, dy));
                return true;
            }
        }
        return false;
    }

    // An element's rectangle on screen in pixels (x, y, width, height); for an object drawn in
    // the world (a person, a prop), the box round what its renderer draws, as the main camera
    // shows it.
    bool screenRect(const std::string& path, Vector4& out, std::string& err) {
        PathCursor c;
        // The canvas rectangle is tried first and the drawn box second. The message below replaces
        // the errors of both lookups, since either one alone would describe half of the problem.
        if (!resolvePath(path + ".RectTransform.screenRect", c, err) &&
            !resolvePath(path + ".RendererComponent.screenRect", c, err)) {
            err = path + " is neither laid out on a canvas nor drawn";
            return false;
        }
        const Value v = readCursor(c);
        if (!v.is<Vector4>()) {
            err = path + " is not laid out on a canvas";
            return false;
        }
        out = v.as<Vector4>();
        return true;
    }

    static bool numeric(const Value& v) { return v.isNumber(); }

    static bool vectorFromText(const std::string& s, std::vector<float>& out) {
        std::istringstream in(s);
        float f;
        while (in >> f) out.push_back(f);
        // Reaching the end tells a text made up of numbers from one that stopped at a stray word:
        // "1 2 3" succeeds, "1 2 x" does not. An empty text is refused as well.
        return in.eof() && !out.empty();
    }

    // An empty result means "not a vector or colour"; compare() uses that to choose its component
    // branch.
    static std::vector<float> components(const Value& v) {
        if (v.is<Vector2>()) return {v.as<Vector2>().x, v.as<Vector2>().y};
        if (v.is<Vector3>()) return {v.as<Vector3>().x, v.as<Vector3>().y, v.as<Vector3>().z};
        if (v.is<Color>()) return {v.as<Color>().r, v.as<Color>().g, v.as<Color>().b, v.as<Color>().a};
        return {};
    }

    // Compares two values; false with err when they cannot be compared.
    bool compare(const Value& a, const std::string& op, const Value& b, bool& out, std::string& err) {
        // Without an operator the value is judged by itself: a number through toBool(), text by
        // not being empty, a reference by not being null. An empty value is false and a value of
        // another kind is true.
        if (op.empty()) {
            out = a.isNumber() ? a.toBool() : (a.isString() ? !a.as<std::string>().empty() : !a.isNone() && (!a.isObject() || a.toObject()));
            return true;
        }
        int cmp = 0;  // -1, 0, 1
        // Set for numbers only. Text also gets a -1 or 1 below, but as ordered stays false, `<`
        // and its kin are refused for it and just == and != can use the result.
        bool ordered = false;
        if (numeric(a) && numeric(b)) {
            double d = a.number() - b.number();
            // Differences up to 1e-4 count as equal, which hides float rounding. It affects the
            // ordering too: 1.00005 < 1.0001 is false, while <= holds.
            cmp = std::fabs(d) <= 1e-4 ? 0 : (d < 0 ? -1 : 1);
            ordered = true;
        } else if (a.isString() && b.isString()) {
            cmp = a.as<std::string>() == b.as<std::string>() ? 0 : (a.as<std::string>() < b.as<std::string>() ? -1 : 1);
        } else if ((a.isNone() || a.isObject()) && (b.isNone() || b.isObject())) {
            // References compare by identity, and an empty value counts as a null pointer. `==
            // null` thus holds for an empty value as well as for a reference that yields nullptr.
            Object* x = a.isObject() ? a.toObject() : nullptr;
            Object* y = b.isObject() ? b.toObject() : nullptr;
            cmp = x == y ? 0 : 1;
        } else if (!components(a).empty() || !components(b).empty()) {
            std::vector<float> x = components(a), y = components(b);
            if (x.empty() && a.isString()) vectorFromText(a.as<std::string>(), x);
            if (y.empty() && b.isString()) vectorFromText(b.as<std::string>(), y);
            // A different number of components means unequal, not an error. A Color has four, so
            // it can match the text "1 0 0 1" but not "1 0 0".
            if (x.size() != y.size() || x.empty()) {
                cmp = 1;
            } else {
                for (std::size_t i = 0; i < x.size(); ++i)
                    if (std::fabs(x[i] - y[i]) > 1e-4) cmp = 1;
            }
        } else if (a.isString() || b.isString()) {
            // With text on one side only, both sides are compared as toString() prints them.
            // Quoting a number therefore gives up the 1e-4 tolerance.
            cmp = a.toString() == b.toString() ? 0 : 1;
        } else {
            cmp = 1;
        }
        if (op == "==") out = cmp == 0;
        else if (op == "!=") out = cmp != 0;
        else {
            if (!ordered) {
                err = "'" + op + "' needs numbers";
                return false;
            }
            if (op == "<") out = cmp < 0;
            else if (op == "<=") out = cmp <= 0;
            else if (op == ">") out = cmp > 0;
            else out = cmp >= 0;
        }
        return true;
    }

    // Evaluates an expression; false with err when a value cannot be read.
    bool eval(const script::Expr& e, bool& holds, Value& left, Value& right, std::string& err) {
        if (!operand(e.left, left, err)) return false;
        // A lone operand has no right side to read. A false result means that a value could not be
        // read or compared, which `expect` reports at once and `until` treats as "not yet".
        if (!e.op.empty() && !operand(e.right, right, err)) return false;
        return compare(left, e.op, right, holds, err);
    }

    void check(const script::Command& c) {
        bool holds = false;
        Value a, b;
        std::string err;
        if (c.verb == "expect") {
            if (!eval(*c.expr, holds, a, b, err)) return fail(c, "expect " + c.expr->source + ": " + err);
            if (!holds) {
                return fail(c, "expect " + c.expr->source + " failed: saw " + a.toString() +
                                   (c.expr->op.empty() ? "" : " " + c.expr->op + " " + b.toString()));
            }
            ++result.passed;
            return;
        }
        const double end = clock + c.timeout;
        while (true) {
            // The test comes before the deadline and the frame, so a condition that already holds
            // costs no frame and one that becomes true on the last frame still passes. A read
            // error is not final either: the target may appear in a later frame, so err is cleared
            // each round and reported only on timeout.
            err.clear();
            bool ok = eval(*c.expr, holds, a, b, err);
            if (ok && holds) {
                ++result.passed;
                return;
            }
            if (clock >= end) {
                std::string saw = ok ? a.toString() + (c.expr->op.empty() ? "" : " " + c.expr->op + " " + b.toString()) : err;
                return fail(c, "until " + c.expr->source + " timed out after " + std::to_string(c.timeout) + " s: saw " + saw);
            }
            frame();
        }
    }

    void call(const script::Command& c) {
        PathCursor owner;
        std::string op, err;
        if (!resolveOwner(c.args[0], owner, op, err)) return fail(c, "call " + c.args[0] + ": " + err);
        std::vector<Value> args;
        // args[0] is the target, so values start at 1; quoted[] uses the same index as args.
        for (std::size_t i = 1; i < c.args.size(); ++i) {
            Value v;
            if (!wordValue(c.args[i], c.quoted[i], v, err)) return fail(c, "call " + c.args[0] + ": " + err);
            args.push_back(v);
        }
        Object* o = owner.object;
        // The lookup is given the converted values, so `1` and `1.0` arrive as different types.
        // hasOp() afterwards serves the message alone, telling a wrong argument list from an
        // unknown name.
        const OpInfo* info = o->type().findOp(op, args);
        if (!info) {
            std::string why = o->type().hasOp(op) ? "no overload of '" + op + "' takes these arguments"
                                                  : "'" + o->type().name + "' has no operation '" + op + "'";
            return fail(c, "call " + c.args[0] + ": " + why);
        }
        // A static operation gets no instance. An error raised inside the operation makes
        // guarded() return false, which costs this command one failure and lets the script go on.
        if (!guarded(o, op.c_str(), [&] { info->call(info->isStatic ? nullptr : info->self(o), args); }))
            fail(c, "call " + c.args[0] + " raised an error (see the log)");
    }

    void set(const script::Command& c) {
        PathCursor cur;
        std::string err;
        if (!resolvePath(c.args[0], cur, err)) return fail(c, "set " + c.args[0] + ": " + err);
        Value v;
        if (!wordValue(c.args[1], c.quoted[1], v, err)) return fail(c, "set " + c.args[0] + ": " + err);
        // The word was typed by its spelling; here the target has its say. A vector has to be
        // written as one quoted word, such as "1 2 3", and becomes a Vector3 at this point if the
        // target wants one.
        v = coerceForTarget(cur, v);
        if (!writeCursor(cur, v, err)) fail(c, "set " + c.args[0] + ": " + err);
    }

    void swipe(const script::Command& c) {
        double v[5];
        for (int i = 0; i < 5; ++i) parseNumber(c.args[static_cast<std::size_t>(i)], v[i]);
        const float x1 = static_cast<float>(v[0]), y1 = static_cast<float>(v[1]);
        const float x2 = static_cast<float>(v[2]), y2 = static_cast<float>(v[3]);
        // These are the move frames; the press and the release take one more each. With 0.5 s at
        // the default dt that is 30 moves and 32 frames. A duration of 0 still gets one move, so
        // the pointer reaches the end point before the release.
        const int frames = std::max(1, static_cast<int>(std::lround(v[4] / r.dt_)));
        r.host_.touch(0, x1, y1);
        frame();
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            r.host_.touch(1, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
            frame();
        }
        r.host_.touch(2, x2, y2);
        frame();
    }

    // script::parse() has checked verbs, argument counts and number formats, so args are indexed
    // here without bounds tests. A command that did not come from it would break that assumption.
    void execute(const script::Command& c) {
        const std::string& v = c.verb;
        double n = 0;
        if (v == "expect" || v == "until") return check(c);
        if (v == "step") {
            parseNumber(c.args[0], n);
            for (int i = 0; i < static_cast<int>(n); ++i) frame();
        } else if (v == "run") {
            parseNumber(c.args[0], n);
            runSeconds(n);
        } else if (v == "dt") {
            parseNumber(c.args[0], n);
            // With a dt of 0 the clock would stand still, and the loops in runSeconds() and
            // check() that wait for it would not end.
            if (n <= 0 || n > 1) return fail(c, "dt needs seconds between 0 and 1");
            r.dt_ = static_cast<float>(n);
        } else if (v == "timescale") {
            parseNumber(c.args[0], n);
            Time::setTimeScale(static_cast<float>(n));
        } else if (v == "load") {
            std::string err;
            if (!r.host_.startLoad(c.args[0], err)) return fail(c, "load " + c.args[0] + ": " + err);
            // Starting the load is not enough, since it needs frames to finish; the loop runs at
            // least one before it looks at the outcome. The 60 s are script clock time, about 3600
            // frames at the default dt, however long those really take.
            const double end = clock + 60;
            do {
                frame();
            } while (!r.host_.loadFinished() && !r.host_.loadFailed() && clock < end);
            if (r.host_.loadFailed()) return fail(c, "load " + c.args[0] + ": the scene could not be loaded (see the log)");
            if (!r.host_.loadFinished()) fail(c, "load " + c.args[0] + ": the scene did not start within 60 s");
        } else if (v == "click") {
            PathCursor cur;
            std::string err;
            if (!resolvePath(c.args[0], cur, err)) return fail(c, "click " + c.args[0] + ": " + err);
            // A path may end on a game object or on one of its components; a component stands for
            // the object that carries it.
            GameObject* g = dynamic_cast<GameObject*>(cur.object);
            if (!g) {
                if (auto* comp = dynamic_cast<Component*>(cur.object)) g = &comp->gameObject();
            }
            if (!g) return fail(c, "click " + c.args[0] + ": not an object");
            if (!r.host_.pointerPressAt(*g, err)) return fail(c, "click " + c.args[0] + ": " + err);
        } else if (v == "touch") {
            // Finger 0 unless the script names another. ScenarioHost's own fingerTouch() passes
            // finger 0 to touch() and drops the others, so a host has to override it to support
            // several.
            double finger = 0;
            if (c.args[0] == "up") {
                if (c.args.size() > 1) parseNumber(c.args[1], finger);
                r.host_.fingerTouch(static_cast<int>(finger), 2, 0, 0);
            } else {
                double x = 0, y = 0;
                parseNumber(c.args[1], x);
                parseNumber(c.args[2], y);
                if (c.args.size() > 3) parseNumber(c.args[3], finger);
                r.host_.fingerTouch(static_cast<int>(finger), c.args[0] == "down" ? 0 : 1, static_cast<float>(x),
                                    static_cast<float>(y));
            }
            frame();
        } else if (v == "swipe") {
            swipe(c);
        } else if (v == "key") {
            r.host_.key(c.args[1], c.args[0] == "down");
            frame();
        } else if (v == "focus") {
            r.host_.focus(c.args[0] == "gained");
            frame();
        } else if (v == "pad") {
            const std::string& what = c.args[0];
            if (what == "axis") parseNumber(c.args[2], n);
            // The codes are those of ScenarioHost::gamepad(). The parser lets five words through,
            // so the remaining 4 means `unplug`. n is still 0 for everything but `axis`.
            const int action = what == "down" ? 0 : what == "up" ? 1 : what == "axis" ? 2 : what == "plug" ? 3 : 4;
            r.host_.gamepad(c.args[1], action, static_cast<float>(n));
            frame();
        } else if (v == "axis") {
            parseNumber(c.args[1], n);
            // No frame runs here, unlike after `button` or `key`, so a script can set several axes
            // that take effect together in the next frame.
            r.host_.axis(c.args[0], static_cast<float>(n));
        } else if (v == "button") {
            r.host_.button(c.args[0], c.args[1] == "down");
            frame();
        } else if (v == "call") {
            call(c);
        } else if (v == "set") {
            set(c);
        } else if (v == "pref") {
            // args[0] is the word `set`; type, key and value follow it.
            const std::string& type = c.args[1];
            const std::string& key = c.args[2];
            if (type == "string") Prefs::setString(key, c.args[3]);
            else if (type == "int") Prefs::setInt(key, static_cast<int>(std::strtol(c.args[3].c_str(), nullptr, 10)));
            else Prefs::setFloat(key, std::strtof(c.args[3].c_str(), nullptr));
        } else if (v == "screenshot") {
            std::string err;
            if (!r.host_.screenshot(c.args[0], err)) fail(c, "screenshot " + c.args[0] + ": " + err);
        } else if (v == "echo") {
            r.out_ << c.args[0] << "\n";
        }
    }
};

ScenarioRunner::ScenarioRunner(ScenarioHost& host, std::ostream& out) : host_(host), out_(out) {}

ScenarioResult ScenarioRunner::run(const std::string& text, const std::string& name) {
    Impl impl(*this);
    impl.name = name;
    script::ParseResult parsed = script::parse(text);
    if (!parsed.ok) {
        out_ << name << ":" << parsed.errorLine << ": " << parsed.error << "\n";
        // A mistake on any line ends the run here, before the first command has touched the game.
        impl.result.exitCode = 2;
        return impl.result;
    }
    for (const script::Command& c : parsed.commands) {
        // The texts of the whole script are gathered up front because drainLogs() throws lines
        // away after one scan. A text added later would miss what was logged before its check.
        if (!c.expr) continue;
        for (const script::Operand* o : {&c.expr->left, &c.expr->right})
            if (o->kind == script::Operand::Kind::Log) impl.texts.push_back(o->text);
    }
    impl.drainLogs();  // what the game said before the script began counts too
    for (const script::Command& c : parsed.commands) {
        // An exception costs the command that threw it one failure; the commands after it still
        // run.
        try {
            impl.execute(c);
        } catch (const std::exception& e) {
            impl.fail(c, std::string("error: ") + e.what());
        }
    }
    out_ << impl.result.passed << " passed, " << impl.result.failed << " failed\n";
    impl.result.exitCode = impl.result.failed ? 1 : 0;
    return impl.result;
}

ScenarioResult ScenarioRunner::runFile(const std::string& path) {
    // A script that cannot be read ends with 2, like a malformed one, so it differs from a failed
    // check, which gives 1.
    auto unreadable = [&](const std::string& why) {
        out_ << path << ": cannot read the script (" << why << ")\n";
        ScenarioResult r;
        r.exitCode = 2;
        return r;
    };
    // A folder opens as a stream that reads nothing; it must not pass as an empty script.
    std::error_code ec;
    // This overload reports through ec instead of throwing. A missing path is simply not a folder
    // and is turned away when the file fails to open.
    if (std::filesystem::is_directory(path, ec)) return unreadable("it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) return unreadable("no such file, or no permission");
    // Read with a cap: a device or a runaway file must not fill memory.
    std::string text;
    char buf[65536];
    // The last, short block makes read() fail, yet gcount() still counts its bytes. A file of
    // 100000 bytes comes as 65536 and then 34464.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (text.size() > script::kMaxScriptBytes) {
            return unreadable("larger than " + std::to_string(script::kMaxScriptBytes / (1024 * 1024)) + " MB");
        }
    }
    // Reaching the end also leaves the stream in a failed state, so bad() is what singles out a
    // real read error.
    if (in.bad()) return unreadable("read error");
    return run(text, path);
}

}  // namespace dd
