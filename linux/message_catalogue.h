#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace KorvaneLinux {

// The texts of one gettext domain in the language that MessageLanguage chooses. A key without a
// translation, and every key when the source texts are chosen, comes back unchanged.
class MessageCatalogue {
  public:
    // Binds `domain` to `localeDirectory` and chooses the language from the user's settings.
    // When a catalogue language is chosen, $LANGUAGE is set so that gettext arrives at it (see
    // MessageLanguage::languageVariable); so the first catalogue is made before any thread that
    // reads the environment starts.
    MessageCatalogue(std::string domain, const std::string& localeDirectory);
    ~MessageCatalogue();
    MessageCatalogue(const MessageCatalogue&) = delete;
    MessageCatalogue& operator=(const MessageCatalogue&) = delete;

    std::string text(std::string_view key) const;
    // The form for `count` of a text that shows a count.
    std::string plural(std::string_view singular, std::string_view plural,
                       unsigned long count) const;

    // The catalogue language in use; none when the source texts are shown.
    const std::optional<std::string>& language() const { return language_; }
    const std::string& domain() const { return domain_; }

  private:
    std::string domain_;
    std::optional<std::string> language_;
    // A messages locale other than "C", for the lookups alone, so that $LANGUAGE counts even
    // when the process runs in the C locale (one that names a locale that is not installed).
    void* messagesLocale_ = nullptr;
};

}  // namespace KorvaneLinux
