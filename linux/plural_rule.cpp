// SPDX-License-Identifier: MIT
#include "linux/plural_rule.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>

namespace KorvaneLinux {
namespace {

using Op = PluralRule::Op;
using Step = PluralRule::Step;

// A recursive-descent parser over C's precedence levels, lowest first: ?:, ||, &&, == !=,
// < > <= >=, + -, * / %, then unary ! and the operands n, a number and a parenthesis. It emits
// the program as it goes, each character looked at a bounded number of times, and its recursion
// is bounded by the nesting depth.
class FormulaParser {
  public:
    // The parser keeps a view, so the text must outlive it.
    explicit FormulaParser(std::string_view text) : text_(text) {}

    // Compiles the whole text or gives the first failure. Text left after a complete formula is a
    // failure too: "n n" ends after the first n, and the message quotes the second. The program is
    // moved out, so a parser serves for one call.
    Result<std::vector<Step>> whole() {
        conditional();
        skipSpace();
        if (failure_.empty() && at_ != text_.size())
            failure_ =
                "unexpected \"" + std::string(text_.substr(at_, 16)) + "\" in the plural formula";
        if (!failure_.empty())
            return Result<std::vector<Step>>::failure(failure_);
        return std::move(program_);
    }

  private:
    // Emits the condition, jumpIfZero, the first branch, jump, then the second branch; land()
    // fills in each target once it is known. "n ? 1 : 0" becomes step 0 pushN, 1 jumpIfZero to 4,
    // 2 pushValue 1, 3 jump to 5, 4 pushValue 0, and 5 is the end of the program.
    void conditional() {
        if (!enter())
            return;
        binary(0);
        if (take("?")) {
            const std::size_t toOtherwise = emit(Op::jumpIfZero);
            conditional();
            const std::size_t toEnd = emit(Op::jump);
            if (!take(":"))
                fail("a \"?\" without its \":\" in the plural formula");
            land(toOtherwise);
            // Calling conditional() here, not binary(), lets a second "?" belong to this branch,
            // so chains group to the right as in C.
            conditional();
            land(toEnd);
        }
        --depth_;
    }

    // The binary operators by level, from the loosest.
    void binary(int level) {
        static constexpr int levelCount = 6;
        if (level == levelCount) {
            unary();
            return;
        }
        // The left operand is everything that binds tighter. The loop then adds one right operand
        // at a time, which groups from the left: "10 - 2 - 3" is (10 - 2) - 3 = 5.
        binary(level + 1);
        while (failure_.empty()) {
            if (level <= 1) {
                if (!take(level == 0 ? "||" : "&&"))
                    return;
                // The jump lands past truthValue, since a skipped right side leaves a 1 from
                // orElse or a 0 from andThen, already a truth value. For "n && 5" at 3, the 3 is
                // popped, 5 is pushed and truthValue makes it 1.
                const std::size_t skip = emit(level == 0 ? Op::orElse : Op::andThen);
                binary(level + 1);
                emit(Op::truthValue);
                land(skip);
                continue;
            }
            const std::optional<Op> op = takeOperator(level);
            if (!op)
                return;
            // Where the right operand's steps begin. Parentheses emit no step, so "n % (0)" leaves
            // the single step pushValue 0, just as "n % 0" does, while "n / (n ? 0 : 1)" leaves
            // several and passes.
            const std::size_t right = program_.size();
            binary(level + 1);
            // A divisor that is the number 0 is no language's rule; one that is zero only at
            // some count is left to the evaluation.
            if ((*op == Op::divide || *op == Op::modulo) && program_.size() == right + 1 &&
                program_[right].op == Op::pushValue && program_[right].argument == 0)
                fail("the plural formula divides by zero");
            emit(*op);
        }
    }

