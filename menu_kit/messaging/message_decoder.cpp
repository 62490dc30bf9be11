// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/message_decoder.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "menu_kit/messaging/strict_json_reader.h"
#include "menu_kit/text/uuid.h"

namespace FinderMenuKit::MessageDecoder {
namespace {

using nlohmann::json;

// The keys a message and its payload name; every other key is read and ignored.
enum class Field : unsigned {
    // An enumerator's position is its bit number in the masks that bit() builds: id is bit 0,
    // isTruncated bit 10. The list has to stay shorter than the number of bits in an unsigned.
    id,
    kind,
    mac,
    timestampMs,
    payload,
    action,
    itemID,
    selectedPaths,
    targetPath,
    skipConfirmation,
    isTruncated,
    other,
};

// What an open container is to the message. A container opened inside an ignored one is ignored
// too, so nothing below an unknown key can reach a field, whatever its own keys are called.
enum class Role { message, payload, paths, ignored };

// The match is exact and belongs to the message object alone: a payload name such as "action"
// comes out as other here, and its value is skipped.
Field messageField(std::string_view key) {
    if (key == "id")
        return Field::id;
    if (key == "kind")
        return Field::kind;
    if (key == "mac")
        return Field::mac;
    if (key == "timestampMs")
        return Field::timestampMs;
    if (key == "payload")
        return Field::payload;
    return Field::other;
}

// The same for the payload object, where "id" or "mac" is in turn an unknown key.
Field payloadField(std::string_view key) {
    if (key == "action")
        return Field::action;
    if (key == "itemID")
        return Field::itemID;
    if (key == "selectedPaths")
        return Field::selectedPaths;
    if (key == "targetPath")
        return Field::targetPath;
    if (key == "skipConfirmation")
        return Field::skipConfirmation;
    if (key == "isTruncated")
        return Field::isTruncated;
    return Field::other;
}

// For example action, at position 5, gives 1 << 5 = 32.
unsigned bit(Field field) {
    return 1u << static_cast<unsigned>(field);
}

// Compares against the raw value of each known action, so a different spelling or case finds
// nothing and string() refuses the message.
std::optional<FinderClickPayload::Action> exactAction(std::string_view text) {
    for (auto action : FinderClickPayload::allActions) {
        if (rawValue(action) == text)
            return action;
    }
    return std::nullopt;
}

// One open object or array. The keys of the message's own fields are remembered as bits; any
// other key in a set made when the first one comes, so that no key is named twice.
struct Frame {
    Role role;
    bool isObject;
    // One bit() per known key already seen in this object; a second sighting refuses the message.
    unsigned namedFields = 0;
    // Stays null while an object names known keys alone, which spares the usual message the
    // allocation.
    std::unique_ptr<std::unordered_set<std::string>> otherKeys;
    Field pending = Field::other;  // the field whose value comes next, in an object
};

// Where the next value stands: nowhere yet, among the selected paths, anywhere inside a value
// that is ignored, or as the value of a key of an object.
enum class Place { root, paths, ignored, field };

// A value that is absent or null is the same to every field: optional ones stay empty and
// required ones are missing at the end. A value of the wrong type refuses the message at once.
class Handler {
  public:
    // The reserve covers the message, its payload and the path list without regrowth; it sets no
    // limit, which is open()'s task. maxDepth must not be negative, since the cast would turn it
    // into a huge bound.
    explicit Handler(int maxDepth) : maxDepth_(static_cast<std::size_t>(maxDepth)) {
        stack_.reserve(4);
    }

    // To be called once, after a successful parse, because it moves the strings and the payload
    // out of the handler.
    std::optional<FinderMessage> takeMessage() {
        if (!finished_ || !kind_ || !id_ || !mac_ || !timestampMs_)
            return std::nullopt;
        // itemID and targetPath are optional and so not in the mask. A message with no payload, or
        // a null one, skips this check, while an empty payload object fails it.
        const unsigned required = bit(Field::action) | bit(Field::selectedPaths) |
                                  bit(Field::skipConfirmation) | bit(Field::isTruncated);
        if (hasPayload_ && (payloadFields_ & required) != required)
            return std::nullopt;
        FinderMessage message(*kind_,
                              hasPayload_ ? std::optional(std::move(payload_)) : std::nullopt,
                              *timestampMs_, std::move(*id_));
        message.mac = std::move(*mac_);
        return message;
    }

