// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/testing/dom_message_decoder.h"

#include <nlohmann/json.hpp>

#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/strict_json_reader.h"
#include "menu_kit/text/uuid.h"

namespace FinderMenuKit::Testing {
namespace {

using nlohmann::json;

// A member that is absent or null, told apart from one that is present.
const json* member(const json& object, const char* name) {
    // Callers pass an object they have already type-checked. A JSON null counts as absent, so
    // {"payload": null} and {} give the same result.
    const auto it = object.find(name);
    if (it == object.end() || it->is_null())
        return nullptr;
    // The pointer refers into the parsed document and copies nothing, so it must not outlive that
    // document.
    return &*it;
}

// A member of the wrong type gives nullptr just as a missing one does, which suits members that
// are required to be strings.
const std::string* stringMember(const json& object, const char* name) {
    const json* value = member(object, name);
    return value != nullptr && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

// An empty result means missing, null or not a boolean, so a member that is present and false
// stays distinct from one that is not there.
std::optional<bool> boolMember(const json& object, const char* name) {
    const json* value = member(object, name);
    if (value == nullptr || !value->is_boolean())
        return std::nullopt;
    return value->get<bool>();
}

// The spelling must match a raw value exactly; nothing is trimmed or case-folded.
std::optional<FinderClickPayload::Action> exactAction(std::string_view text) {
    for (auto action : FinderClickPayload::allActions) {
        if (rawValue(action) == text)
            return action;
    }
    return std::nullopt;
}

// The first flaw rejects the whole payload, never leaving a partly filled one. Members with other
// names are not looked at.
std::optional<FinderClickPayload> decodePayload(const json& object) {
    if (!object.is_object())
        return std::nullopt;
    FinderClickPayload payload;

    const std::string* action = stringMember(object, "action");
    if (action == nullptr)
        return std::nullopt;
    const auto parsedAction = exactAction(*action);
    if (!parsedAction)
        return std::nullopt;
    payload.action = *parsedAction;

    // Absent or null leaves itemID empty, but a value that is present must be a string that
    // UUID::parse accepts, or the payload fails.
    if (const json* itemID = member(object, "itemID")) {
        if (!itemID->is_string())
            return std::nullopt;
        payload.itemID = UUID::parse(itemID->get_ref<const std::string&>());
        if (!payload.itemID)
            return std::nullopt;
    }

    // Required, although an empty array is accepted.
    const json* paths = member(object, "selectedPaths");
    if (paths == nullptr || !paths->is_array())
        return std::nullopt;
    payload.selectedPaths.reserve(paths->size());
    for (const json& path : *paths) {
        if (!path.is_string())
            return std::nullopt;
        payload.selectedPaths.push_back(path.get<std::string>());
    }

    if (const json* target = member(object, "targetPath")) {
        if (!target->is_string())
            return std::nullopt;
        payload.targetPath = target->get<std::string>();
    }

    // The negations below test for presence, not for the value: a member that is false passes and
    // a missing one fails.
    const auto skipConfirmation = boolMember(object, "skipConfirmation");
    const auto isTruncated = boolMember(object, "isTruncated");
    if (!skipConfirmation || !isTruncated)
        return std::nullopt;
    payload.skipConfirmation = *skipConfirmation;
    payload.isTruncated = *isTruncated;
    return payload;
}

}  // namespace

std::optional<FinderMessage> decodeThroughDOM(std::string_view text) {
    const auto document = StrictJSONReader::parse(text, FinderMessageCodec::maxNestingDepth);
    if (!document || !document->is_object())
        return std::nullopt;

    // These pointers refer into document, which stays alive until the strings are copied into the
    // message at the end.
    const std::string* kindText = stringMember(*document, "kind");
    const std::string* id = stringMember(*document, "id");
    const std::string* mac = stringMember(*document, "mac");
    const json* timestamp = member(*document, "timestampMs");
    if (kindText == nullptr || id == nullptr || mac == nullptr || timestamp == nullptr)
        return std::nullopt;
    // In nlohmann::json is_number_integer() is also true for unsigned values, so the second test
    // below is what narrows it to number_integer. A timestamp of 5.0 passes as 5, while 5.5 is
    // refused.
    const auto kind = kindFromRawValue(*kindText);
    // The reader holds every integral number within signed 64 bits, and only those, as
    // number_integer.
    if (!kind || !timestamp->is_number_integer() || timestamp->is_number_unsigned())
        return std::nullopt;

    // A message without a payload is accepted, but one whose payload is present and malformed is
    // refused as a whole.
    std::optional<FinderClickPayload> payload;
    if (const json* payloadValue = member(*document, "payload")) {
        payload = decodePayload(*payloadValue);
        if (!payload)
            return std::nullopt;
    }

    FinderMessage message(*kind, std::move(payload), timestamp->get<std::int64_t>(), *id);
    // The text is carried over as received; nothing in this function compares it with the other
    // members.
    message.mac = *mac;
    return message;
}

}  // namespace FinderMenuKit::Testing