    // The operator of `level` that comes next, taken; "<" and ">" share the level of "<=".
    std::optional<Op> takeOperator(int level) {
        // binary() handles levels 0 and 1 itself and asks here for 2 to 5, so the default is the
        // level of * / %.
        switch (level) {
            case 2:
                if (take("=="))
                    return Op::equal;
                if (take("!="))
                    return Op::notEqual;
                return std::nullopt;
            case 3:
                if (take("<="))
                    return Op::lessOrEqual;
                if (take(">="))
                    return Op::greaterOrEqual;
                if (take("<"))
                    return Op::less;
                if (take(">"))
                    return Op::greater;
                return std::nullopt;
            case 4:
                if (take("+"))
                    return Op::add;
                if (take("-"))
                    return Op::subtract;
                return std::nullopt;
            default:
                if (take("*"))
                    return Op::multiply;
                if (take("/"))
                    return Op::divide;
                if (take("%"))
                    return Op::modulo;
                return std::nullopt;
        }
    }

    void unary() {
        if (take("!")) {
            // Each "!" recurses, so it must count as a level; otherwise a long run of them would
            // decide how deep the call stack grows.
            if (!enter())
                return;
            unary();
            --depth_;
            emit(Op::logicalNot);
            return;
        }
        operand();
    }

    void operand() {
        skipSpace();
        if (take("(")) {
            conditional();
            if (!take(")"))
                fail("a \"(\" without its \")\" in the plural formula");
            return;
        }
        const bool isN = take("n");
        const bool isNumber =
            !isN && at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]));
        if (!isN && !isNumber) {
            fail("the plural formula lacks an operand");
            return;
        }
        // This bounds more than the program: formFor() keeps its values in an array of
        // kMaximumTerms slots and does not check the height, so it relies on this limit.
        if (++terms_ > PluralRule::kMaximumTerms) {
            fail("the plural formula has more than " + std::to_string(PluralRule::kMaximumTerms) +
                 " terms");
            return;
        }
        if (isN) {
            emit(Op::pushN);
            return;
        }
        // No count reaches a number of more digits; a longer one is no language's rule.
        static constexpr std::size_t maximumDigits = 9;
        unsigned long value = 0;
        std::size_t digits = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            if (++digits > maximumDigits) {
                fail("a number of the plural formula is too long");
                return;
            }
            // Nine digits reach 999999999 at most, which fits even a 32-bit unsigned long.
            value = value * 10 + static_cast<unsigned long>(text_[at_++] - '0');
        }
        emit(Op::pushValue, value);
    }

    // Opens one level of nesting. After true the caller must lower depth_ again; after false the
    // parse has failed and depth_ no longer matters.
    bool enter() {
        if (++depth_ > PluralRule::kMaximumDepth) {
            fail("the plural formula nests too deeply");
            return false;
        }
        return true;
    }

    // Appends a step and returns its index, by which land() finds a jump again. A pointer would
    // not do, as a later push_back can move the steps.
    std::size_t emit(Op op, unsigned long argument = 0) {
        program_.push_back({op, argument});
        return program_.size() - 1;
    }

    // The jump at `from` lands on the next step to be emitted.
    void land(std::size_t from) { program_[from].argument = program_.size(); }

    // Skips space, then takes the token if it comes next. After a failure it takes nothing, which
    // is what ends the loops and the recursion.
    bool take(std::string_view token) {
        skipSpace();
        if (!failure_.empty() || text_.substr(at_, token.size()) != token)
            return false;
        // "<" is not the start of "<=", nor "!" of "!=", nor "=" of anything.
        if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
            (token == "<" || token == ">" || token == "!"))
            return false;
        at_ += token.size();
        return true;
    }

    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    // The first failure is kept and the rest of the text is set aside, so that every level
    // returns at once.
    void fail(std::string reason) {
        if (failure_.empty())
            failure_ = std::move(reason);
        at_ = text_.size();
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
    std::size_t terms_ = 0;
    std::vector<Step> program_;
    // Empty as long as nothing has failed.
    std::string failure_;
};

