// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "linux/compiled_catalogue.h"
#include "linux/message_language.h"
#include "linux/outcome.h"

namespace KorvaneLinux {

// The texts of one domain in the language that MessageLanguage chooses. A key without a
// translation, and every key when the source texts are chosen, comes back unchanged.
class MessageCatalogue {
  public:
    // Chooses the language from `environment` and reads that catalogue of `domain` from
    // `localeDirectory`. Nothing of the process changes, so a catalogue may be made at any time.
    // Nothing is thrown: a catalogue that does not read gives way to English.
    MessageCatalogue(
        std::string domain, const std::string& localeDirectory,
        const MessageLanguage::Lookup& environment = MessageLanguage::processEnvironment) noexcept;

    std::string text(std::string_view key) const;
    // The translation of `key`, or none; it lives as long as the catalogue, and its data() is a
    // C string.
    std::optional<std::string_view> find(std::string_view key) const;
    // The form for `count` of a text that shows a count.
    std::string plural(std::string_view singular, std::string_view plural,
                       unsigned long count) const;

    // The catalogue language in use; none when the source texts are shown.
    const std::optional<std::string>& language() const { return language_; }
    const std::string& domain() const { return domain_; }
    // A failure when a chosen catalogue was set aside, with the reason for the one log line its
    // owner writes; ok when every catalogue tried was read.
    const Status& reading() const { return reading_; }
    // The memory the catalogue in use holds.
    std::size_t bytesHeld() const { return catalogue_ ? catalogue_->bytesHeld() : 0; }

  private:
    std::string domain_;
    std::optional<std::string> language_;
    // None when the source texts are shown.
    std::optional<CompiledCatalogue> catalogue_;
    Status reading_ = Status::success();
};

}  // namespace KorvaneLinux
