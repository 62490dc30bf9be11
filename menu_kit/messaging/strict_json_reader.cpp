// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/strict_json_reader.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace FinderMenuKit::StrictJSONReader {
namespace {

using nlohmann::json;

// Builds a JSON value from the library's parse events and refuses what the library alone would let
// pass: repeated keys, nesting beyond a bound and raw NUL bytes. parse() screens the text, then
// lets sax_parse() drive a DOMBuilder, whose callbacks stop the parse by returning false. The
// builder keeps a stack of pointers to the open containers and places each value into the top one.
// Numbers written with a fraction or an exponent go through exactInteger(), which works on the
// digits so that no rounding by a double can creep in.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

class DOMBuilder {
  public:
    explicit DOMBuilder(int maxDepth) : maxDepth_(static_cast<std::size_t>(maxDepth)) {}

    // Moves the root out, so it is good for one call after the parse.
    std::optional<json> takeResult() {
        if (!finished_)
            return std::nullopt;
        return std::move(root_);
    }

    bool null() { return put(json(nullptr)) != nullptr; }
    bool boolean(bool value) { return put(json(value)) != nullptr; }
    bool number_integer(json::number_integer_t value) { return put(json(value)) != nullptr; }
    // Integers are stored signed throughout; a value above 9223372036854775807 becomes a double
    // and may lose its last digits.
    bool number_unsigned(json::number_unsigned_t value) {
        if (value <=
            static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
            return put(json(static_cast<std::int64_t>(value))) != nullptr;
        }
        return put(json(static_cast<double>(value))) != nullptr;
    }
    bool number_float(json::number_float_t value, const json::string_t& token) {
        // A number that is whole in value is stored as an integer however it is spelled: 1.0
        // becomes 1 and 1e2 becomes 100.
        if (auto integer = exactInteger(token)) {
            return put(json(*integer)) != nullptr;
        }
        return put(json(value)) != nullptr;
    }
    bool string(json::string_t& value) { return put(json(std::move(value))) != nullptr; }
    bool binary(json::binary_t&) { return false; }

    bool start_object(std::size_t) { return open(json::object()); }
    bool key(json::string_t& name) {
        // Refused before the value is read, so a repeated key can neither replace nor shadow the
        // first.
        if (stack_.back()->contains(name))
            return false;
        pendingKey_ = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

  private:
    // Places a finished value where the parse stands and returns it; the containers on the
    // stack stay valid because a container receives nothing while a child of it is open.
    json* put(json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            // A scalar at the root is the whole document; a container is finished when close()
            // empties the stack.
            finished_ = !root_.is_structured();
            return &root_;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.get_ref<json::array_t&>().push_back(std::move(value));
            return &top.get_ref<json::array_t&>().back();
        }
        auto [it, inserted] =
            top.get_ref<json::object_t&>().emplace(std::move(pendingKey_), std::move(value));
        return inserted ? &it->second : nullptr;
    }

    bool open(json container) {
        // Scalars do not count towards the depth, only open objects and arrays do.
        if (stack_.size() >= maxDepth_)
            return false;
        json* placed = put(std::move(container));
        if (placed == nullptr)
            return false;
        finished_ = false;
        stack_.push_back(placed);
        return true;
    }

    bool close() {
        stack_.pop_back();
        finished_ = stack_.empty();
        return true;
    }

    std::size_t maxDepth_;
    json root_;
    std::vector<json*> stack_;
    // One slot is enough for any nesting, because a container is placed under its key when it
    // opens, before a key of its own can arrive.
    json::string_t pendingKey_;
    bool finished_ = false;
};

}  // namespace

// Gathers the digits without the point and keeps the scale as a power of ten. 12.50e1 gives digits
// 1250 with exponent 1 - 2 = -1; dropping the trailing zero leaves 125 with exponent 0, so the
// result is 125.
std::optional<std::int64_t> exactInteger(std::string_view token) {
    std::size_t i = 0;
    const bool negative = i < token.size() && token[i] == '-';
    if (negative)
        ++i;
    std::string digits;
    while (i < token.size() && isDigit(token[i]))
        digits += token[i++];
    std::int64_t fractionLength = 0;
    if (i < token.size() && token[i] != 'e' && token[i] != 'E') {
        ++i;  // the decimal point, whichever character stands for it
        while (i < token.size() && isDigit(token[i])) {
            digits += token[i++];
            ++fractionLength;
        }
    }
    // The exponent saturates: anything this large is out of range either way.
    constexpr std::int64_t kExponentCap = 1'000'000'000;
    std::int64_t exponent = 0;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            negativeExponent = token[i++] == '-';
        while (i < token.size() && isDigit(token[i])) {
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (token[i] - '0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != token.size())
        return std::nullopt;

    // Zero is settled before the exponent is looked at, so 0e-5 and -0.0 both give 0.
    const auto firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return 0;
    digits.erase(0, firstNonZero);
    exponent -= fractionLength;
    // Ends before the string is empty, because its first digit is now known not to be zero.
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (exponent < 0)
        return std::nullopt;  // a non-zero digit stands right of the point
    // 2^63 has 19 digits.
    if (static_cast<std::int64_t>(digits.size()) + exponent > 19)
        return std::nullopt;
    // At least one digit is present and the sum is at most 19, so no more than 18 zeros are added.
    digits.append(static_cast<std::size_t>(exponent), '0');

    // Accumulate negatively: the negative range is one larger than the positive one.
    std::int64_t value = 0;
    for (char c : digits) {
        const int digit = c - '0';
        // Tests before multiplying, so the step itself cannot overflow. At -922337203685477580 the
        // digit 8 still passes and reaches the minimum exactly, while 9 is refused.
        if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart: -9223372036854775808 is accepted, and the same
        // digits without the sign are not.
        if (value == std::numeric_limits<std::int64_t>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<json> parse(std::string_view text, int maxDepth) {
    // The library's lexer takes a NUL byte for the end of the input, so "{...}\0junk" would read
    // as the object alone. JSON allows no raw NUL anywhere, so any NUL refuses the text.
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    // The builder must outlive the parse, which works through a pointer to it.
    DOMBuilder builder(maxDepth);
    const bool ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json,
                                    /*strict=*/true,
                                    /*ignore_comments=*/false);
    if (!ok)
        return std::nullopt;
    return builder.takeResult();
}

}  // namespace FinderMenuKit::StrictJSONReader