// The value of `name=` up to the next ";" in a Plural-Forms value.
std::optional<std::string_view> field(std::string_view forms, std::string_view name) {
    // A match counts only as a whole name followed by "=". Looking for plural in "nplurals=2;
    // plural=0" first finds the one inside nplurals and passes it over, because a letter stands
    // before it.
    for (std::size_t at = forms.find(name); at != std::string_view::npos;
         at = forms.find(name, at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(forms[at - 1])) != 0))
            continue;
        std::size_t value = at + name.size();
        while (value < forms.size() && forms[value] == ' ')
            ++value;
        if (value == forms.size() || forms[value] != '=')
            continue;
        ++value;
        // Without a further ";" the length stays far larger than the text, so substr takes all
        // that remains.
        return forms.substr(value, forms.find(';', value) - value);
    }
    return std::nullopt;
}

// Here a is the left operand and b the right. The arithmetic is unsigned, so going below zero
// wraps around and is well defined. The default is notEqual, as formFor() handles the other steps
// itself.
unsigned long combined(Op op, unsigned long a, unsigned long b) {
    switch (op) {
        case Op::multiply:
            return a * b;
        // A divisor that is zero at this count gives the first form.
        case Op::divide:
            return b == 0 ? 0 : a / b;
        case Op::modulo:
            return b == 0 ? 0 : a % b;
        case Op::add:
            return a + b;
        case Op::subtract:
            return a - b;
        case Op::less:
            return a < b;
        case Op::greater:
            return a > b;
        case Op::lessOrEqual:
            return a <= b;
        case Op::greaterOrEqual:
            return a >= b;
        case Op::equal:
            return a == b;
        default:
            return a != b;
    }
}

}  // namespace

Result<PluralRule> PluralRule::parse(std::string_view forms) {
    const auto count = field(forms, "nplurals");
    const auto plural = field(forms, "plural");
    if (!count || !plural)
        return Result<PluralRule>::failure("the plural forms state no nplurals or no plural");
    unsigned long value = 0;
    std::size_t digits = 0;
    for (const char c : *count) {
        if (c == ' ')
            continue;
        // Three digits at most keep the count to 999; a value with no digits stays 0 and is
        // refused below.
        if (!std::isdigit(static_cast<unsigned char>(c)) || ++digits > 3)
            return Result<PluralRule>::failure("nplurals is not a small number");
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value == 0)
        return Result<PluralRule>::failure("nplurals is not a small number");
    auto program = FormulaParser(*plural).whole();
    if (!program)
        return Result<PluralRule>::failure(program.reason());
    return PluralRule(value, std::move(program).value());
}

PluralRule PluralRule::oneAndOther() {
    return PluralRule(2, {{Op::pushN}, {Op::pushValue, 1}, {Op::notEqual}});
}

unsigned long PluralRule::formFor(unsigned long n) const {
    // Every value on the stack was pushed by an operand, and there are at most kMaximumTerms.
    std::array<unsigned long, kMaximumTerms> stack{};
    std::size_t height = 0;
    // The position moves on before a step runs, so that a jump can overwrite it. For "n != 1" at 5
    // the stack holds 5, then 5 and 1, then 1, which is the form.
    for (std::size_t at = 0; at < program_.size();) {
        const Step& step = program_[at++];
        switch (step.op) {
            case Op::pushN:
                stack[height++] = n;
                break;
            case Op::pushValue:
                stack[height++] = step.argument;
                break;
            case Op::logicalNot:
                stack[height - 1] = stack[height - 1] == 0;
                break;
            case Op::truthValue:
                stack[height - 1] = stack[height - 1] != 0;
                break;
            case Op::jumpIfZero:
                if (stack[--height] == 0)
                    at = step.argument;
                break;
            case Op::jump:
                at = step.argument;
                break;
            case Op::orElse:
                if (stack[height - 1] != 0) {
                    stack[height - 1] = 1;
                    at = step.argument;
                } else {
                    --height;
                }
                break;
            case Op::andThen:
                if (stack[height - 1] == 0)
                    at = step.argument;
                else
                    --height;
                break;
            default:
                --height;
                stack[height - 1] = combined(step.op, stack[height - 1], stack[height]);
                break;
        }
    }
    const unsigned long form = height == 1 ? stack[0] : 0;
    // A wrapped subtraction ends here as well: "n - 3" at 2 is a huge number, so it gives form 0.
    return form < count_ ? form : 0;
}

}  // namespace KorvaneLinux
