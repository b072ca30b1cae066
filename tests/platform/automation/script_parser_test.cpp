// The scenario script language: what parses, and how malformed lines are reported.
#include <gtest/gtest.h>

#include "platform/automation/script_parser.h"

namespace dd::script {

// Feeds literal script text to parse and checks the ParseResult it returns; no command is
// executed. Accepted text gives ok and one Command per non-comment line, with its line number, its
// arguments and, for expect and until, an expression. Rejected text gives errorLine and error with
// an empty command list. Accepted forms come first, then malformed syntax, then numbers on both
// sides of their limits.
TEST(ScriptParser, ParsesEveryCommandForm) {
    const char* text =
        "# a comment\n"
        "load MainMenu\n"
        "load #8\n"
        "step 10\n"
        "run 3.5\n"
        "dt 0.02\n"
        "timescale 0\n"
        "click /Canvas/Play\n"
        "touch down 100 200\n"
        "touch move 120 260\n"
        "touch up\n"
        "touch down 900 300 1\n"
        "touch up 1\n"
        "swipe 640 100 700 500 0.3\n"
        "key down space\n"
        "axis Horizontal -1\n"
        "button Jump down\n"
        "call @GameManager.ActivityComplete\n"
        "call @LevelSelection.PlayLvl 3 \"two words\"\n"
        "set @Shoot._zVelocity 24\n"
        "pref set string CurrentMode \"FootBall\"\n"
        "expect scene == \"MainMenu\"\n"
        "expect @GameManager.WinPanel.active\n"
        "until pref Cash >= 200 timeout 12\n"
        "expect log \"Button Not Assigned\"\n"
        "screenshot out.png\n";
    ParseResult r = parse(text);
    ASSERT_TRUE(r.ok) << r.errorLine << ": " << r.error;
    // Asserted rather than expected, because the fixed indexes below reach 23 and would run past a
    // shorter list.
    ASSERT_EQ(r.commands.size(), 25u);
    EXPECT_EQ(r.commands[0].line, 2);
    const Command& call = r.commands[17];
    EXPECT_EQ(call.args, (std::vector<std::string>{"@LevelSelection.PlayLvl", "3", "two words"}));
    // Runs parallel to args, where the quotes are already stripped, and records which arguments
    // had them.
    EXPECT_EQ(call.quoted, (std::vector<bool>{false, false, true}));
    const Command& until = r.commands[22];
    ASSERT_TRUE(until.expr);
    EXPECT_EQ(until.expr->left.kind, Operand::Kind::Pref);
    EXPECT_EQ(until.expr->op, ">=");
    EXPECT_DOUBLE_EQ(until.timeout, 12);
    // An operand alone, without a comparison, parses with an empty op.
    EXPECT_EQ(r.commands[21].expr->op, "");
    EXPECT_EQ(r.commands[23].expr->left.kind, Operand::Kind::Log);
}

TEST(ScriptParser, MalformedLinesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"step 1\nfly away\n", 2, "unknown command 'fly'"},
        {"step ten\n", 1, "'ten' is not a number"},
        {"expect 1 =< 2\n", 1, "expected a comparison"},
        {"expect \"open\n", 1, "unterminated quote"},
        {"until scene == \"A\" timeout -1\n", 1, "timeout needs seconds above 0"},
        {"touch sideways 1 2\n", 1, "touch takes down, move or up"},
        {"swipe 1 2 3\n", 1, "takes 5 argument"},
        {"call GameManager.Next\n", 1, "needs a target"},
        {"pref set double Cash 3\n", 1, "pref type must be"},
        {"expect 1 == 1 2\n", 1, "unexpected '2'"},
        {"expect log Cash\n", 1, "log needs a quoted text"},
    };
    for (const Case& c : cases) {
        ParseResult r = parse(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.errorLine, c.line) << c.text;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.text << " gave: " << r.error;
        // The first case opens with a valid step 1, so the empty list also shows that commands
        // before the bad line are dropped.
        EXPECT_TRUE(r.commands.empty()) << "nothing runs from a malformed script";
    }
}

// Numbers past a command's limits are malformed lines, so no script hangs the runner or is
// silently read as doing nothing. Each case is one line after a good first line.
TEST(ScriptParser, NumbersPastTheLimitsAreMalformedLines) {
    // Some entries sit just outside a limit accepted further down: 3601 against 3600, 2147483648
    // against 2147483647. nan has its own entries because it compares false with both bounds, so a
    // check for too low or too high would let it through. 1e39 fits a double but not a float.
    const char* lines[] = {
        "run inf",        "run 1e308",      "run nan",          "run -1",         "run 3601",
        "step -5",        "step 1.5",       "step inf",         "step 1e12",      "step nan",
        "dt 0",           "dt 2",           "dt nan",           "timescale -1",   "timescale inf",
        "timescale 1e9",  "until scene == \"A\" timeout 1e308", "until scene == \"A\" timeout inf",
        "until scene == \"A\" timeout nan", "until scene == \"A\" timeout 0",
        "touch down nan 3", "touch move 1 inf", "touch down 1e9 0", "touch down 1 2 10", "touch up -1",
        "touch move 1 2 1.5x",
        "swipe 0 0 10 10 inf", "swipe 0 0 10 10 -1", "swipe nan 0 10 10 0.3", "swipe 0 0 10 10 1e6",
        "axis Horizontal nan", "axis Horizontal 2",
        "pref set int Cash 2147483648", "pref set int Cash -2147483649", "pref set int Cash 1.5",
        "pref set int Cash inf", "pref set float Sensitivity nan", "pref set float Sensitivity 1e39",
        "expect 1 == inf",
    };
    for (const char* line : lines) {
        ParseResult r = parse(std::string("step 1\n") + line + "\n");
        EXPECT_FALSE(r.ok) << line;
        EXPECT_EQ(r.errorLine, 2) << line;
        EXPECT_TRUE(r.commands.empty()) << line;
    }
    // The limits themselves are fine.
    ParseResult ok = parse("run 3600\nrun 0\nstep 0\nstep 360000\ndt 1\ntimescale 0\ntimescale 100\n"
                           "until scene == \"A\" timeout 3600\naxis Horizontal -1\nswipe 0 0 1 1 0\n"
                           "pref set int Cash 2147483647\npref set int Cash -2147483648\n");
    // The accepted limits share one script, so a failure prints the line number that tells which
    // one was refused.
    EXPECT_TRUE(ok.ok) << ok.errorLine << ": " << ok.error;
}

}  // namespace dd::script