    bool null() {
        switch (place()) {
            case Place::ignored:
                return true;
            case Place::field:
                // A null optional field leaves its member empty, as if the key were absent. A null
                // for a required field refuses here already, with the same outcome as finding it
                // missing in takeMessage().
                switch (field()) {
                    case Field::other:
                    case Field::payload:
                    case Field::itemID:
                    case Field::targetPath:
                        return true;
                    default:
                        return false;
                }
            default:
                return false;
        }
    }

    bool boolean(bool value) {
        if (place() == Place::ignored)
            return true;
        if (place() != Place::field)
            return false;
        switch (field()) {
            case Field::skipConfirmation:
                payload_.skipConfirmation = value;
                return took(Field::skipConfirmation);
            case Field::isTruncated:
                payload_.isTruncated = value;
                return took(Field::isTruncated);
            case Field::other:
                return true;
            default:
                return false;
        }
    }

    bool number_integer(json::number_integer_t value) { return integer(value); }

    // The parser reports integers without a minus sign through this callback, so an ordinary time
    // stamp arrives here. 9223372036854775807 still fits; one more goes to otherNumber().
    bool number_unsigned(json::number_unsigned_t value) {
        if (value <= static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return integer(static_cast<std::int64_t>(value));
        return otherNumber();
    }

    // Works from the token's text, since the double may have been rounded. A time stamp written
    // 1.5e3 is taken as 1500, while 1.5 passes only where the value is ignored.
    bool number_float(json::number_float_t, const json::string_t& token) {
        if (const auto value = StrictJSONReader::exactInteger(token))
            return integer(*value);
        return otherNumber();
    }

    bool string(json::string_t& value) {
        switch (place()) {
            case Place::paths:
                payload_.selectedPaths.push_back(std::move(value));
                return true;
            case Place::ignored:
                return true;
            case Place::root:
                return false;
            case Place::field:
                break;
        }
        switch (field()) {
            case Field::id:
                id_ = std::move(value);
                return true;
            case Field::mac:
                mac_ = std::move(value);
                return true;
            case Field::kind:
                // An unknown kind leaves kind_ empty and ends the parse at once.
                kind_ = kindFromRawValue(value);
                return kind_.has_value();
            case Field::action:
                if (const auto action = exactAction(value)) {
                    payload_.action = *action;
                    return took(Field::action);
                }
                return false;
            case Field::itemID:
                // Text that is no UUID refuses the message; it is not treated like an absent
                // itemID.
                payload_.itemID = UUID::parse(value);
                return payload_.itemID.has_value();
            case Field::targetPath:
                payload_.targetPath = std::move(value);
                // No took() here or for itemID: the mask records required fields only.
                return true;
            case Field::other:
                return true;
            default:
                return false;
        }
    }

    // JSON text has no binary values, but the parser's event interface demands the member.
    bool binary(json::binary_t&) { return false; }

    bool start_object(std::size_t) {
        switch (place()) {
            case Place::root:
                return open(Role::message, true);
            case Place::ignored:
                return open(Role::ignored, true);
            case Place::paths:
                return false;
            case Place::field:
                break;
        }
        switch (field()) {
            case Field::payload:
                // Set as the object opens, so that "payload":{} counts as given and then fails for
                // its missing fields.
                hasPayload_ = true;
                return open(Role::payload, true);
            case Field::other:
                return open(Role::ignored, true);
            default:
                return false;
        }
    }

    // The parser sends a key only inside an open object, so the stack has a top frame here.
    bool key(json::string_t& name) {
        Frame& frame = stack_.back();
        const Field field = frame.role == Role::message   ? messageField(name)
                            : frame.role == Role::payload ? payloadField(name)
                                                          : Field::other;
        if (field == Field::other) {
            if (!frame.otherKeys)
                frame.otherKeys = std::make_unique<std::unordered_set<std::string>>();
            // insert() reports false for a name already present. Objects inside ignored values
            // come this way too, so {"x":{"a":1,"a":2}} is refused although x means nothing to the
            // message.
            if (!frame.otherKeys->insert(std::move(name)).second)
                return false;
        } else {
            if ((frame.namedFields & bit(field)) != 0)
                return false;
            frame.namedFields |= bit(field);
        }
        // Holds until the next key, so the event that follows can look up which field its value
        // belongs to.
        frame.pending = field;
        return true;
    }

    bool end_object() { return close(); }

    bool start_array(std::size_t) {
        switch (place()) {
            case Place::ignored:
                return open(Role::ignored, false);
            case Place::field:
                break;
            default:
                return false;  // a message is an object, and a path is a string
        }
        switch (field()) {
            case Field::selectedPaths:
                // Marked when the array opens, not per path, so an empty list satisfies the
                // required field.
                took(Field::selectedPaths);
                return open(Role::paths, false);
            case Field::other:
                return open(Role::ignored, false);
            default:
                return false;
        }
    }

    bool end_array() { return close(); }

    // Returning false makes sax_parse() report failure, which decode() turns into an empty result;
    // the parser's exception is not thrown.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

  private:
    // Derived from the top frame on each event, so there is no separate state to keep in step with
    // the stack. An object gives field unless it is ignored, and an array gives paths or ignored.
    Place place() const {
        if (stack_.empty())
            return Place::root;
        const Frame& frame = stack_.back();
        if (frame.isObject)
            return frame.role == Role::ignored ? Place::ignored : Place::field;
        return frame.role == Role::paths ? Place::paths : Place::ignored;
    }

    // The field of the key the next value belongs to; only meaningful at Place::field.
    Field field() const { return stack_.back().pending; }

    // Marks a required payload field as given.
    bool took(Field field) {
        payloadFields_ |= bit(field);
        return true;
    }

    // All three number callbacks end here once the value is known to fit 64 bits; timestampMs is
    // the one known field that takes a number.
    bool integer(std::int64_t value) {
        if (place() == Place::ignored)
            return true;
        if (place() != Place::field)
            return false;
        switch (field()) {
            case Field::timestampMs:
                timestampMs_ = value;
                return true;
            case Field::other:
                return true;
            default:
                return false;
        }
    }

    // A number that is no integer within 64 bits: only an ignored value may be one.
    bool otherNumber() {
        return place() == Place::ignored || (place() == Place::field && field() == Field::other);
    }

    // Tested before the push, so at most maxDepth containers are open at once, ignored ones
    // included. With a bound of 3 the message, its payload and the path list just fit.
    bool open(Role role, bool isObject) {
        if (stack_.size() >= maxDepth_)
            return false;
        stack_.push_back(Frame{role, isObject, 0, nullptr, Field::other});
        return true;
    }

    // Only the close of the outermost object empties the stack and marks the document as finished.
    bool close() {
        stack_.pop_back();
        finished_ = stack_.empty();
        return true;
    }

    std::size_t maxDepth_;
    std::vector<Frame> stack_;
    bool finished_ = false;

    // These are optionals so that a field never given differs from an empty or zero one: "id":""
    // counts as present.
    std::optional<FinderMessage::Kind> kind_;
    std::optional<std::string> id_;
    std::optional<std::string> mac_;
    std::optional<std::int64_t> timestampMs_;
    bool hasPayload_ = false;
    FinderClickPayload payload_;
    // The required payload fields whose values were accepted, as bit() masks; takeMessage()
    // compares them with the full set.
    unsigned payloadFields_ = 0;
};

}  // namespace

// The message object itself counts as the first level of maxDepth. Malformed JSON and a broken
// field rule give the same empty result.
std::optional<FinderMessage> decode(std::string_view text, int maxDepth) {
    // The parser takes a NUL byte for the end of its input; JSON allows none anywhere.
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    Handler handler(maxDepth);
    // A callback that returns false stops the parse on the spot, and strict mode refuses anything
    // but whitespace after the document.
    if (!json::sax_parse(text.begin(), text.end(), &handler, json::input_format_t::json,
                         /*strict=*/true, /*ignore_comments=*/false))
        return std::nullopt;
    return handler.takeMessage();
}

}  // namespace FinderMenuKit::MessageDecoder
