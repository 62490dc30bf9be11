// SPDX-License-Identifier: MIT
#include "linux/plural_rule.h"

#include <cctype>
#include <optional>
#include <string>

namespace KorvaneLinux {
namespace {

using Formula = std::function<unsigned long(unsigned long)>;

// A recursive-descent parser over C's precedence levels, lowest first: ?:, ||, &&, == !=,
// < > <= >=, + -, * / %, then unary ! and the operands n, a number and a parenthesis.
class FormulaParser {
  public:
    explicit FormulaParser(std::string_view text) : text_(text) {}

    Result<Formula> whole() {
        Formula formula = conditional();
        skipSpace();
        if (!failure_.empty())
            return Result<Formula>::failure(failure_);
        if (at_ != text_.size())
            return Result<Formula>::failure("unexpected \"" + std::string(text_.substr(at_)) +
                                            "\" in the plural formula");
        return formula;
    }

  private:
    // Deep enough for every real language's formula, shallow enough for the stack whatever a
    // damaged catalogue holds.
    static constexpr int maximumDepth = 64;

    Formula conditional() {
        if (++depth_ > maximumDepth)
            return fail("the plural formula nests too deeply");
        Formula condition = binary(0);
        if (take("?")) {
            Formula then = conditional();
            if (!take(":"))
                return fail("a \"?\" without its \":\" in the plural formula");
            Formula otherwise = conditional();
            condition = [condition, then, otherwise](unsigned long n) {
                return condition(n) != 0 ? then(n) : otherwise(n);
            };
        }
        --depth_;
        return condition;
    }

    // The binary operators by level, from the loosest.
    Formula binary(int level) {
        static constexpr int levelCount = 6;
        if (level == levelCount)
            return unary();
        Formula left = binary(level + 1);
        for (;;) {
            std::string_view op = takeOperator(level);
            if (op.empty())
                return left;
            Formula right = binary(level + 1);
            left = combine(op, left, right);
        }
    }

    // The operator of `level` that comes next, taken; "<" and ">" share the level of "<=".
    std::string_view takeOperator(int level) {
        switch (level) {
            case 0:
                return take("||") ? "||" : "";
            case 1:
                return take("&&") ? "&&" : "";
            case 2:
                return take("==") ? "==" : take("!=") ? "!=" : "";
            case 3:
                return take("<=")   ? "<="
                       : take(">=") ? ">="
                       : take("<")  ? "<"
                       : take(">")  ? ">"
                                    : "";
            case 4:
                return take("+") ? "+" : take("-") ? "-" : "";
            default:
                return take("*") ? "*" : take("/") ? "/" : take("%") ? "%" : "";
        }
    }

    static Formula combine(std::string_view op, Formula a, Formula b) {
        using N = unsigned long;
        if (op == "||")
            return [a, b](N n) -> N { return a(n) != 0 || b(n) != 0; };
        if (op == "&&")
            return [a, b](N n) -> N { return a(n) != 0 && b(n) != 0; };
        if (op == "==")
            return [a, b](N n) -> N { return a(n) == b(n); };
        if (op == "!=")
            return [a, b](N n) -> N { return a(n) != b(n); };
        if (op == "<=")
            return [a, b](N n) -> N { return a(n) <= b(n); };
        if (op == ">=")
            return [a, b](N n) -> N { return a(n) >= b(n); };
        if (op == "<")
            return [a, b](N n) -> N { return a(n) < b(n); };
        if (op == ">")
            return [a, b](N n) -> N { return a(n) > b(n); };
        if (op == "+")
            return [a, b](N n) -> N { return a(n) + b(n); };
        if (op == "-")
            return [a, b](N n) -> N { return a(n) - b(n); };
        if (op == "*")
            return [a, b](N n) -> N { return a(n) * b(n); };
        // A division by zero is a damaged formula, not a reason to stop the program.
        if (op == "/")
            return [a, b](N n) -> N { return b(n) == 0 ? 0 : a(n) / b(n); };
        return [a, b](N n) -> N { return b(n) == 0 ? 0 : a(n) % b(n); };
    }

    Formula unary() {
        if (take("!")) {
            if (++depth_ > maximumDepth)
                return fail("the plural formula nests too deeply");
            Formula operand = unary();
            --depth_;
            return [operand](unsigned long n) -> unsigned long { return operand(n) == 0; };
        }
        return operand();
    }

    Formula operand() {
        skipSpace();
        if (take("(")) {
            Formula inner = conditional();
            if (!take(")"))
                return fail("a \"(\" without its \")\" in the plural formula");
            return inner;
        }
        if (take("n"))
            return [](unsigned long n) { return n; };
        if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            unsigned long value = 0;
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])))
                value = value * 10 + static_cast<unsigned long>(text_[at_++] - '0');
            return [value](unsigned long) { return value; };
        }
        return fail("the plural formula lacks an operand");
    }

    bool take(std::string_view token) {
        skipSpace();
        if (text_.substr(at_, token.size()) != token)
            return false;
        // "<" is not the start of "<=", nor "!" of "!=".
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

    Formula fail(std::string reason) {
        if (failure_.empty())
            failure_ = std::move(reason);
        at_ = text_.size();
        return [](unsigned long) { return 0ul; };
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
    std::string failure_;
};

// The value of `name=` up to the next ";" in a Plural-Forms value.
std::optional<std::string_view> field(std::string_view forms, std::string_view name) {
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
        return forms.substr(value, forms.find(';', value) - value);
    }
    return std::nullopt;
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
        if (!std::isdigit(static_cast<unsigned char>(c)) || ++digits > 3)
            return Result<PluralRule>::failure("nplurals is not a small number");
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value == 0)
        return Result<PluralRule>::failure("nplurals is not a small number");
    auto formula = FormulaParser(*plural).whole();
    if (!formula)
        return Result<PluralRule>::failure(formula.reason());
    return PluralRule(value, std::move(formula).value());
}

PluralRule PluralRule::oneAndOther() {
    return PluralRule(2, [](unsigned long n) -> unsigned long { return n != 1; });
}

unsigned long PluralRule::formFor(unsigned long n) const {
    const unsigned long form = formula_(n);
    return form < count_ ? form : 0;
}

}  // namespace KorvaneLinux
